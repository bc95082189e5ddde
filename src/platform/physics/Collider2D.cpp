/*
 * Ties a collider to the physics world through link_, which holds its body and Box2D fixtures.
 * Enabling attaches it, disabling or destruction detaches it, and geometry changes in between ask
 * the body for a rebuild. Queries read the fixtures, so they answer for the shape as last built,
 * not for transform changes made since.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>

Collider2D::~Collider2D() {
    // The engine runs onDisable first; this covers a component dropped without its hooks.
    if (link_.body) link_.body->world().detach(*this);
}

void Collider2D::setOffset(const Vec2& offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setIsTrigger(bool trigger) {
    // Setting the same value again returns early and spares a rebuild.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider2D::shapeChanged() {
    // Without a body the new values are just stored.
    if (link_.body) link_.body->rebuild(*this);
}

void Collider2D::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::find()) {
        world->attach(*this);
    } else {
        Log::warn("{} on '{}': no PhysicsWorld, so it has no shape", typeName(), object().path());
    }
}

void Collider2D::onDisable() {
    // The body is null when onEnable found no world, so there is nothing to detach.
    if (link_.body) link_.body->world().detach(*this);
}

bool Collider2D::OverlapPoint(const Vec2& point) const {
    const b2Vec2 p(point.x, point.y);
    // A collider may consist of several fixtures; being inside one is enough.
    return std::any_of(link_.fixtures.begin(), link_.fixtures.end(),
                       [&](const b2Fixture* f) { return f->TestPoint(p); });
}

Bounds Collider2D::bounds() const {
    const float z = transform().position().z;
    if (link_.fixtures.empty()) return {transform().position(), Vec3(0.f)};
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first point added sets both corners.
    Vec2 lo{inf, inf}, hi{-inf, -inf};
    const b2Transform& xf = link_.body->body().GetTransform();
    auto add = [&](const b2Vec2& p, float r) {
        lo = glm::min(lo, Vec2(p.x - r, p.y - r));
        hi = glm::max(hi, Vec2(p.x + r, p.y + r));
    };
    // From the vertices rather than ComputeAABB, which pads polygons by Box2D's skin.
    for (const b2Fixture* f : link_.fixtures) {
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            // The body's transform only rotates and moves, so the radius is used as it is. A
            // centre at (3, 2) with radius 1 spans (2, 1) to (4, 3).
            add(b2Mul(xf, circle->m_p), circle->m_radius);
        } else {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int32 i = 0; i < polygon->m_count; ++i) add(b2Mul(xf, polygon->m_vertices[i]), 0);
        }
    }
    return Bounds::fromMinMax(Vec3(lo, z), Vec3(hi, z));
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return link_.body ? link_.body->rigidbody() : nullptr;
}
