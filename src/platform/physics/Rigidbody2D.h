#pragma once
// Rigidbody2D: puts its object under the physics simulation. The object's colliders become the
// body's shapes. After each fixed step the engine writes a dynamic or kinematic body's position
// and z rotation back to the transform; a transform moved by game code is pushed to the body at
// the next sync (see PhysicsWorld). Settings made while the component is disabled or inactive
// are kept and applied when it becomes active. Angles are degrees, velocities world units/s.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <optional>

class PhysicsBody;

class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };
    enum class Constraints { None, FreezeRotation };

    ~Rigidbody2D() override;

    BodyType bodyType() const { return bodyType_; }
    /// Static stops the body (its velocities become zero).
    void setBodyType(BodyType type);

    Vec2 velocity() const;
    void setVelocity(const Vec2& v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// The body's z rotation in degrees. Setting it turns the body and the transform at once.
    float rotation() const;
    void setRotation(float degrees);
    /// The body's world position.
    Vec2 position() const;

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    Constraints constraints() const { return constraints_; }
    void setConstraints(Constraints c);

    /// Moves the body to `p` during the next fixed step, pushing what lies in its way; the
    /// body's velocity is the same after the step as before it. A later call replaces an
    /// earlier one that has not run yet.
    void MovePosition(const Vec2& p);
    /// A force in newtons at the centre of mass, for the next step (dynamic bodies).
    void addForce(const Vec2& force);
    /// A torque in newton-metres, for the next step (dynamic bodies).
    void addTorque(float torque);

    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;
    struct Link {
        PhysicsBody* body = nullptr;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) = delete;
        void reset() { body = nullptr; }
    };

    BodyType bodyType_ = BodyType::Dynamic;
    Constraints constraints_ = Constraints::None;
    float gravityScale_ = 1.f;
    // Used while there is no body; the body's own values win while it exists.
    Vec2 velocity_{0.f};
    float angularVelocity_ = 0;
    std::optional<Vec2> pendingMove_;
    Link link_;
};
