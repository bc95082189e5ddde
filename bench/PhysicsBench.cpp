// Point ray cast (the game's touch test) among 100 and 1,000 box colliders, three ways in the
// same world: through Physics2D::raycast (topmost by draw order), raw Box2D QueryAABB +
// TestPoint (any hit, no ordering), and a naive loop over every collider. The ratios to the raw
// query are printed after the table (goal: Physics2D <= 1.5x raw).
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Boxes of 1 to 2 units scattered over a 20 x 12 screen (the camera's view), each drawn by a
// sprite renderer with a random order, so a point lies in about one collider on average and
// overlaps go through the draw-order rule.
class Scene {
public:
    explicit Scene(int colliders) {
        Engine::Config config;
        config.fixedDeltaTime = 1.f / 60.f;
        engine_ = std::make_unique<Engine>(config);
        engine_->addSystem(std::make_unique<PhysicsWorld>());
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-10, 10), y(-6, 6), size(1.f, 2.f);
        std::uniform_int_distribution<int> order(0, 9);
        const float density = 100.f / static_cast<float>(colliders);  // same coverage per point
        for (int i = 0; i < colliders; ++i) {
            Object* o = Object::create("c");
            o->transform().setPosition({x(rng), y(rng), 0});
            auto* box = o->addComponent<BoxCollider2D>();
            const float s = std::sqrt(density);
            box->setSize({size(rng) * s, size(rng) * s});
            o->addComponent<SpriteRenderer>()->setSortingOrder(order(rng));
            colliders_.push_back(box);
        }
        for (int i = 0; i < 1024; ++i) points_.push_back({x(rng), y(rng)});
        engine_->frame();
    }
    ~Scene() {
        colliders_.clear();
        engine_.reset();
    }
    const Vec2& point(std::size_t i) const { return points_[i & 1023]; }
    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    b2World& box2d() { return engine_->findSystem<PhysicsWorld>()->box2d(); }

private:
    std::unique_ptr<Engine> engine_;
    std::vector<Collider2D*> colliders_;
    std::vector<Vec2> points_;
};

// One engine may exist at a time: the scene of the last size asked for (main drops it before
// the statics of the engine go).
std::unique_ptr<Scene> currentScene;

Scene& scene(int colliders) {
    if (!currentScene || currentScene->colliders().size() != static_cast<std::size_t>(colliders)) {
        currentScene.reset();
        currentScene = std::make_unique<Scene>(colliders);
    }
    return *currentScene;
}

void BM_Physics2DRaycast(benchmark::State& st) {
    Scene& s = scene(static_cast<int>(st.range(0)));
    std::size_t i = 0, hits = 0;
    for (auto _ : st) {
        RaycastHit2D hit = Physics2D::raycast(s.point(i++), {0, 0});
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    st.counters["hit%"] = 100.0 * hits / i;
}

class AnyHit final : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        if (f->TestPoint(point)) found = f;
        return true;
    }
    b2Vec2 point;
    b2Fixture* found = nullptr;
};

void BM_Box2DQueryAABB(benchmark::State& st) {
    Scene& s = scene(static_cast<int>(st.range(0)));
    b2World& world = s.box2d();
    std::size_t i = 0;
    for (auto _ : st) {
        const Vec2& p = s.point(i++);
        AnyHit query;
        query.point.Set(p.x, p.y);
        b2AABB box;
        box.lowerBound = query.point;
        box.upperBound = query.point;
        world.QueryAABB(&query, box);
        benchmark::DoNotOptimize(query.found);
    }
}

void BM_NaiveLoop(benchmark::State& st) {
    Scene& s = scene(static_cast<int>(st.range(0)));
    std::size_t i = 0;
    for (auto _ : st) {
        const Vec2& p = s.point(i++);
        Collider2D* top = nullptr;
        for (Collider2D* c : s.colliders()) {
            if (c->isActiveAndEnabled() && c->OverlapPoint(p) &&
                (!top || Physics2D::isAbove(*c, *top))) {
                top = c;
            }
        }
        benchmark::DoNotOptimize(top);
    }
}

// Grouped by size, so the three ways run on the very same scene.
BENCHMARK(BM_Physics2DRaycast)->Arg(100);
BENCHMARK(BM_Box2DQueryAABB)->Arg(100);
BENCHMARK(BM_NaiveLoop)->Arg(100);
BENCHMARK(BM_Physics2DRaycast)->Arg(1000);
BENCHMARK(BM_Box2DQueryAABB)->Arg(1000);
BENCHMARK(BM_NaiveLoop)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    currentScene.reset();
    for (const char* n : {"100", "1000"}) {
        const auto find = [&](const char* name) {
            return reporter.time(std::string(name) + "/" + n);
        };
        const double raw = find("BM_Box2DQueryAABB");
        if (raw <= 0) continue;
        std::printf(
            "%5s colliders: Physics2D / raw Box2D = %.2fx (goal <= 1.5x), naive loop / raw = "
            "%.1fx\n",
            n, find("BM_Physics2DRaycast") / raw, find("BM_NaiveLoop") / raw);
    }
    benchmark::Shutdown();
    return 0;
}
