#pragma once
// The desktop's SDL window backend on a page's canvas, with what a phone's browser needs besides:
// - the canvas fills the page and follows it, at the device's pixel ratio (SDL resizes it; the
//   camera keeps the game's shape, with bars beyond);
// - touches are the page's own touch events, several at once, cancels included (SDL would end a
//   cancelled finger as lifted). Every touch event but a cancel keeps the browser's default
//   action (scrolling, zooming, the emulated mouse) from happening; a cancel cannot be stopped;
// - a hidden page pauses the engine at once (the next animation frame comes only when it shows
//   again), as a minimised window does: music and sounds pause and the store is written.
// The page itself (cmake/web/engine.js) starts the audio on the first touch or click.
#include "platform/backend/DesktopBackend.h"

#include <cstdint>
#include <vector>

struct EmscriptenTouchEvent;
struct EmscriptenVisibilityChangeEvent;

class WebBackend : public DesktopBackend {
public:
    /// Opens the canvas; throws std::runtime_error when SDL cannot.
    WebBackend(Engine& engine, RenderSystem& render);
    ~WebBackend() override;

    /// SDL's events, then the touches that arrived since the last frame.
    bool pollEvents(Input& input) override;

private:
    enum class Phase : std::uint8_t { Down, Move, Up, Cancel };
    struct TouchChange {
        Phase phase;
        std::int64_t id;
        float x, y;  // 0..1 across the canvas, y down
    };
    static int onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

    Engine& engine_;
    std::vector<TouchChange> touches_;
};
