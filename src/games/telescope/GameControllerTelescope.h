#pragma once
// The telescope screen: the main camera zooms in and stays on the telescope; a finger that goes
// down on the "DragArea" collider hangs the telescope under the pivot, and every frame the
// finger is down the pivot covers DELAY of the way to it, so the view glides towards the finger
// until the limits stop it. Exit hands the camera back at its home place and width.
//
// Scene set-up it relies on: a TouchHandler on the controller's own object; the telescope and
// the pivot children of that object; limit1 below and left of limit2.
#include "app/MinigameBaseController.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/RaycastHit2D.h"

class Camera;
class TouchHandler;

class GameControllerTelescope : public MinigameBaseController {
public:
    /// Fraction of the remaining distance the pivot covers per touch event at 60 frames a second.
    static constexpr float DELAY = 0.03f;
    /// The camera's width in artwork pixels while the screen is open, and everywhere else.
    static constexpr int kOpenWidth = 1300;
    static constexpr int kHomeWidth = 1800;

    Ref<Camera> mainCamera;
    /// Lowest and highest x and y the telescope may reach.
    Ref<Transform> limit1, limit2;
    Ref<TouchHandler> touchHandler;
    RaycastHit2D touchOn;
    Ref<Object> pivot;
    Ref<Object> telescope;
    Vec2 previousTouchPosition{0.f};
    Ref<Object> exitBtn;

    void start() override;

    void Init() override;
    void Restart() override {}
    void Exit() override;

    void onTouchBegan(int touchFingerId, Vec2 touchPosition);
    void onTouchMoved(int touchFingerId, Vec2 touchPosition);
    void onTouchStacionary(int touchFingerId, Vec2 touchPosition);
    void onTouchEnded(int touchFingerId, Vec2 touchPosition);

private:
    Sequence activeTouch();
    void dragStep(Vec2 touchPosition);
    void setCameraWidth(int width) const;
    /// The telescope back under the controller's object, where it is in the world.
    void release();
};
