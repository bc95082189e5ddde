// One rendered frame of a drawing-game sheet full of strokes: lines as the drawing game makes
// them (width 0.2, round joins and caps of 10 vertices, points in the object's space), each a
// scribble of 60 points, on the same software renderer the game uses headless. Lines are rebuilt
// every frame they are drawn, so the cost grows with the strokes kept on the sheet.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"

#include <cmath>
#include <memory>
#include <random>

namespace {
constexpr Vec2i kScreen{1280, 720};
constexpr int kPointsPerLine = 60;

struct Sheet {
    explicit Sheet(int lines) : engine(config()) {
        target = RenderTarget::createOffscreen(kScreen);
        engine.addSystem(std::make_unique<RenderSystem>()).setTarget(target.get());
        Object* cam = Object::create("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->addComponent<Camera>()->setOrthographicSize(5.0625f);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-5.5f, 6.8f), y(-4.5f, 3.1f), step(-0.15f, 0.15f);
        for (int i = 0; i < lines; ++i) {
            auto* line = Object::create("line")->addComponent<LineRenderer>();
            line->setUseWorldSpace(false);
            line->setWidth(0.2f);
            line->setNumCornerVertices(10);
            line->setNumCapVertices(10);
            line->setSortingOrder(2 + i);
            Vec3 p(x(rng), y(rng), 0.f);
            for (int k = 0; k < kPointsPerLine; ++k) {
                p += Vec3(step(rng), step(rng), 0.f);
                line->addPosition(p);
            }
        }
        engine.frame();
    }
    static Engine::Config config() {
        Engine::Config c;
        c.fixedDeltaTime = 1.f / 60.f;
        c.screenSize = kScreen;
        return c;
    }
    Engine engine;
    std::unique_ptr<RenderTarget> target;
};

void frameWithStrokes(benchmark::State& state) {
    Sheet sheet(int(state.range(0)));
    for (auto _ : state) sheet.engine.frame();
}
}  // namespace

BENCHMARK(frameWithStrokes)
    ->ArgName("strokes")
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
