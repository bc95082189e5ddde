// One rendered frame of 1,000 sprites through the engine (Engine::frame with a RenderSystem and
// SpriteRenderers) against a raw SDL loop copying the same texture to the same places, on the
// same software renderer, in the same run. Rotated sprites take SDL_RenderCopyExF on both
// sides; unrotated ones SDL_RenderCopyF. The paired benchmarks alternate engine and raw frames
// and report engine / raw as `ratio`.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {
constexpr int kSprites = 1000;
constexpr Vec2i kScreen{1280, 720};
constexpr float kPixelsPerUnit = 100.f;  // camera size 3.6: one unit is 100 screen pixels

struct Placement {
    SDL_FRect dst;
    float angle;  // degrees clockwise on screen, as SDL takes them
};

struct Bench {
    explicit Bench(bool rotated) : engine(config()) {
        engine.setScreenSize(kScreen);
        target = RenderTarget::createOffscreen(kScreen);
        render = &engine.addSystem(std::make_unique<RenderSystem>());
        render->setTarget(target.get());
        Object* cam = Object::create("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->addComponent<Camera>()->setOrthographicSize(3.6f);

        auto tex = Texture::create(48, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) tex->setPixel(x, y, Color32(x * 5, y * 5, 160, 255));
        auto sprite = Sprite::create(tex, Vec2(0.5f), kPixelsPerUnit);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> px(-6.f, 6.f), py(-3.3f, 3.3f), deg(0.f, 360.f);
        for (int i = 0; i < kSprites; ++i) {
            Object* o = Object::create("Sprite");
            const Vec3 p(px(rng), py(rng), 0.f);
            const float a = rotated ? deg(rng) : 0.f;
            o->transform().setPosition(p);
            o->transform().setEulerAngles({0, 0, a});
            o->addComponent<SpriteRenderer>(sprite);
            // Where the engine draws it: centre in SDL pixels, counter-clockwise world degrees.
            const float cx = kScreen.x * 0.5f + p.x * kPixelsPerUnit,
                        cy = kScreen.y * 0.5f - p.y * kPixelsPerUnit;
            raw.push_back({{cx - 24.f, cy - 24.f, 48.f, 48.f}, -a});
        }
        engine.frame();  // start(), textures uploaded, first frame drawn
        sdlTexture = tex->gpuTexture(*target);
        texture = tex;
    }
    static Engine::Config config() {
        Engine::Config c;
        c.fixedDeltaTime = 1.f / 60.f;
        c.screenSize = kScreen;
        return c;
    }

    void engineFrame() { engine.frame(); }
    void rawFrame(bool rotated) {
        SDL_Renderer* r = target->sdl();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(
            r, SDL_BLENDMODE_NONE);  // the camera's clear, as the engine does it
        SDL_SetRenderDrawColor(r, 49, 77, 121, 255);
        SDL_RenderFillRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const Placement& p : raw) {
            if (rotated) {
                SDL_RenderCopyExF(r, sdlTexture, nullptr, &p.dst, p.angle, nullptr, SDL_FLIP_NONE);
            } else {
                SDL_RenderCopyF(r, sdlTexture, nullptr, &p.dst);
            }
        }
        SDL_RenderFlush(r);
    }

    Engine engine;
    std::unique_ptr<RenderTarget> target;
    RenderSystem* render = nullptr;
    std::shared_ptr<Texture> texture;
    SDL_Texture* sdlTexture = nullptr;
    std::vector<Placement> raw;
};

void engineOnly(benchmark::State& state) {
    const bool rotated = state.range(0) != 0;
    Bench b(rotated);
    for (auto _ : state) b.engineFrame();
    state.counters["drawCalls"] = b.render->stats().drawCalls;
}

void rawOnly(benchmark::State& state) {
    const bool rotated = state.range(0) != 0;
    Bench b(rotated);
    for (auto _ : state) b.rawFrame(rotated);
}

// Engine and raw frames in turn; the ratio of their summed times.
void paired(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const bool rotated = state.range(0) != 0;
    Bench b(rotated);
    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        b.engineFrame();
        auto t1 = Clock::now();
        b.rawFrame(rotated);
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["raw_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
}
}  // namespace

BENCHMARK(engineOnly)->ArgName("rotated")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(rawOnly)->ArgName("rotated")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(paired)->ArgName("rotated")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
