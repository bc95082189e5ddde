#pragma once
// A sprite one finger picks up by its collider and carries: with its centre under the finger
// (Pivot) or at the offset it was grabbed at (Delta). A 2D physics body on the object is moved
// through the physics engine and cannot turn while held; on release it gets back the body type it
// had on its first frame, loses its constraints and the end-of-drag callback gets the finger's
// speed over the last held frame, so a subclass can throw it.
//
// A receiver of the global dispatcher: it hears every finger. It keeps out of the shared
// `fingerIds` and does not look for UI under the pointer; only the finger that grabbed it moves it.
//
// With an `area`, the held object's collider stays inside it wherever the finger goes: the body
// is placed, not pushed, so without one a finger beyond a wall carries it through.
#include <functional>
#include <optional>

#include "input/TouchHandlerInterface.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Bounds.h"

class DragGameObject : public TouchHandlerInterface {
public:
    enum class DragType { Pivot = 0, Delta = 1 };
    /// The release velocity in world units per second.
    using OnEndDragCallback = std::function<void(Vec2 finalVelocity)>;

private:
    OnEndDragCallback onEndDragCallback;

public:
    DragType dragType = DragType::Pivot;
    /// Where a held object may go (world units, z ignored); empty: anywhere.
    std::optional<Bounds> area;

protected:
    /// What the last ray cast hit.
    RaycastHit2D touchOn;
    /// The finger dragging the object, -1 when none.
    int dragFingerId = -1;
    Vec3 positionTemp{0.f};
    Vec2 lastTouchPosition{0.f};
    /// The finger's speed at the last held-finger event; kept from one drag to the next.
    Vec2 finalVelocity{0.f};
    Vec2 touchDelta{0.f};
    /// The collider's box about the object's position at the grab, to keep it inside `area`.
    Vec2 shapeMin{0.f}, shapeMax{0.f};
    Ref<Rigidbody2D> rigidbody2D;
    Rigidbody2D::BodyType rigidbodyType2D = Rigidbody2D::BodyType::Dynamic;

public:
    void start() override;

    void onTouchBegan(int touchFingerId, Vec2 touchPosition) override;
    void ontouchStationary(int, Vec2) override {}
    void onTouchMoved(int, Vec2) override {}
    void onTouchEnded(int touchFingerId, Vec2 touchPosition) override;
    void onTouchPressed(int touchFingerId, Vec2 touchPosition) override;
    /// The drag ends where the object is, without the callback: a cancel is not a throw.
    void onTouchCanceled(int touchFingerId, Vec2 touchPosition) override;

    bool isTouch() const { return dragFingerId != -1; }
    void setOnEndDragCallback(OnEndDragCallback callback) {
        onEndDragCallback = std::move(callback);
    }

private:
    /// Where the object goes for a finger at `touchPosition` (into positionTemp).
    void computeTarget(Vec2 touchPosition);
    /// Gives the body back its first-frame type with no constraints.
    void restoreBody();
};
