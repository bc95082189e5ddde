#pragma once
// Splits work over rows (of pixels) among the calling thread and a few helper threads that
// live for the rest of the process, so a large image is made in a fraction of the time one
// thread takes. The body must touch only what its rows own; it runs on several threads at once.
// Called from one thread at a time (the main thread); returns when every row is done.
#include <functional>

class ParallelRows {
public:
    /// Runs body(begin, end) over [0, rows) in bands; small jobs run on the caller alone.
    static void run(int rows, const std::function<void(int begin, int end)>& body);
    /// Helper threads plus the caller.
    static int threads();
};
