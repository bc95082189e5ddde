// The tween manager against tweeny and a plain loop, one frame per iteration: N tweens moving
// root objects along x with out-quad over ten frames, staggered so 10 % finish every frame and
// are replaced at once (churn). All three write the same transforms the same way; the manager is
// stepped directly with the engine's clock, as the frame's phase 7 does. Heap allocations are
// counted with a replaced operator new; after the run the ratios are printed.
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "support/AllocationCounter.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kLifeFrames = 10;  // so a tenth of the tweens ends each frame
constexpr float kDuration = kLifeFrames * kDt;
constexpr std::uint32_t kTweenyFrameMs = 16;
constexpr std::uint16_t kTweenyDurationMs = kLifeFrames * kTweenyFrameMs;

float targetFor(int object, int frame) { return float((object * 7 + frame) % 19) - 9.f; }

// Root objects in one engine; object k belongs to churn group k % kLifeFrames.
struct Scene {
    explicit Scene(int n) : engine(config()) {
        manager = &engine.addSystem(std::make_unique<TweenManager>());
        for (int i = 0; i < n; ++i) objects.push_back(&Object::create("o")->transform());
    }
    static Engine::Config config() {
        Engine::Config c;
        c.fixedDeltaTime = kDt;
        return c;
    }
    template <class F>
    void forGroup(int frame, F&& f) {
        for (std::size_t k = std::size_t(frame % kLifeFrames); k < objects.size();
             k += kLifeFrames) {
            f(int(k));
        }
    }
    void setX(int k, float x) {
        Vec3 p = objects[std::size_t(k)]->position();
        p.x = x;
        objects[std::size_t(k)]->setPosition(p);
    }

    Engine engine;
    TweenManager* manager = nullptr;
    std::vector<Transform*> objects;
};

// Warms up to the high-water mark of pools and lists, then times one frame per iteration;
// `live()` counts the tweens still running at the end.
template <class Frame, class Live>
void measure(benchmark::State& st, Frame&& oneFrame, Live&& live) {
    for (int i = 0; i < 100; ++i) oneFrame();
    const AllocationCounter allocations;
    for (auto _ : st) oneFrame();
    st.counters["allocs/frame"] = double(allocations.count()) / double(st.iterations());
    st.counters["live"] = double(live());
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

template <class Entries>
std::size_t running(const Entries& entries) {
    std::size_t n = 0;
    for (const auto& e : entries) n += e.running ? 1 : 0;
    return n;
}

void BM_TweenManager(benchmark::State& st) {
    Scene scene(int(st.range(0)));
    int frame = 0;
    auto churn = [&] {
        scene.forGroup(frame, [&](int k) {
            tween::moveX(*scene.objects[std::size_t(k)], targetFor(k, frame), kDuration);
        });
    };
    auto oneFrame = [&] {
        ++frame;
        scene.engine.clock().advance(kDt);
        scene.manager->update(scene.engine.clock());
        churn();
    };
    for (; frame < kLifeFrames;) {  // stagger: one group a frame
        churn();
        ++frame;
        scene.engine.clock().advance(kDt);
        scene.manager->update(scene.engine.clock());
    }
    measure(st, oneFrame, [&] { return scene.manager->activeCount(); });
}

void BM_Tweeny(benchmark::State& st) {
    Scene scene(int(st.range(0)));
    struct Entry {
        tweeny::tween<float> tween;
        bool running = false;
    };
    std::vector<Entry> tweens(scene.objects.size());
    int frame = 0;
    auto churn = [&] {
        scene.forGroup(frame, [&](int k) {
            tweens[std::size_t(k)].running = true;
            tweens[std::size_t(k)].tween = tweeny::from(scene.objects[std::size_t(k)]->position().x)
                                               .to(targetFor(k, frame))
                                               .during(kTweenyDurationMs)
                                               .via(tweeny::easing::quadraticOut);
        });
    };
    auto oneFrame = [&] {
        ++frame;
        for (std::size_t k = 0; k < tweens.size(); ++k) {
            Entry& e = tweens[k];
            if (!e.running) continue;
            scene.setX(int(k), e.tween.step(kTweenyFrameMs));
            e.running = e.tween.progress() < 1.f;
        }
        churn();
    };
    for (; frame < kLifeFrames;) {
        churn();
        oneFrame();
    }
    measure(st, oneFrame, [&] { return running(tweens); });
}

// The same maths with nothing around it: elapsed time, out-quad, lerp, write.
void BM_PlainLoop(benchmark::State& st) {
    struct Plain {
        float from = 0, to = 0, elapsed = 0;
        bool running = false;
    };
    Scene scene(int(st.range(0)));
    std::vector<Plain> tweens(scene.objects.size());
    int frame = 0;
    auto churn = [&] {
        scene.forGroup(frame, [&](int k) {
            tweens[std::size_t(k)] = {scene.objects[std::size_t(k)]->position().x,
                                      targetFor(k, frame), 0.f, true};
        });
    };
    auto oneFrame = [&] {
        ++frame;
        for (std::size_t k = 0; k < tweens.size(); ++k) {
            Plain& p = tweens[k];
            if (!p.running) continue;
            p.elapsed += kDt;
            float t = p.elapsed / kDuration;
            if (t >= 1.f - 1e-5f) {
                t = 1.f;
                p.running = false;
            }
            const float e = 1.f - (1.f - t) * (1.f - t);
            scene.setX(int(k), p.from * (1.f - e) + p.to * e);
        }
        churn();
    };
    for (; frame < kLifeFrames;) {
        churn();
        oneFrame();
    }
    measure(st, oneFrame, [&] { return running(tweens); });
}

// Medians of repetitions keep the ratios steadier on a busy machine.
BENCHMARK(BM_TweenManager)->Arg(1000)->Arg(10000)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Tweeny)->Arg(1000)->Arg(10000)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainLoop)->Arg(1000)->Arg(10000)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Repetitions run interleaved in random order, so a busy spell on the machine falls on all
    // three alike. Flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"1000", "10000"}) {
        const std::string ours = std::string("BM_TweenManager/") + n;
        const std::string tweeny = std::string("BM_Tweeny/") + n;
        const std::string plain = std::string("BM_PlainLoop/") + n;
        const double o = reporter.time(ours), t = reporter.time(tweeny), p = reporter.time(plain);
        if (o <= 0 || t <= 0 || p <= 0) continue;
        std::printf(
            "%s tweens: manager throughput %.2fx tweeny's (goal >= 1.5), %.2fx the plain loop's "
            "time "
            "(goal <= 4), tweeny %.2fx the plain loop's time, manager allocations per frame %.3f "
            "(goal 0)\n",
            n, t / o, o / p, t / p, reporter.counter(ours, "allocs/frame"));
    }
    benchmark::Shutdown();
    return 0;
}
