#pragma once
// Canvas: a screen-space root of user-interface elements. It covers the whole screen and scales
// with it from a reference resolution, matching its width, its height or a blend of the two
// (logarithmic, so 0.5 treats halving and doubling alike). One canvas unit is scaleFactor()
// pixels; the canvas places its own Transform (pixel position of its pivot, uniform scale,
// no rotation), so keep canvases at the root of the scene.
//
// Canvases draw after the world, in ascending sortOrder (ties: the order they were enabled);
// inside a canvas, elements draw in tree order, parents before children. Every Canvas is a root
// of its own: an outer canvas skips the subtree of a canvas below it.
#include <functional>

#include "platform/ui/UIRect.h"

class UIGraphic;

class Canvas : public UIRect {
public:
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 r);
    /// 0 matches the width, 1 the height.
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m);
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    /// Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    /// The screen in canvas units.
    Vec2 size() const override;

    /// Visits the active, enabled graphics of this canvas in draw order. `clip` is the screen
    /// rectangle the enclosing masks leave visible, or null when no mask encloses the graphic.
    /// Graphics entirely masked out are skipped. The visitor must not create or destroy objects.
    using GraphicVisitor = std::function<void(UIGraphic& graphic, const Rect* clip)>;
    void forEachGraphic(const GraphicVisitor& visit) const;

    void describe(nlohmann::json& out) const override;

protected:
    void place() override;
    void onEnable() override;
    void onDisable() override;

private:
    Vec2 referenceResolution_{1280.f, 720.f};
    float match_ = 0.f;
    int sortOrder_ = 0;
};
