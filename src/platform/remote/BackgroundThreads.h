#pragma once
// Runs work on threads of their own and joins every one of them on destruction, so no thread
// outlives the service that started it. For rare work (a fetch per panel), not a pool. A browser
// page has no threads: there the work runs in a later task of the page, between frames.
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

class BackgroundThreads {
public:
    BackgroundThreads() = default;
    ~BackgroundThreads();
    BackgroundThreads(const BackgroundThreads&) = delete;
    BackgroundThreads& operator=(const BackgroundThreads&) = delete;

    /// Any thread. Exceptions from `work` are logged.
    void run(std::function<void()> work);
    /// What `work` makes, run as run() runs it: the future is ready once it has run, with its
    /// result or what it threw.
    template <class F>
    std::future<std::invoke_result_t<F&>> result(F work) {
        using R = std::invoke_result_t<F&>;
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
        std::future<R> made = task->get_future();
        run([task] { (*task)(); });
        return made;
    }
    /// Waits for everything started so far; in a page, runs it now.
    void joinAll();

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};
