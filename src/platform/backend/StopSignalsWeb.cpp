// A page gets no signals: closing the tab is its end, and the page's storage handles that.
#include "platform/backend/StopSignals.h"

StopSignals::StopSignals() = default;
StopSignals::~StopSignals() = default;
int StopSignals::received() { return 0; }
const char* StopSignals::name(int) { return ""; }
