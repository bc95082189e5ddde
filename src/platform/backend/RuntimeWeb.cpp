// A browser's run: the page's animation frames run the frames, on the page's canvas, for as long
// as the page is open. Each frame's cost is left on the page (Module.bcFrameMs, the last few
// hundred) for whoever measures it, and the first frame that drew a scene is marked
// ("bc-scene-<name>", performance.mark), as is the very first ("bc-first-frame").
#include "platform/backend/Runtime.h"
#include "platform/backend/WebBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(void, bc_runtime_frame, (double milliseconds), {
    var times = Module.bcFrameMs || (Module.bcFrameMs = []);
    if (times.length >= 600) times.shift();
    times.push(milliseconds);
    if (times.length === 1) performance.mark("bc-first-frame");
});
EM_JS(void, bc_runtime_scene_shown, (const char* name), {
    performance.mark("bc-scene-" + UTF8ToString(name));
});
// clang-format on

std::unique_ptr<Backend> Runtime::openWindow() {
    return std::make_unique<WebBackend>(*engine_, *render_);
}

int Runtime::run() {
    Log::info("run: started in the page; its animation frames drive it");
    emscripten_set_main_loop_arg(
        [](void* self) {
            const double start = emscripten_get_now();
            auto& runtime = *static_cast<Runtime*>(self);
            if (!runtime.step() || runtime.finishedByLength()) emscripten_cancel_main_loop();
            bc_runtime_frame(emscripten_get_now() - start);
            static std::string shown;
            const Scene* scene = runtime.engine().scenes().activeScene();
            if (scene && scene->name() != shown) {
                shown = scene->name();
                bc_runtime_scene_shown(shown.c_str());
            }
        },
        this, 0, true);
    return 0;  // not reached: the call above leaves main for the page's event loop
}
