#pragma once
// A resizable SDL2 window with a vsynced renderer that every frame is drawn to. Mouse events
// feed the mouse state (the development build's stand-in for a finger); touch events feed
// fingers, so the mouse events SDL makes from touches are dropped. Going to the background,
// minimising the window or losing its focus pauses the engine; a resize changes its screen size.
// Escape and the back key are the device's back key; F11 toggles full screen.
#include "platform/backend/Backend.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
class Engine;
class RenderSystem;
class RenderTarget;
class Resources;

class DesktopBackend : public Backend {
public:
    /// Opens the window; throws std::runtime_error when SDL cannot.
    DesktopBackend(Engine& engine, RenderSystem& render, Vec2i size, bool fullscreen);
    ~DesktopBackend() override;

    bool pollEvents(Input& input) override;
    /// Applies one event (pollEvents' work; tests feed synthetic events).
    bool handle(const SDL_Event& e, Input& input);
    /// The window's icon from a PNG file; a file that cannot be read is logged.
    void setIcon(const std::string& pngFile);
    /// The game's icon ("art/icon"); a missing one is logged.
    void setIconFrom(const Resources& resources);

private:
    void updateScreenSize();
    void handleWindow(std::uint8_t event);
    void toggleFullscreen();
    Vec2 toScreen(float windowX, float windowY) const;

    Engine& engine_;
    RenderSystem& render_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderTarget> target_;
    Vec2 pixelsPerPoint_{1.f};
};
