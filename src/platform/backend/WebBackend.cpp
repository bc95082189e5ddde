#include "platform/backend/WebBackend.h"

#include "platform/core/Engine.h"

#include <emscripten.h>
#include <emscripten/html5.h>

// The browser's back button, pressed since the last frame (cmake/web/engine.js counts them).
// clang-format off
EM_JS(int, bc_web_take_back_presses, (), {
    var presses = Module.bcBackPresses || 0;
    Module.bcBackPresses = 0;
    return presses;
});
// clang-format on

namespace {
constexpr const char* kCanvas = "#canvas";

Vec2i canvasCssSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    return {int(w), int(h)};
}
}  // namespace

WebBackend::WebBackend(Engine& engine, RenderSystem& render)
    : DesktopBackend(engine, render, canvasCssSize(), false), engine_(engine) {
    // SDL's own touch handlers go: ours tell a cancel from a lift, and leave a cancel's default
    // alone (no page can stop it, and asking makes the browser log an intervention).
    emscripten_set_touchstart_callback(kCanvas, nullptr, false, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, false, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, false, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, false, nullptr);
    emscripten_set_touchstart_callback(kCanvas, this, false, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, false, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, false, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, false, onTouch);
    emscripten_set_visibilitychange_callback(this, false, onVisibility);
}

WebBackend::~WebBackend() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, false, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, false, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, false, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, false, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
}

int WebBackend::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& backend = *static_cast<WebBackend*>(self);
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Down
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Move
                        : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Phase::Up
                                                             : Phase::Cancel;
    const Vec2i css = canvasCssSize();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        backend.touches_.push_back({phase, t.identifier,
                                    css.x > 0 ? float(t.targetX) / float(css.x) : 0.f,
                                    css.y > 0 ? float(t.targetY) / float(css.y) : 0.f});
    }
    // The canvas's touch-action already stops scrolling and zooming. A start is left alone: the
    // browser may make it uncancelable (a touch while it thinks a scroll goes on), and asking
    // then is an error on the console; a lift's default (the mouse events and click that would
    // follow) is stopped, and no page can cancel a cancel.
    return phase == Phase::Move || phase == Phase::Up;
}

int WebBackend::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<WebBackend*>(self)->engine_.setPaused(Engine::PauseCause::Minimised,
                                                      event->hidden != 0);
    return false;
}

bool WebBackend::pollEvents(Input& input) {
    // SDL's first: a resize there sets the screen size the touches are read in.
    const bool keepRunning = DesktopBackend::pollEvents(input);
    if (bc_web_take_back_presses() > 0) input.backKey();
    const Vec2i s = engine_.screenSize();
    for (const TouchChange& t : touches_) {
        const Vec2 at(t.x * float(s.x), (1.f - t.y) * float(s.y));
        switch (t.phase) {
            case Phase::Down:
                input.fingerDown(t.id, at);
                break;
            case Phase::Move:
                input.fingerMove(t.id, at);
                break;
            case Phase::Up:
                input.fingerUp(t.id, at);
                break;
            case Phase::Cancel:
                input.fingerCancel(t.id);
                break;
        }
    }
    touches_.clear();
    return keepRunning;
}
