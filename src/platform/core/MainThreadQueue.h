#pragma once
// Work handed from worker threads to the main thread. post() may be called from any thread;
// drain() runs on the main thread once per frame (before start/update).
#include <functional>
#include <mutex>
#include <vector>

class MainThreadQueue {
public:
    void post(std::function<void()> work);
    /// Runs everything posted so far, in order. Work posted while draining waits for the next call.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};
