#include "platform/remote/BackgroundThreads.h"

#include "platform/core/Log.h"

#include <exception>

BackgroundThreads::~BackgroundThreads() { joinAll(); }

void BackgroundThreads::run(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    threads_.emplace_back([work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& e) {
            Log::error("background work failed: {}", e.what());
        } catch (...) {
            Log::error("background work failed");
        }
    });
}

void BackgroundThreads::joinAll() {
    while (true) {
        std::vector<std::thread> batch;
        {
            std::lock_guard lock(mutex_);
            if (threads_.empty()) return;
            batch.swap(threads_);
        }
        // Work may start more threads (a continuation attached late); the loop joins those too.
        for (auto& t : batch) {
            if (t.get_id() == std::this_thread::get_id()) {
                t.detach();  // joinAll from one of our own threads: cannot join itself
            } else {
                t.join();
            }
        }
    }
}
