/*
 * Mirrors one scene object into one Box2D body, carrying position, z angle and scale in and
 * simulated motion back out. pushTransform brings in what game code moved, beginStep and endStep
 * bracket the solver, and rebuild turns collider shapes into fixtures with the scale baked in. Two
 * remembered poses, one as the transform reads and one as the body reads, show whether either side
 * changed, so code that writes to one side has to refresh both.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ConvexHull.h"
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kFriction = 0.4f;
constexpr float kDensity = 1.f;
// Box2D merges polygon points closer than this and rejects slivers; such pieces are skipped
// rather than handed over (a collider scaled to zero simply has no shape).
constexpr float kWeld = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1e-5f;

b2BodyType toB2(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Dynamic:
            return b2_dynamicBody;
        case Rigidbody2D::BodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static:
            break;
    }
    return b2_staticBody;
}

// Builds a convex polygon at the given scale, or returns false when Box2D could not use it.
// Scaling comes before the hull because a negative scale can reverse the winding and a zero scale
// flattens the points: a unit square scaled by (1, 0) has area 0 and is refused.
bool makePolygon(const std::vector<Vec2>& points, const Vec2& scale, b2PolygonShape& out) {
    std::vector<Vec2> scaled;
    scaled.reserve(points.size());
    for (const Vec2& p : points) scaled.push_back(p * scale);
    std::vector<Vec2> hull = ConvexHull::of(std::move(scaled));
    if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices) return false;
    if (ConvexHull::area(hull) < kMinArea) return false;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        if (glm::distance(hull[i], hull[(i + 1) % hull.size()]) < kWeld) return false;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < hull.size(); ++i) v[i].Set(hull[i].x, hull[i].y);
    out.Set(v, static_cast<int32>(hull.size()));
    return true;
}
}  // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& world, b2World& b2world, Object& object)
    : world_(&world), b2world_(&b2world), object_(&object) {
    readTransform(transformPose_, scale_);
    bodyPose_ = transformPose_;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(bodyPose_.position.x, bodyPose_.position.y);
    def.angle = bodyPose_.angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = b2world.CreateBody(&def);
}

PhysicsBody::~PhysicsBody() {
    // The components may outlive this record, so their links are cleared first; DestroyBody then
    // frees the fixtures along with the body.
    for (Collider2D* c : colliders_) c->link_.reset();
    if (rigidbody_) rigidbody_->link_.reset();
    b2world_->DestroyBody(body_);
}

void PhysicsBody::readTransform(Pose& pose, Vec2& scale) const {
    const Transform& t = object_->transform();
    const Vec3 p = t.position();
    // The z angle is where the local x axis ends up in the xy plane: a quarter turn sends (1, 0,
    // 0) to (0, 1, 0), and atan2(1, 0) gives pi/2. The result stays within -pi to pi, while a
    // Box2D angle keeps growing as the body spins.
    const Vec3 right = t.rotation() * Vec3(1, 0, 0);
    pose.position = {p.x, p.y};
    pose.angle = std::atan2(right.y, right.x);
    const Vec3 s = t.lossyScale();
    scale = {s.x, s.y};
}

void PhysicsBody::setRigidbody(Rigidbody2D* rigidbody) {
    if (rigidbody_ && !rigidbody) {
        // Keep the motion for a later re-enable, then fall back to a static body.
        const b2Vec2 v = body_->GetLinearVelocity();
        rigidbody_->velocity_ = {v.x, v.y};
        rigidbody_->angularVelocity_ = glm::degrees(body_->GetAngularVelocity());
        rigidbody_->link_.reset();
    }
    rigidbody_ = rigidbody;
    // The type is set before the velocities below, since Box2D ignores a velocity given to a
    // static body. The old velocities had to be read above, because turning static zeroes them.
    applySettings();
    if (rigidbody_) {
        rigidbody_->link_.body = this;
        body_->SetLinearVelocity({rigidbody_->velocity_.x, rigidbody_->velocity_.y});
        body_->SetAngularVelocity(glm::radians(rigidbody_->angularVelocity_));
    }
}

void PhysicsBody::applySettings() {
    if (!rigidbody_) {
        body_->SetType(b2_staticBody);
        return;
    }
    body_->SetType(toB2(rigidbody_->bodyType_));
    body_->SetGravityScale(rigidbody_->gravityScale_);
    body_->SetFixedRotation(rigidbody_->constraints_ == Rigidbody2D::Constraints::FreezeRotation);
    body_->SetAwake(true);
}

void PhysicsBody::addCollider(Collider2D& c) {
    colliders_.push_back(&c);
    c.link_.body = this;
    rebuild(c);
}

void PhysicsBody::removeCollider(Collider2D& c) {
    destroyFixtures(c);
    c.link_.reset();
    std::erase(colliders_, &c);
}

void PhysicsBody::destroyFixtures(Collider2D& c) {
    for (b2Fixture* f : c.link_.fixtures) body_->DestroyFixture(f);
    c.link_.fixtures.clear();
}

void PhysicsBody::rebuild(Collider2D& c) {
    destroyFixtures(c);
    b2FixtureDef def;
    def.density = kDensity;
    def.friction = kFriction;
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (const Collider2D::Shape& shape : c.shapes()) {
        if (shape.kind == Collider2D::Shape::Kind::Circle) {
            // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2,
            // -3) gives 1.5.
            const float r = shape.radius * std::max(std::abs(scale_.x), std::abs(scale_.y));
            if (!(r > kWeld)) continue;
            b2CircleShape circle;
            circle.m_p.Set(shape.center.x * scale_.x, shape.center.y * scale_.y);
            circle.m_radius = r;
            def.shape = &circle;
            c.link_.fixtures.push_back(body_->CreateFixture(&def));
        } else {
            b2PolygonShape polygon;
            if (!makePolygon(shape.points, scale_, polygon)) continue;
            def.shape = &polygon;
            c.link_.fixtures.push_back(body_->CreateFixture(&def));
        }
    }
}

void PhysicsBody::pushTransform() {
    Pose pose;
    Vec2 scale;
    readTransform(pose, scale);
    // Scale is checked on its own because the fixtures hold scaled geometry, which moving the body
    // would not resize.
    if (scale != scale_) {
        scale_ = scale;
        for (Collider2D* c : colliders_) rebuild(*c);
    }
    // Compared with the transform's own last reading, not the body's: a body turned to 3.5 rad
    // reads back as about -2.78, which would otherwise look like a move by game code.
    if (pose == transformPose_) return;
    transformPose_ = pose;
    bodyPose_ = pose;
    body_->SetTransform({pose.position.x, pose.position.y}, pose.angle);
    body_->SetAwake(true);
}

void PhysicsBody::beginStep(float dt) {
    if (!rigidbody_ || !rigidbody_->pendingMove_) return;
    moveTarget_ = *rigidbody_->pendingMove_;
    rigidbody_->pendingMove_.reset();
    moving_ = true;
    const b2Vec2 v = body_->GetLinearVelocity();
    velocityBeforeMove_ = {v.x, v.y};
    // Velocity is distance over time, so 0.5 units in a step of 0.02 s needs 25 units/s. A static
    // body, or a step of no length, skips this and is simply placed by endStep.
    if (body_->GetType() != b2_staticBody && dt > 0) {
        // Sweep there so the bodies in the way are pushed; endStep lands it exactly.
        const b2Vec2 p = body_->GetPosition();
        body_->SetLinearVelocity({(moveTarget_.x - p.x) / dt, (moveTarget_.y - p.y) / dt});
        body_->SetAwake(true);
    }
}

void PhysicsBody::endStep() {
    if (moving_) {
        moving_ = false;
        body_->SetTransform({moveTarget_.x, moveTarget_.y}, body_->GetAngle());
        if (body_->GetType() != b2_staticBody) {
            body_->SetLinearVelocity({velocityBeforeMove_.x, velocityBeforeMove_.y});
        }
    } else if (body_->GetType() == b2_staticBody) {
        return;
    }
    const b2Vec2 p = body_->GetPosition();
    const Pose now{{p.x, p.y}, body_->GetAngle()};
    if (now == bodyPose_) return;
    Transform& t = object_->transform();
    const Vec3 old = t.position();
    t.setPosition({now.position.x, now.position.y, old.z});
    // This replaces the whole rotation and drops any tilt about x or y, so a body that only slid
    // keeps its rotation as it was.
    if (now.angle != bodyPose_.angle) t.setRotation(glm::angleAxis(now.angle, Vec3(0, 0, 1)));
    bodyPose_ = now;
    Vec2 scale;
    // Reading the transform back absorbs rounding and angle wrapping, so the next pushTransform
    // does not take this write for a new move. The scale goes to a local so that a change in it is
    // still noticed there.
    readTransform(transformPose_, scale);
}

void PhysicsBody::setAngle(float radians) {
    body_->SetTransform(body_->GetPosition(), radians);
    body_->SetAwake(true);
    Transform& t = object_->transform();
    t.setRotation(glm::angleAxis(radians, Vec3(0, 0, 1)));
    bodyPose_.angle = radians;
    Vec2 scale;
    readTransform(transformPose_, scale);
}
