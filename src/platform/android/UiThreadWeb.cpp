// A browser page has one thread: the "UI thread" is the page's event loop. Posted work runs in
// a later task, between frames and in the order posted, never inside the call that posted it.
// Of the header's members, the queue is used as it is; `running_` says a task is scheduled to
// run it, and `stopping_` that a run is under way (a wait from inside it returns at once).
#include "platform/android/UiThread.h"

#include <emscripten.h>

#include <unordered_set>

namespace {
// A scheduled task may outlive its UiThread.
std::unordered_set<const UiThread*> alive;
}  // namespace

UiThread::UiThread() { alive.insert(this); }

UiThread::~UiThread() {
    waitUntilIdle();
    alive.erase(this);
}

void UiThread::post(std::function<void()> work) {
    queue_.push_back(std::move(work));
    if (running_) return;
    running_ = true;
    emscripten_async_call(
        [](void* self) {
            if (alive.count(static_cast<UiThread*>(self))) static_cast<UiThread*>(self)->loop();
        },
        this, 0);
}

void UiThread::waitUntilIdle() {
    if (!stopping_) loop();
}

void UiThread::loop() {
    stopping_ = true;
    while (!queue_.empty()) {
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        run(work);
    }
    stopping_ = false;
    running_ = false;
}
