#pragma once
// A snapping carousel for a UI scroll view: when a finger lifts, the item nearest the view's
// centre glides to the centre and grows to `zoomSize` while the others go back to their own size;
// while a finger moves, the nearest item grows without being centred (the scroll view moves the
// content itself).
//
// Set-up: on the scroll view's object, with its UIRect (the visible window) and a TouchHandler;
// the items are the children of the scroll view's content. Their scales are read when the
// component wakes. The handler's moved and ended slots are taken, for every finger on screen.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ScrollView;
class TouchHandler;
class UIRect;

class ScrollZoom : public Component {
public:
    enum class ScrollType { X = 0, Y = 1, ANY = 2 };

    /// The axes along which centring moves the content.
    ScrollType scrollType = ScrollType::X;

private:
    Ref<ScrollView> scrollRect;
    Ref<UIRect> maskTransform;
    Ref<UIRect> content;
    Ref<TouchHandler> touchHandler;

public:
    /// Seconds of the centring glide; 0 centres at once.
    float animTime = 0.15f;

private:
    std::vector<Vec3> panelSizes;

public:
    float zoomSize = 1.2f;
    float zoomTime = 0.15f;

    void awake() override;

    void defaultPosition();
    /// The item nearest the view's centre (ties go to the earlier child), or nullptr.
    Transform* getCloseItem() const;
    void CenterOnItem(Transform* target);
    void zoomOnItem(Transform* target, float scale);
    void forceToCenterOnItem(Object* target);

    void touchMoved(int touchFingerId, Vec2 touchPosition);
    void touchEnded(int touchFingerId, Vec2 touchPosition);

private:
    Vec3 viewCentre() const;
    Transform* contentTransform() const;
    void centreAndZoom(Transform* target);
};
