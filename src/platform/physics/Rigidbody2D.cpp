/*
 * Gives game code its handle on a physics body: while linked, calls reach the live Box2D body, and
 * otherwise they use stored values or the transform. onEnable asks the world for the link, and
 * onDisable or the destructor gives it up. Box2D works in radians, so angles are converted here.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <cmath>

Rigidbody2D::~Rigidbody2D() {
    if (link_.body) link_.body->world().detach(*this);
}

void Rigidbody2D::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::find()) {
        world->attach(*this);
    } else {
        Log::warn("Rigidbody2D on '{}': no PhysicsWorld, so it does not move", object().path());
    }
}

void Rigidbody2D::onDisable() {
    // A move still waiting is dropped, so the object does not jump to an old target when it is
    // enabled again.
    pendingMove_.reset();
    if (link_.body) link_.body->world().detach(*this);
}

void Rigidbody2D::setBodyType(BodyType type) {
    bodyType_ = type;
    if (type == BodyType::Static) {
        // Box2D stops a body that turns static; these copies are cleared for a component that has
        // no body yet.
        velocity_ = {0.f, 0.f};
        angularVelocity_ = 0;
    }
    if (link_.body) link_.body->applySettings();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (link_.body) link_.body->applySettings();
}

void Rigidbody2D::setConstraints(Constraints c) {
    constraints_ = c;
    if (link_.body) link_.body->applySettings();
}

Vec2 Rigidbody2D::velocity() const {
    if (!link_.body) return velocity_;
    const b2Vec2 v = link_.body->body().GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(const Vec2& v) {
    velocity_ = v;
    if (link_.body) link_.body->body().SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    if (!link_.body) return angularVelocity_;
    return glm::degrees(link_.body->body().GetAngularVelocity());
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (link_.body) link_.body->body().SetAngularVelocity(glm::radians(degreesPerSecond));
}

float Rigidbody2D::rotation() const {
    // The body's angle is not wrapped: after one and a quarter simulated turns from zero it reads
    // 450, while the transform path below gives 90.
    if (link_.body) return glm::degrees(link_.body->body().GetAngle());
    const Vec3 right = transform().rotation() * Vec3(1, 0, 0);
    return glm::degrees(std::atan2(right.y, right.x));
}

void Rigidbody2D::setRotation(float degrees) {
    if (link_.body) {
        link_.body->setAngle(glm::radians(degrees));
    } else {
        transform().setRotation(glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)));
    }
}

Vec2 Rigidbody2D::position() const {
    if (link_.body) {
        const b2Vec2 p = link_.body->body().GetPosition();
        return {p.x, p.y};
    }
    const Vec3 p = transform().position();
    return {p.x, p.y};
}

// Only records the target. PhysicsBody::beginStep takes it up, so position() does not show the
// move until a step has run.
void Rigidbody2D::MovePosition(const Vec2& p) { pendingMove_ = p; }

void Rigidbody2D::addForce(const Vec2& force) {
    // Passing true wakes a sleeping body, which would otherwise ignore the force. Without a body
    // the force is dropped, not kept for later.
    if (link_.body) link_.body->body().ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::addTorque(float torque) {
    if (link_.body) link_.body->body().ApplyTorque(torque, true);
}

void Rigidbody2D::describe(nlohmann::json& out) const {
    // Indexed by the value of BodyType, so the names must keep the enum's order.
    static constexpr const char* kTypes[] = {"Dynamic", "Kinematic", "Static"};
    out["bodyType"] = kTypes[static_cast<int>(bodyType_)];
    const Vec2 v = velocity();
    out["velocity"] = {v.x, v.y};
    if (constraints_ == Constraints::FreezeRotation) out["constraints"] = "FreezeRotation";
}
