#pragma once
// Collider2D: the base of the 2D collider components. A collider gives its object a shape in the
// PhysicsWorld: on the body of a Rigidbody2D on the same object when there is one, else on a
// static body of the object's own (a Rigidbody2D on a parent does not carry it: the collider
// follows the parent's moves at the next sync instead). The shape follows the object's world
// position, z rotation and scale (lossy: skew from rotated parents is ignored) at every sync of the
// world; see PhysicsWorld. Only an active, enabled collider has a shape: a disabled one or one on
// an inactive object is never hit and overlaps nothing.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

#include <cstdint>
#include <vector>

class PhysicsBody;
class Rigidbody2D;
class b2Fixture;

class Collider2D : public Component {
public:
    /// One convex piece of a collider in its object's local units, before scaling.
    struct Shape {
        enum class Kind { Circle, Polygon };
        Kind kind = Kind::Polygon;
        Vec2 center{0.f};          // circle
        float radius = 0;          // circle
        std::vector<Vec2> points;  // polygon: convex, at most 8 points
    };

    ~Collider2D() override;

    Vec2 offset() const { return offset_; }
    void setOffset(const Vec2& offset);
    /// A trigger overlaps and is hit by queries but does not collide.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    /// True when the point (world units) is inside the collider's current shape.
    bool OverlapPoint(const Vec2& point) const;
    /// World-space box around the current shape; empty at the object's position when it has none.
    Bounds bounds() const;
    /// The Rigidbody2D the shape is on, or nullptr for a collider on its own static body.
    Rigidbody2D* attachedRigidbody() const;
    /// Grows each time a collider gets its shape: the later one is on top among equals.
    std::uint64_t enableSerial() const { return link_.serial; }

    /// The pieces in local units before scaling (the offset is already applied).
    virtual std::vector<Shape> shapes() const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    /// Subclasses call this when their geometry changed.
    void shapeChanged();

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;
    // Runtime link to the world; a copy of the component starts unlinked.
    struct Link {
        PhysicsBody* body = nullptr;
        std::vector<b2Fixture*> fixtures;
        std::uint64_t serial = 0;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) = delete;
        void reset() {
            body = nullptr;
            fixtures.clear();
        }
    };

    Vec2 offset_{0.f};
    bool isTrigger_ = false;
    Link link_;
};
