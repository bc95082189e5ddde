#pragma once
// Renderer: the base of every component that draws in the world (sprites, lines, particles,
// texts, skeletons). While active and enabled it is registered with the running engine's
// RenderSystem, which calls draw() once per camera that renders this frame.
//
// Draw order (also the "drawn on top" rule for point picking): sorting layer index (see
// SortingLayers), then sortingOrder, then world z (a larger z is farther from the camera and
// drawn first, so the nearer one ends on top), then the order in which renderers were enabled.
//
// Subclasses: onEnable/onDisable are taken by the registration; override onRendererEnable /
// onRendererDisable instead. draw() runs in the render phase on the main thread; it must not
// create or destroy objects.
#include "platform/core/Component.h"
#include "platform/render/Bounds.h"

#include <cstdint>
#include <string>

class RenderContext;

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void setSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    /// Index of sortingLayerName() in the active SortingLayers.
    int sortingLayerIndex() const;

    /// Draws with the camera of the context. Called only while active and enabled.
    virtual void draw(RenderContext& context) = 0;
    /// World-space box around what draw() covers (empty box at the object's position when
    /// there is nothing to draw).
    virtual Bounds bounds() const;

    /// <0 when a draws below (before) b, >0 when above, 0 only for the same renderer.
    static int compareDrawOrder(const Renderer& a, const Renderer& b);
    /// True when a is drawn on top of b.
    static bool isDrawnAbove(const Renderer& a, const Renderer& b) {
        return compareDrawOrder(a, b) > 0;
    }

    void describe(nlohmann::json& out) const override;

    /// Position among enabled renderers (the last tie-break of the draw order).
    std::uint64_t enableSerial() const { return enableSerial_; }

protected:
    void onEnable() final;
    void onDisable() final;
    virtual void onRendererEnable() {}
    virtual void onRendererDisable() {}

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    std::uint64_t enableSerial_ = 0;
    bool registered_ = false;
};
