/*
 * Opens the SDL window and renderer, hands the render system a target on them, and translates SDL
 * events into input and pause calls. pollEvents drains the queue through handle, which passes
 * window events on to handleWindow. Positions reach Input in screen pixels with y up, whereas SDL
 * reports them with y down, in window points for the mouse and normalised for fingers. The screen
 * size in the engine and the scale in pixelsPerPoint_ are refreshed together, so conversions after
 * a resize use matching values.
 */
#include "platform/backend/DesktopBackend.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/PngImage.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/services/Resources.h"

#include <SDL.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include <stdexcept>
#include <string>
#include <vector>

DesktopBackend::DesktopBackend(Engine& engine, RenderSystem& render, Vec2i size, bool fullscreen)
    : engine_(engine), render_(render) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Bramblecove", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.x, size.y, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The software renderer is a fallback that keeps the game usable without graphics
    // acceleration. It is not asked for vsync, so its frames may not be paced by the display.
    if (!renderer_) {
        Log::warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        // The destructor does not run for an object whose constructor throws, so the window has to
        // be released by hand here.
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    target_ = std::make_unique<RenderTarget>(renderer_);
    render_.setTarget(target_.get());
    render_.setDrawEveryFrame(true);
    engine_.input().setDesktopDevelopment(true);
    // Must follow the creation of both window and renderer, which it measures. The log line below
    // reads the size it stores.
    updateScreenSize();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        Log::info("window {}x{} on the '{}' renderer", engine_.screenSize().x,
                  engine_.screenSize().y, info.name);
    }
}

DesktopBackend::~DesktopBackend() {
    // The render system outlives this backend and holds a plain pointer to the target, so it has
    // to let go before the target is destroyed.
    render_.setTarget(nullptr);
    target_.reset();  // before the renderer: textures forget their copies on it
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void DesktopBackend::updateScreenSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    // On a high-density display the output has more pixels than the window has points: 2560 pixels
    // over 1280 points gives 2. A side of zero points falls back to 1 to avoid dividing by zero.
    pixelsPerPoint_ = Vec2(ww > 0 ? float(pw) / ww : 1.f, wh > 0 ? float(ph) / wh : 1.f);
    engine_.setScreenSize({pw, ph});
}

void DesktopBackend::handleWindow(Uint8 event) {
    using Cause = Engine::PauseCause;
    switch (event) {
        // SDL sends this for any change of size, including one made by the program such as
        // toggleFullscreen, whereas SDL_WINDOWEVENT_RESIZED covers only changes from outside.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateScreenSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising and losing focus are reported as separate causes, and each is withdrawn
            // only by its own counterpart. Regaining focus therefore does not withdraw the pause
            // for a minimised window.
            engine_.setPaused(Cause::Minimised, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            engine_.setPaused(Cause::Minimised, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine_.setPaused(Cause::FocusLost, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.setPaused(Cause::FocusLost, false);
            break;
        default:
            break;
    }
}

void DesktopBackend::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // On failure the window stays in its present mode. No size is updated here: the change arrives
    // as a size event.
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::warn("cannot {} full screen: {}", full ? "leave" : "enter", SDL_GetError());
}

void DesktopBackend::setIconFrom(const Resources& resources) {
    if (auto icon = resources.resolve("art/icon", Resources::Kind::Image))
        setIcon(icon->string());
    else
        Log::error("missing window icon 'art/icon' under '{}'", resources.folder().string());
}

void DesktopBackend::setIcon(const std::string& pngFile) {
    std::ifstream in(pngFile, std::ios::binary);
    // Stream buffer iterators do not set the stream's own state at the end of the data, so a
    // failed stream below means the file did not open. A file that opens but is empty keeps the
    // decoder's error.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    PngImage image = PngImage::decode(bytes);
    if (!in && bytes.empty()) image.error = "cannot be read";
    if (!image.ok()) {
        Log::error("cannot load the window icon '{}': {}", pngFile, image.error);
        return;
    }
    // The surface borrows the pixels in image.rgba without copying them, so image must outlive it.
    // Rows are width * 4 bytes apart, four bytes to a pixel.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        image.rgba.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        Log::error("cannot load the window icon '{}': {}", pngFile, SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

Vec2 DesktopBackend::toScreen(float windowX, float windowY) const {
    const Vec2i s = engine_.screenSize();
    // Scales points to pixels, then flips y. With 2 pixels per point and a 2560x1440 screen, the
    // mouse at (100, 50) becomes (200, 1340).
    return {windowX * pixelsPerPoint_.x, float(s.y) - windowY * pixelsPerPoint_.y};
}

bool DesktopBackend::pollEvents(Input& input) {
    // handle stands on the left of && in the loop, so events queued after a quit are still
    // applied; once false, the result stays false.
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) keepRunning = handle(e, input) && keepRunning;
    return keepRunning;
}

bool DesktopBackend::handle(const SDL_Event& e, Input& input) {
    auto button = [](Uint8 b) {
        return b == SDL_BUTTON_LEFT     ? 0
               : b == SDL_BUTTON_RIGHT  ? 1
               : b == SDL_BUTTON_MIDDLE ? 2
                                        : -1;
    };
    // Read afresh for each event, because an earlier one in the same poll may have resized the
    // screen.
    const Vec2i s = engine_.screenSize();
    // Finger positions come normalised to the window, y down.
    auto finger = [&](const SDL_TouchFingerEvent& f) {
        // On a 2560x1440 screen a finger at (0.25, 0.25) lands at (640, 1080).
        return Vec2(f.x * float(s.x), (1.f - f.y) * float(s.y));
    };
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            engine_.setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine_.setPaused(false);
            break;
        case SDL_WINDOWEVENT:
            handleWindow(e.window.event);
            break;
        case SDL_KEYDOWN:
            // A held key sends repeated key-down events; without this, holding Escape would go
            // back again and again and F11 would keep toggling.
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                input.backKey();
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) toggleFullscreen();
            break;
        // Mouse events SDL makes up from touches would deliver a finger twice.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.mouseMove(toScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The position is updated before the button, so a press or release is registered where
            // it happened even if no motion event came first.
            input.mouseMove(toScreen(float(e.button.x), float(e.button.y)));
            input.mouseButton(button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        // Touches SDL makes up from the mouse would deliver the mouse twice.
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                input.fingerDown(e.tfinger.fingerId, finger(e.tfinger));
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                input.fingerMove(e.tfinger.fingerId, finger(e.tfinger));
            break;
        case SDL_FINGERUP:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                input.fingerUp(e.tfinger.fingerId, finger(e.tfinger));
            break;
        default:
            break;
    }
    return true;
}
