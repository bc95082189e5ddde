// A browser page has one thread: "background" work runs in a later task of the page's event
// loop, between frames, never inside the call that asked for it. A page that is hidden or left
// may never run another task: what is queued then runs at once (a save's write, say).
#include "platform/remote/BackgroundThreads.h"

#include "platform/core/Log.h"

#include <emscripten.h>

#include <algorithm>
#include <deque>
#include <exception>

namespace {
struct Queued {
    BackgroundThreads* owner;
    std::function<void()> work;
};
std::deque<Queued> queued;
bool scheduled = false;

void runOne(Queued& item) {
    try {
        item.work();
    } catch (const std::exception& e) {
        Log::error("background work failed: {}", e.what());
    } catch (...) {
        Log::error("background work failed");
    }
}

void schedule();

void runQueued(void*) {
    scheduled = false;
    // What was queued before this task; work queued meanwhile waits for the next one, as on a
    // thread it would wait its turn. Taken one at a time: joinAll may take some out meanwhile.
    for (std::size_t n = queued.size(); n > 0 && !queued.empty(); --n) {
        Queued item = std::move(queued.front());
        queued.pop_front();
        runOne(item);
    }
    if (!queued.empty()) schedule();
}

// clang-format off
EM_JS(void, bc_background_flush_when_left, (), {
    if (typeof window === 'undefined') return;  // Node.js
    function flush() { Module._bc_background_flush(); }
    window.addEventListener('pagehide', flush);
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') flush();
    });
});
// clang-format on

void schedule() {
    static const bool listening = (bc_background_flush_when_left(), true);
    (void)listening;
    if (scheduled) return;
    scheduled = true;
    emscripten_async_call(runQueued, nullptr, 0);
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bc_background_flush() {
    while (!queued.empty()) {
        Queued item = std::move(queued.front());
        queued.pop_front();
        runOne(item);
    }
}

BackgroundThreads::~BackgroundThreads() { joinAll(); }

void BackgroundThreads::run(std::function<void()> work) {
    queued.push_back({this, std::move(work)});
    schedule();
}

void BackgroundThreads::joinAll() {
    // Runs this owner's work now, what it queues in turn included.
    while (true) {
        auto it = std::find_if(queued.begin(), queued.end(),
                               [this](const Queued& q) { return q.owner == this; });
        if (it == queued.end()) return;
        Queued item = std::move(*it);
        queued.erase(it);
        runOne(item);
    }
}
