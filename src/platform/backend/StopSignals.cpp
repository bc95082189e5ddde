/*
 * Records stop signals in one process-wide variable while an instance has its handlers installed.
 */
#include "platform/backend/StopSignals.h"

#include <csignal>

#include <signal.h>

namespace {
// A handler may interrupt any code, so it only stores to a type the language allows there.
volatile std::sig_atomic_t gReceived = 0;
struct sigaction gOldInt, gOldTerm;

extern "C" void onStopSignal(int signal) { gReceived = signal; }
}  // namespace

StopSignals::StopSignals() {
    // Forgets a signal left by an earlier instance.
    gReceived = 0;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, &gOldInt);
    sigaction(SIGTERM, &action, &gOldTerm);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &gOldInt, nullptr);
    sigaction(SIGTERM, &gOldTerm, nullptr);
}

int StopSignals::received() { return gReceived; }

const char* StopSignals::name(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }
