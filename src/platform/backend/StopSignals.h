#pragma once
// SIGINT and SIGTERM ask a run to stop. The handler only records the signal; the run loop reads
// it between frames and ends as it would at the end of its length, so the store and the scene
// dump are still written. A second signal of the same kind gets the default action, so a run
// stuck inside a frame can still be stopped. One instance at a time; destroying it puts the
// previous handlers back.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The signal received since construction, or 0.
    static int received();
    /// "SIGINT" or "SIGTERM".
    static const char* name(int signal);
};
