#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"

namespace {
// Box2D needs a finite segment; far beyond any scene of ours.
constexpr float kFarthest = 1e4f;

const Renderer* rendererOf(const Collider2D& c) {
    for (const Object* o = &c.object(); o; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            const auto* r = dynamic_cast<const Renderer*>(o->component(i));
            if (r && r->isActiveAndEnabled()) return r;
        }
    }
    return nullptr;
}

bool hittable(const Collider2D& c) {
    if (!c.isActiveAndEnabled()) return false;
    for (const Object* o = &c.object(); o; o = o->parent()) {
        if (o->isDestroying()) return false;
    }
    return true;
}

Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Calls `found` once per fixture that contains the point and belongs to a hittable collider.
template <class F>
class PointQuery final : public b2QueryCallback {
  public:
    PointQuery(const Vec2& p, F found) : point_(p.x, p.y), found_(std::move(found)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (fixture->TestPoint(point_)) {
            Collider2D* c = colliderOf(fixture);
            if (hittable(*c)) found_(c);
        }
        return true;
    }

  private:
    b2Vec2 point_;
    F found_;
};

template <class F>
void queryPoint(const Vec2& p, F found) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return;
    PointQuery<F> query(p, std::move(found));
    b2AABB box;
    box.lowerBound.Set(p.x, p.y);
    box.upperBound.Set(p.x, p.y);
    world->box2d().QueryAABB(&query, box);
}

class NearestAlongRay final : public b2RayCastCallback {
  public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = colliderOf(fixture);
        if (!hittable(*c)) return -1.f;  // ignore and go on
        collider = c;
        hitPoint = {point.x, point.y};
        hitNormal = {normal.x, normal.y};
        return fraction;  // clip the ray here: only nearer hits follow
    }
    Collider2D* collider = nullptr;
    Vec2 hitPoint{0.f};
    Vec2 hitNormal{0.f};
};

RaycastHit2D makeHit(Collider2D* c, const Vec2& point, const Vec2& normal, float distance) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.object = &c->object();
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}
}  // namespace

bool Physics2D::isAbove(const Collider2D& a, const Collider2D& b) {
    const Renderer* ra = rendererOf(a);
    const Renderer* rb = rendererOf(b);
    if (ra && rb && ra != rb) return Renderer::compareDrawOrder(*ra, *rb) > 0;
    if (ra != rb) {
        const int defaultLayer = SortingLayers::active().indexOf("Default");
        const int la = ra ? ra->sortingLayerIndex() : defaultLayer;
        const int lb = rb ? rb->sortingLayerIndex() : defaultLayer;
        if (la != lb) return la > lb;
        const int oa = ra ? ra->sortingOrder() : 0;
        const int ob = rb ? rb->sortingOrder() : 0;
        if (oa != ob) return oa > ob;
    }
    const float za = a.transform().position().z;
    const float zb = b.transform().position().z;
    if (za != zb) return za < zb;
    return a.enableSerial() > b.enableSerial();
}

Collider2D* Physics2D::OverlapPoint(const Vec2& point) {
    Collider2D* top = nullptr;
    queryPoint(point, [&](Collider2D* c) {
        if (!top || (c != top && isAbove(*c, *top))) top = c;
    });
    return top;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vec2& point) {
    std::vector<Collider2D*> all;
    queryPoint(point, [&](Collider2D* c) {
        if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
    });
    std::sort(all.begin(), all.end(),
              [](const Collider2D* a, const Collider2D* b) { return isAbove(*a, *b); });
    return all;
}

RaycastHit2D Physics2D::raycast(const Vec2& origin, const Vec2& direction, float distance) {
    const float len = glm::length(direction);
    if (Collider2D* inside = OverlapPoint(origin)) {
        return makeHit(inside, origin, len > 0 ? -direction / len : Vec2(0.f), 0.f);
    }
    PhysicsWorld* world = PhysicsWorld::current();
    if (len == 0 || !world || !(distance > 0)) return {};
    const float reach = std::min(distance, kFarthest);
    const Vec2 end = origin + direction / len * reach;
    NearestAlongRay ray;
    world->box2d().RayCast(&ray, {origin.x, origin.y}, {end.x, end.y});
    if (!ray.collider) return {};
    return makeHit(ray.collider, ray.hitPoint, ray.hitNormal, glm::distance(origin, ray.hitPoint));
}

void Physics2D::syncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->syncTransforms();
}
