#include "games/telescope/GameControllerTelescope.h"

#include "camera/ScaleWidthCamera.h"
#include "input/TouchHandler.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

void GameControllerTelescope::start() {
    touchHandler = getComponent<TouchHandler>();
    if (!touchHandler) return;
    touchHandler->touchBegan.add(this, &GameControllerTelescope::onTouchBegan);
    touchHandler->touchMoved.add(this, &GameControllerTelescope::onTouchMoved);
    touchHandler->touchEnded.add(this, &GameControllerTelescope::onTouchEnded);
    touchHandler->touchStationary.add(this, &GameControllerTelescope::onTouchStacionary);
    // A cancelled finger gets no end; without one the telescope would stay on the pivot and the
    // next touch, wherever it began, would carry the view.
    touchHandler->touchCanceled.add(this, &GameControllerTelescope::onTouchEnded);
}

void GameControllerTelescope::Init() {
    object().setActive(true);
    if (exitBtn) exitBtn->setActive(true);
    startSequence("activeTouch", activeTouch());
    setCameraWidth(kOpenWidth);
}

// The sequence is stopped first, so a wait still pending from Init can't switch touches back on
// after the screen has closed.
void GameControllerTelescope::Exit() {
    stopSequence("activeTouch");
    if (Camera* cam = mainCamera.get()) cam->transform().setPosition({0.f, 0.f, -10.f});
    // The telescope leaves the pivot before either is put back at the origin, so moving the pivot
    // afterwards doesn't carry it along.
    if (Object* t = telescope.get()) {
        t->transform().setParent(&transform(), true);
        t->transform().setPosition({0.f, 0.f, 0.f});
    }
    if (Object* p = pivot.get()) p->transform().setPosition({0.f, 0.f, 0.f});
    setCameraWidth(kHomeWidth);
    if (touchHandler) touchHandler->setEnabled(false);
    if (exitBtn) exitBtn->setActive(false);
    object().setActive(false);
}

Sequence GameControllerTelescope::activeTouch() {
    co_await waitSeconds(0.2f);
    if (touchHandler) touchHandler->setEnabled(true);
}

void GameControllerTelescope::setCameraWidth(int width) const {
    if (!mainCamera) return;
    if (auto* fitter = mainCamera->getComponent<ScaleWidthCamera>()) {
        fitter->targetWidth = width;
        // Refitted now: the tap that opens or leaves the screen comes after the camera's own
        // update, and the frame it is in must be drawn, and its art copied, at the new width.
        fitter->update();
    }
}

// A zero-length ray tests just the touched point. When it misses the drag area the telescope stays
// off the pivot, so later moves shift the pivot alone and the view stands still.
void GameControllerTelescope::onTouchBegan(int, Vec2 touchPosition) {
    touchOn = Physics2D::raycast(touchPosition, Vec2(0.f));
    if (!touchOn || !touchOn.object || !touchOn.object->compareTag("DragArea")) return;
    Object* p = pivot.get();
    Object* t = telescope.get();
    if (!p || !t) return;
    // The pivot must be at the finger before the telescope is hung on it. The other way round, the
    // telescope would be carried along by this jump and the view would leap.
    p->transform().setPosition({touchPosition.x, touchPosition.y, 0.f});
    t->transform().setParent(&p->transform(), true);
    previousTouchPosition = touchPosition;
}

void GameControllerTelescope::onTouchMoved(int, Vec2 touchPosition) { dragStep(touchPosition); }

void GameControllerTelescope::onTouchStacionary(int, Vec2 touchPosition) {
    dragStep(touchPosition);
}

void GameControllerTelescope::dragStep(Vec2 touchPosition) {
    Object* p = pivot.get();
    if (!p || touchPosition == previousTouchPosition) return;
    // DELAY is the share of one frame at 60 a second; compounding it by the frame time keeps
    // the glide the same at any frame rate.
    const float frames = std::max(0.f, Time::deltaTime() * 60.f);
    // At 60 frames a second frames is 1 and k is 0.03. At 30 it is 2 and k is 1 - 0.97 * 0.97 =
    // 0.0591, the same as two steps at 60.
    const float k = 1.f - std::pow(1.f - DELAY, frames);
    const Vec3 from = p->transform().position();
    p->transform().setPosition(
        {from.x + (touchPosition.x - from.x) * k, from.y + (touchPosition.y - from.y) * k, 0.f});

    Object* t = telescope.get();
    if (!t) return;
    Vec3 at = t->transform().position();
    // Only the telescope is clamped, not the pivot. With limit2 at x 11.5, a telescope carried to
    // 12.1 is set back to 11.5, which also changes its offset from the pivot, so it moves again as
    // soon as the pivot turns back.
    if (limit1) {
        at.x = std::max(at.x, limit1->position().x);
        at.y = std::max(at.y, limit1->position().y);
    }
    if (limit2) {
        at.x = std::min(at.x, limit2->position().x);
        at.y = std::min(at.y, limit2->position().y);
    }
    t->transform().setPosition(at);
    if (Camera* cam = mainCamera.get()) {
        const Vec3 eye = cam->transform().position();
        cam->transform().setPosition({at.x, at.y, eye.z});
    }
}

void GameControllerTelescope::onTouchEnded(int, Vec2) {
    // Letting go comes first: the pivot then returns to the camera's position without dragging the
    // telescope with it.
    release();
    if (Object* p = pivot.get(); p && mainCamera)
        p->transform().setPosition(mainCamera->transform().position());
}

void GameControllerTelescope::release() {
    if (Object* t = telescope.get()) t->transform().setParent(&transform(), true);
}
