/*
 * Counts failed closings in a row and works out when the gate may open again.
 */
#include "gate/GateRest.h"

#include <algorithm>
#include <cmath>

void GateRest::closed(bool answered, double now) {
    if (answered) {
        failures_ = 0;
        return;
    }
    if (!keyPressed_) return;
    // Cleared so that closing twice counts one failure.
    keyPressed_ = false;
    if (++failures_ < FAILURES_BEFORE_REST) return;
    // Failures 3, 4, 5 and 6 give 30, 60, 120 and 240 seconds.
    const double rest =
        std::min(LONGEST_REST, FIRST_REST * std::exp2(failures_ - FAILURES_BEFORE_REST));
    restUntil_ = now + rest;
}
