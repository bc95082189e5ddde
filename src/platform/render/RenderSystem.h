#pragma once
// The engine system that draws. In the render phase: each enabled camera by depth clears its
// viewport and draws the registered renderers in draw order (see Renderer.h); then the screen
// passes (UI canvases) in their order. At the end of the frame, after the end-of-frame
// sequences: the overlay (Gui) is drawn, captures are filled, the frame is presented.
//
// Drawing every frame is for windows. Without it (headless), a frame is drawn only when
// something reads it: a capture request, Texture::readPixels, a screenshot. Reads in an
// end-of-frame sequence draw the frame on demand, so they see the same picture either way.
//
// Renderers and cameras register themselves while active and enabled. Add the RenderSystem to
// the engine before building scenes. Main thread only.
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/render/Color32.h"
#include "platform/render/Rect.h"
#include "platform/render/SortingLayers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Camera;
class Renderer;
class RenderContext;
class RenderTarget;
class ScreenCapture;

class RenderSystem : public EngineSystem {
public:
    using ScreenPass = std::function<void(RenderContext& screen)>;

    RenderSystem();
    ~RenderSystem() override;

    /// The running engine's RenderSystem, or null.
    static RenderSystem* find();
    /// Whether a target's renderer scales art as it draws it (a GPU's), rather than by a copy on
    /// the CPU every frame (SDL's software renderer): art then needs no copy at its shown size.
    static bool scalesAsItDraws(RenderTarget& target);

    /// Draw into this target (not owned; a window's). Null: an offscreen software target of
    /// the engine's screen size, made when a frame is first drawn.
    void setTarget(RenderTarget* target);
    /// The target frames go to (made if needed).
    RenderTarget& target();
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    bool drawEveryFrame() const { return drawEveryFrame_; }

    SortingLayers& sortingLayers() { return layers_; }
    const SortingLayers& sortingLayers() const { return layers_; }

    /// A screen-space pass drawn after the world each drawn frame; lower order first.
    /// Returns an id for removeScreenPass.
    int addScreenPass(int order, ScreenPass pass);
    void removeScreenPass(int id);

    /// Overlay draws of this frame (Gui uses it); lower depth on top.
    void queueOverlay(int depth, ScreenPass draw);

    std::shared_ptr<ScreenCapture> requestCapture(const Rect& screenRect);
    /// This frame's pixels of a screen rectangle, rows bottom-up (drawing the frame first when it
    /// was not drawn yet). Meant for the end of the frame; earlier it sees a partial frame.
    bool readPixels(const Rect& screenRect, std::vector<Color32>& out);

    struct Stats {
        std::uint64_t framesDrawn = 0;
        std::uint32_t drawCalls = 0;       // last drawn frame
        std::uint32_t renderersDrawn = 0;  // last drawn frame, summed over cameras
    };
    const Stats& stats() const { return stats_; }

    // --- registration (Renderer and Camera call these) ---
    void addRenderer(Renderer* r);
    void removeRenderer(Renderer* r);
    void addCamera(Camera* c);
    void removeCamera(Camera* c);
    /// Registered cameras, in registration order.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    std::uint64_t nextSerial() { return ++serial_; }

    void render() override;
    void endOfFrame() override;

private:
    struct Pass {
        int id;
        int order;
        ScreenPass draw;
    };
    struct Overlay {
        int depth;
        ScreenPass draw;
    };
    void drawFrame();
    void drawOverlay();
    void clearAll();

    SortingLayers layers_;
    RenderTarget* external_ = nullptr;
    std::unique_ptr<RenderTarget> offscreen_;
    bool drawEveryFrame_ = true;
    bool drawnThisFrame_ = false;
    bool overlayDrawn_ = false;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Pass> passes_;
    int nextPassId_ = 0;
    std::vector<Overlay> overlay_;
    std::vector<std::shared_ptr<ScreenCapture>> captures_;
    std::uint64_t serial_ = 0;
    Stats stats_;
    struct SortEntry {
        int layer;
        int order;
        float z;
        std::uint64_t serial;
        Renderer* renderer;
    };
    std::vector<SortEntry> sorted_;  // reused every drawn frame
};
