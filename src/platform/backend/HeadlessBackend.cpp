/*
 * Leaves the render system without a target and without per-frame drawing.
 */
#include "platform/backend/HeadlessBackend.h"

#include "platform/render/RenderSystem.h"

HeadlessBackend::HeadlessBackend(RenderSystem& render) {
    render.setTarget(nullptr);
    render.setDrawEveryFrame(false);
}
