/*
 * Ties a renderer's enabled state to its registration with the RenderSystem and defines the draw
 * order used for comparisons. registered_ records whether addRenderer() was called, so removal
 * happens only after a matching add.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderSystem.h"

#include <nlohmann/json.hpp>

// Registration and serial are not copied; a copy gets its own when it is enabled.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingLayerName_(other.sortingLayerName_),
      sortingOrder_(other.sortingOrder_) {}

Renderer::~Renderer() {
    if (registered_) {
        if (RenderSystem* rs = RenderSystem::find()) rs->removeRenderer(this);
    }
}

int Renderer::sortingLayerIndex() const {
    return SortingLayers::active().indexOf(sortingLayerName_);
}

Bounds Renderer::bounds() const { return {transform().position(), Vec3(0.f)}; }

int Renderer::compareDrawOrder(const Renderer& a, const Renderer& b) {
    if (&a == &b) return 0;
    const int la = a.sortingLayerIndex(), lb = b.sortingLayerIndex();
    if (la != lb) return la < lb ? -1 : 1;
    if (a.sortingOrder_ != b.sortingOrder_) return a.sortingOrder_ < b.sortingOrder_ ? -1 : 1;
    const float za = a.transform().position().z, zb = b.transform().position().z;
    if (za != zb) return za > zb ? -1 : 1;
    if (a.enableSerial_ != b.enableSerial_) return a.enableSerial_ < b.enableSerial_ ? -1 : 1;
    // Renderers never registered share serial 0, so the address decides and different objects
    // never compare equal.
    return &a < &b ? -1 : 1;
}

void Renderer::describe(nlohmann::json& out) const {
    out["sortingLayer"] = sortingLayerName_;
    out["sortingOrder"] = sortingOrder_;
}

void Renderer::onEnable() {
    if (RenderSystem* rs = RenderSystem::find()) {
        // A fresh serial each time puts a re-enabled renderer on top of others with equal layer,
        // order and z.
        enableSerial_ = rs->nextSerial();
        rs->addRenderer(this);
        registered_ = true;
    }
    onRendererEnable();
}

void Renderer::onDisable() {
    if (registered_) {
        if (RenderSystem* rs = RenderSystem::find()) rs->removeRenderer(this);
        registered_ = false;
    }
    onRendererDisable();
}
