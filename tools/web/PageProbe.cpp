// What the game page tells the browser tests, through exported functions: the scene as the
// headless scene dump writes it, and where a point of the world or a user-interface element
// shows on the page, so a test aims its touches from the scene rather than at fixed pixels.
#include "platform/backend/SceneDump.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

// A point across the canvas (0..1, from the top left) in the page's CSS pixels.
// clang-format off
EM_JS(int, bc_probe_css_point, (float x, float y, char* out, int size), {
    var box = Module.canvas.getBoundingClientRect();
    return stringToUTF8((box.left + x * box.width) + " " + (box.top + y * box.height), out, size);
});
// clang-format on

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* bc_page_scene() {
    static std::string text;
    Engine* engine = Engine::find();
    text = engine ? SceneDump::toJson(*engine).dump() : "{}";
    return text.c_str();
}

namespace {
// A point of the screen (pixels from the bottom left) in CSS pixels from the page's top left.
const char* cssPoint(const Engine& engine, Vec2 screen) {
    static std::string text;
    const Vec2i size = engine.screenSize();
    char point[64];
    const int length = bc_probe_css_point(screen.x / float(size.x), 1.f - screen.y / float(size.y),
                                          point, sizeof point);
    text.assign(point, std::size_t(length));
    return text.c_str();
}
}  // namespace

// Where a point of the world (as the scene dump gives positions) shows on the page ("x y");
// empty before the scene has a camera.
EMSCRIPTEN_KEEPALIVE const char* bc_page_point(float x, float y) {
    Engine* engine = Engine::find();
    const Camera* camera = engine ? Camera::main() : nullptr;
    if (!camera) return "";
    return cssPoint(*engine, Vec2(camera->worldToScreen(Vec3(x, y, 0))));
}

// The middle of the named active user-interface element on the page ("x y"); empty when there
// is none.
EMSCRIPTEN_KEEPALIVE const char* bc_page_ui_point(const char* name) {
    Engine* engine = Engine::find();
    Object* object = engine ? Object::find(name) : nullptr;
    const UIRect* rect = object ? object->getComponent<UIRect>() : nullptr;
    if (!rect) return "";
    const Rect r = rect->screenRect();
    return cssPoint(*engine, {r.x + r.width / 2, r.y + r.height / 2});
}
}
