/*
 * Runs posted work on one thread: post() appends under the mutex and wakes loop(), which runs each
 * item with the mutex released, so an item may itself post.
 */
#include "platform/android/UiThread.h"

UiThread::UiThread() : thread_([this] { loop(); }) {}

UiThread::~UiThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void UiThread::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void UiThread::waitUntilIdle() {
    // An item waiting here for itself would never return, since running_ stays true until it ends.
    if (std::this_thread::get_id() == thread_.get_id()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !running_; });
}

void UiThread::loop() {
    while (true) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            // Cleared under the lock, so a waiter never sees an empty queue with a stale flag.
            running_ = false;
            if (queue_.empty()) idle_.notify_all();
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left
            work = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
        }
        run(work);
    }
}
