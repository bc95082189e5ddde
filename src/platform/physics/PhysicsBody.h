#pragma once
// PhysicsBody: the world's record of one object that has colliders or a Rigidbody2D: exactly
// one b2Body per such object, static unless an enabled Rigidbody2D sets its type. Internal to
// src/platform/physics; owned by PhysicsWorld, which deletes it when the object has neither.
// Main thread only. Pointers to components stay valid because every component unregisters in
// onDisable, which the engine runs before destroying it.
#include "platform/core/Math.h"

#include <vector>

class b2Body;
class b2World;
class Collider2D;
class Object;
class PhysicsWorld;
class Rigidbody2D;

class PhysicsBody {
public:
    PhysicsBody(PhysicsWorld& world, b2World& b2world, Object& object);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    Object& object() const { return *object_; }
    b2Body& body() const { return *body_; }
    PhysicsWorld& world() const { return *world_; }
    Rigidbody2D* rigidbody() const { return rigidbody_; }
    bool empty() const { return !rigidbody_ && colliders_.empty(); }

    /// Takes on the rigidbody's settings (or becomes static again with nullptr).
    void setRigidbody(Rigidbody2D* rigidbody);
    /// Applies the rigidbody's type, gravity scale and constraints to the body.
    void applySettings();
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    /// Rebuilds the collider's fixtures from its shapes at the current scale.
    void rebuild(Collider2D& c);

    /// Transform -> body, when the transform changed since the last sync.
    void pushTransform();
    /// Before a step: starts a pending MovePosition.
    void beginStep(float dt);
    /// After a step: finishes a MovePosition, then body -> transform for moving bodies.
    void endStep();
    /// Turns body and transform to `radians` now.
    void setAngle(float radians);

private:
    struct Pose {
        Vec2 position{0.f};
        float angle = 0;
        bool operator==(const Pose&) const = default;
    };
    void readTransform(Pose& pose, Vec2& scale) const;
    void destroyFixtures(Collider2D& c);

    PhysicsWorld* world_;
    b2World* b2world_;
    Object* object_;
    b2Body* body_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    std::vector<Collider2D*> colliders_;
    Pose transformPose_;  // the transform as last synced
    Pose bodyPose_;       // the body as last synced
    Vec2 scale_{1.f};
    // A MovePosition under way in this step.
    bool moving_ = false;
    Vec2 moveTarget_{0.f};
    Vec2 velocityBeforeMove_{0.f};
};
