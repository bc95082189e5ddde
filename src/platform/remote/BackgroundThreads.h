#pragma once
// Runs work on threads of their own and joins every one of them on destruction, so no thread
// outlives the service that started it. For rare work (a fetch per panel), not a pool.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class BackgroundThreads {
public:
    BackgroundThreads() = default;
    ~BackgroundThreads();
    BackgroundThreads(const BackgroundThreads&) = delete;
    BackgroundThreads& operator=(const BackgroundThreads&) = delete;

    /// Any thread. Exceptions from `work` are logged.
    void run(std::function<void()> work);
    /// Waits for everything started so far (tests).
    void joinAll();

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};
