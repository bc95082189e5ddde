/*
 * Tasks collect in one vector under the mutex and run from a second one without it, so a task may
 * call post() itself.
 */
#include "platform/core/MainThreadQueue.h"

#include "platform/core/Log.h"

#include <exception>

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        running_.swap(pending_);
    }
    for (auto& work : running_) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::error("main-thread task threw: {}", e.what());
        }
    }
    // The next swap hands this vector to post(), so no finished task may stay in it.
    running_.clear();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}
