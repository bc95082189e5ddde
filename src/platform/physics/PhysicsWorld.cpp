/*
 * Keeps one PhysicsBody per object that needs one and drives them all through each step.
 * Components attach and detach themselves; the first to attach creates the record and the last to
 * leave destroys it. A fixed step pushes moved transforms, starts pending moves, runs Box2D and
 * then writes the results back; stepping before the push would simulate from stale poses.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace {
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
}  // namespace

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : world_(std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y))) {}

PhysicsWorld::~PhysicsWorld() {
    order_.clear();
    bodies_.clear();  // unlinks the components and destroys the bodies before the world
}

PhysicsWorld* PhysicsWorld::find() {
    return Engine::find() ? Engine::current().findSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::earlyUpdate() { syncTransforms(); }

void PhysicsWorld::syncTransforms() {
    for (PhysicsBody* b : order_) b->pushTransform();
}

void PhysicsWorld::fixedStep(float dt) {
    syncTransforms();
    for (PhysicsBody* b : order_) b->beginStep(dt);
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    for (PhysicsBody* b : order_) b->endStep();
}

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::setGravity(const Vec2& g) { world_->SetGravity({g.x, g.y}); }

PhysicsBody& PhysicsWorld::bodyFor(Object& o) {
    auto& slot = bodies_[&o];
    if (!slot) {
        slot = std::make_unique<PhysicsBody>(*this, *world_, o);
        order_.push_back(slot.get());
    }
    return *slot;
}

void PhysicsWorld::releaseIfEmpty(PhysicsBody& body) {
    if (!body.empty()) return;
    // The list holds raw pointers, so its entry goes before the map erase that deletes the body;
    // `body` dangles after that.
    std::erase(order_, &body);
    bodies_.erase(&body.object());
}

void PhysicsWorld::attach(Collider2D& c) {
    bodyFor(c.object()).addCollider(c);
    // Serials only rise, so a collider attached again gets a higher one than those attached before
    // it.
    c.link_.serial = nextSerial_++;
}

void PhysicsWorld::detach(Collider2D& c) {
    PhysicsBody& body = *c.link_.body;
    body.removeCollider(c);
    releaseIfEmpty(body);
}

void PhysicsWorld::attach(Rigidbody2D& rb) {
    PhysicsBody& body = bodyFor(rb.object());
    if (body.rigidbody()) {
        Log::warn("'{}' has a second active Rigidbody2D; only the first one moves it",
                  rb.object().path());
        // The second one is left unlinked, so its settings do not reach the body and disabling it
        // detaches nothing.
        return;
    }
    body.setRigidbody(&rb);
}

void PhysicsWorld::detach(Rigidbody2D& rb) {
    // Fetched first, because setRigidbody(nullptr) clears the link it comes from.
    PhysicsBody& body = *rb.link_.body;
    body.setRigidbody(nullptr);
    releaseIfEmpty(body);
}
