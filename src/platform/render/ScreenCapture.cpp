/*
 * Hands requests to the running RenderSystem, or returns a finished capture without a texture so
 * that callers waiting on done do not hang.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"

std::shared_ptr<ScreenCapture> ScreenCapture::request(const Rect& screenRect) {
    if (RenderSystem* rs = RenderSystem::find()) return rs->requestCapture(screenRect);
    Log::warn("screen capture asked for without a RenderSystem");
    auto c = std::make_shared<ScreenCapture>(screenRect);
    c->done = true;
    return c;
}
