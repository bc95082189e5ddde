#pragma once
// PhysicsWorld: the engine system that owns the Box2D world and keeps it in step with the
// scene. Add it once: engine.addSystem(std::make_unique<PhysicsWorld>()); colliders and
// rigidbodies find it through PhysicsWorld::find() when they are enabled (without it they
// have no shape and log a warning).
//
// Sync rule: at the start of every frame (earlyUpdate) and before every fixed step, every
// body whose object's world position, z rotation or scale changed since the last sync is moved
// to it (scale rebuilds the shapes). After a fixed step, dynamic and kinematic bodies that moved
// are written back to their transforms (x, y and z rotation; z is kept). Queries therefore see
// the scene as it was at the start of the frame plus the frame's physics steps; code that
// moves an object and queries in the same frame calls Physics2D::syncTransforms() first.
// Main thread only.
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class b2World;
class Collider2D;
class Object;
class PhysicsBody;
class Rigidbody2D;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Vec2 gravity = {0.f, -9.81f});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world, or nullptr when there is no engine or no world.
    static PhysicsWorld* find();

    void earlyUpdate() override;
    void fixedStep(float dt) override;

    /// Pushes every moved transform to its body now.
    void syncTransforms();

    Vec2 gravity() const;
    void setGravity(const Vec2& g);
    /// Number of objects that have a body.
    std::size_t bodyCount() const { return bodies_.size(); }

    /// The Box2D world, for the queries of Physics2D and for benchmarks. Fixture user data is
    /// the Collider2D; bodies and fixtures belong to the components: never create or destroy
    /// them from outside.
    b2World& box2d() { return *world_; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    void attach(Collider2D& c);
    void detach(Collider2D& c);
    void attach(Rigidbody2D& rb);
    void detach(Rigidbody2D& rb);
    PhysicsBody& bodyFor(Object& o);
    void releaseIfEmpty(PhysicsBody& body);

    std::unique_ptr<b2World> world_;
    // One body per object; `order_` keeps a stable iteration order for the syncs.
    std::unordered_map<Object*, std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<PhysicsBody*> order_;
    std::uint64_t nextSerial_ = 1;
};
