/*
 * Answers point and ray queries against the Box2D world and ranks overlapping colliders by what is
 * drawn on top. Box2D proposes fixtures, hittable drops those whose collider is switched off or
 * going away, and drawnAbove orders the rest by their renderers. A ray first tries the point query
 * at its origin and is cast only when nothing is there. Without a PhysicsWorld, queries find
 * nothing. The queries do not sync transforms themselves, so after moving objects call
 * syncTransforms first if the result must reflect the move.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {
// Box2D needs a finite segment; far beyond any scene of ours.
constexpr float kFarthest = 1e4f;

// Takes the first active, enabled renderer on the collider's own object, then on its parents in
// turn. A disabled renderer is passed over and the search goes on, so a hit area on a child object
// ranks with the picture above it in the hierarchy.
const Renderer* rendererOf(const Collider2D& c) {
    for (const Object* o = &c.object(); o; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            if (o->component(i) == &c) continue;  // spares a failing dynamic_cast
            const auto* r = dynamic_cast<const Renderer*>(o->component(i));
            if (r && r->isActiveAndEnabled()) return r;
        }
    }
    return nullptr;
}

// Reads the flags of the collider and of each ancestor directly, so a fixture still in the world
// stops counting as soon as something above it is deactivated or being destroyed.
bool hittable(const Collider2D& c) {
    if (!c.enabled() || c.isDestroying()) return false;
    for (const Object* o = &c.object(); o; o = o->parent()) {
        if (!o->activeSelf() || o->isDestroying()) return false;
    }
    return true;
}

// A collider with its renderer, looked up once per query. The comparison mirrors
// Renderer::compareDrawOrder (layer, order, z, enable serial) and reads each part only when
// the earlier ones tie.
struct Candidate {
    const Collider2D* collider;
    const Renderer* renderer;
    explicit Candidate(const Collider2D& c) : collider(&c), renderer(rendererOf(c)) {}
};

// A collider without a renderer ranks as if on the "Default" layer, with order 0.
const std::string& layerName(const Renderer* r) {
    static const std::string defaultLayer = "Default";
    return r ? r->sortingLayerName() : defaultLayer;
}

bool drawnAbove(const Candidate& a, const Candidate& b) {
    const std::string& na = layerName(a.renderer);
    const std::string& nb = layerName(b.renderer);
    // Equal names skip the layer lookup. Different names that share an index count as a tie and go
    // on to the sorting order.
    if (na != nb) {
        const SortingLayers& layers = SortingLayers::active();
        const int la = layers.indexOf(na), lb = layers.indexOf(nb);
        if (la != lb) return la > lb;
    }
    const int oa = a.renderer ? a.renderer->sortingOrder() : 0;
    const int ob = b.renderer ? b.renderer->sortingOrder() : 0;
    if (oa != ob) return oa > ob;
    // Only two different renderers can settle it here; when they are the same or one is missing,
    // the colliders' own z and serial decide below.
    if (a.renderer && b.renderer && a.renderer != b.renderer) {
        const float za = a.renderer->transform().position().z;
        const float zb = b.renderer->transform().position().z;
        // Smaller z is on top: -1 is above 0.
        if (za != zb) return za < zb;
        if (a.renderer->enableSerial() != b.renderer->enableSerial()) {
            return a.renderer->enableSerial() > b.renderer->enableSerial();
        }
        // The address means nothing by itself, but it gives two fully tied renderers a fixed
        // order, which keeps the sort consistent.
        return a.renderer > b.renderer;
    }
    const float za = a.collider->transform().position().z;
    const float zb = b.collider->transform().position().z;
    if (za != zb) return za < zb;
    return a.collider->enableSerial() > b.collider->enableSerial();
}

Collider2D* colliderOf(b2Fixture* f) {
    // Relies on the fixture's user data holding a Collider2D pointer; a fixture made without one
    // must not be in this world.
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Calls `found` once per fixture that contains the point and belongs to a hittable collider.
template <class F>
class PointQuery final : public b2QueryCallback {
public:
    PointQuery(const Vec2& p, F found) : point_(p.x, p.y), found_(std::move(found)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        // The tree query compares only bounding boxes, so the exact shape is tested here.
        if (fixture->TestPoint(point_)) {
            Collider2D* c = colliderOf(fixture);
            if (hittable(*c)) found_(c);
        }
        // True keeps the query going: fixtures come in no useful order, so the topmost may come
        // last.
        return true;
    }

private:
    b2Vec2 point_;
    F found_;
};

template <class F>
void queryPoint(const Vec2& p, F found) {
    PhysicsWorld* world = PhysicsWorld::find();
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
        // Box2D reads -1 as "skip this fixture", so the ray passes through to what is behind.
        if (!hittable(*c)) return -1.f;  // ignore and go on
        collider = c;
        hitPoint = {point.x, point.y};
        hitNormal = {normal.x, normal.y};
        // Fixtures arrive in any order. After a hit at 0.6 the ray is cut there, so a later hit at
        // 0.3 replaces it while one at 0.8 is not reported; the last one stored is the nearest.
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
    return drawnAbove(Candidate(a), Candidate(b));
}

Collider2D* Physics2D::OverlapPoint(const Vec2& point) {
    // The common case is a single hit: renderers are looked up only when there is a contest.
    Collider2D* first = nullptr;
    Collider2D* top = nullptr;
    std::optional<Candidate> topKey;
    queryPoint(point, [&](Collider2D* c) {
        if (!first) {
            first = top = c;
            return;
        }
        // A collider with several fixtures can come up more than once, and needs no comparison
        // with itself.
        if (c == first || c == top) return;
        // Filled at the second collider, when `top` is still `first`; from then on it belongs to
        // the current `top`.
        if (!topKey) topKey.emplace(*first);
        Candidate key(*c);
        if (drawnAbove(key, *topKey)) {
            top = c;
            *topKey = key;
        }
    });
    return top;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vec2& point) {
    std::vector<std::pair<Collider2D*, Candidate>> all;
    // Fixtures of one collider are merged before the sort, so each collider is listed once,
    // topmost first.
    queryPoint(point, [&](Collider2D* c) {
        auto same = [&](const auto& entry) { return entry.first == c; };
        if (std::none_of(all.begin(), all.end(), same)) all.emplace_back(c, Candidate(*c));
    });
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return drawnAbove(a.second, b.second); });
    std::vector<Collider2D*> out;
    out.reserve(all.size());
    for (const auto& entry : all) out.push_back(entry.first);
    return out;
}

RaycastHit2D Physics2D::raycast(const Vec2& origin, const Vec2& direction, float distance) {
    const float len = glm::length(direction);
    // Box2D's ray cast does not report a shape that contains the start, hence this check. It comes
    // before the tests on length and distance, so a zero direction still finds a collider at the
    // origin. The hit has distance 0 and a normal pointing back along the ray.
    if (Collider2D* inside = OverlapPoint(origin)) {
        return makeHit(inside, origin, len > 0 ? -direction / len : Vec2(0.f), 0.f);
    }
    PhysicsWorld* world = PhysicsWorld::find();
    // Written as !(distance > 0) so that NaN is rejected along with zero and negative values.
    // Box2D also needs a ray of non-zero length.
    if (len == 0 || !world || !(distance > 0)) return {};
    // Makes an infinite distance finite. Direction is normalized below, so (0, 2) with distance 5
    // ends 5 units up, not 10.
    const float reach = std::min(distance, kFarthest);
    const Vec2 end = origin + direction / len * reach;
    NearestAlongRay ray;
    world->box2d().RayCast(&ray, {origin.x, origin.y}, {end.x, end.y});
    if (!ray.collider) return {};
    return makeHit(ray.collider, ray.hitPoint, ray.hitNormal, glm::distance(origin, ray.hitPoint));
}

void Physics2D::syncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::find()) world->syncTransforms();
}
