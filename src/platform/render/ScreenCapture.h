#pragma once
// A copy of a screen rectangle taken at the end of a frame, after the world, the screen passes
// and the overlay were drawn. Ask for it any time in a frame, then wait for `done`:
//   auto shot = ScreenCapture::request(Rect(0, 0, 200, 100));
//   co_await waitUntil([shot] { return shot->done; });
// The texture is RGB24 (the screen has no alpha). Main thread only.
#include "platform/render/Rect.h"

#include <memory>

class Texture;

class ScreenCapture {
public:
    explicit ScreenCapture(const Rect& r) : rect(r) {}

    /// Screen pixels, bottom-left origin.
    Rect rect;
    /// Set at the end of the frame it was asked in; texture is null if there was nothing to read.
    bool done = false;
    std::shared_ptr<Texture> texture;

    /// Queued on the running RenderSystem; when there is none, the result is done and empty.
    static std::shared_ptr<ScreenCapture> request(const Rect& screenRect);
};
