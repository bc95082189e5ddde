#pragma once
// Immediate overlay drawing for onGUI(): what is queued in a frame is drawn over everything
// else of that frame (world, UI), lower depth on top; equal depths keep call order.
// Rectangles are screen pixels with the origin at the bottom left. Main thread only.
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

#include <memory>

class Texture;

class Gui {
public:
    /// The texture stretched over the rectangle, multiplied by `tint` (alpha included).
    static void drawTexture(const Rect& screenRect, std::shared_ptr<Texture> texture,
                            const Color& tint = Color::white(), int depth = 0);
    static void fillRect(const Rect& screenRect, const Color& color, int depth = 0);
};
