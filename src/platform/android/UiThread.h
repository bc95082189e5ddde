#pragma once
// A thread with its own work queue: the desktop stand-in for the Android UI thread. Work runs in
// the order posted; an exception from one item is logged and the thread goes on. Destruction
// runs what is already queued, then joins.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class UiThread {
public:
    UiThread();
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    /// Any thread.
    void post(std::function<void()> work);
    /// Returns once everything posted so far has run (at once on the UI thread itself).
    void waitUntilIdle();
    std::thread::id id() const { return thread_.get_id(); }

private:
    void loop();
    /// Runs one posted item; what it throws is logged, so the queue goes on.
    static void run(const std::function<void()>& work);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    bool running_ = false;  // an item is out of the queue and not finished
    std::thread thread_;    // last: starts after the queue exists
};
