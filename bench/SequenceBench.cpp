// Timed sequences against bare coroutines, one frame per iteration.
//
//  - BM_BareResume/N: N coroutines of a minimal type of our own, each bumping a counter and
//    suspending forever in a loop, resumed once each straight from a vector of handles. This is
//    the floor a scheduler cannot beat.
//  - BM_SchedulerNextFrame/N: N sequences that bump the same counter and wait nextFrame() in a
//    loop, run by SequenceScheduler::beginFrame + resumeDue only (the sequence phase of a frame;
//    nothing else of the frame). The park inside nextFrame() belongs to the resume, so it counts.
//  - BM_EngineFrameNextFrame/N: the same sequences through a whole Engine::frame of an empty
//    scene, to show what the rest of the frame adds.
//  - BM_TimersDue/N: N sequences alive, 10 of them due every frame (they wait one frame time of
//    game time in a loop), the rest waiting a billion seconds; the sequence phase only.
// Heap allocations are counted with a replaced operator new. After the run the ratios are
// printed from the medians.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sequence/Sequence.h"
#include "platform/sequence/SequenceScheduler.h"
#include "support/AllocationCounter.h"
#include "support/RatioReporter.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kDue = 10;
constexpr float kFarAway = 1e9f;  // seconds; never reached in a run

// The smallest coroutine that can be resumed again and again.
struct Bare {
    struct promise_type {
        Bare get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

Bare bareLoop(std::uint64_t* counter) {
    for (;;) {
        ++*counter;
        co_await std::suspend_always{};
    }
}

Sequence everyFrame(std::uint64_t* counter) {
    for (;;) {
        ++*counter;
        co_await nextFrame();
    }
}

Sequence everyTick(std::uint64_t* counter) {
    for (;;) {
        ++*counter;
        co_await waitSeconds(kDt);
    }
}

Sequence sleeper() {
    for (;;) co_await waitSeconds(kFarAway);
}

// An engine driven one sequence phase at a time.
struct Rig {
    Rig() : engine(config()) {}
    static Engine::Config config() {
        Engine::Config c;
        c.fixedDeltaTime = kDt;
        return c;
    }
    void start(Sequence s) { engine.sequences().start(HandleId{}, "s", std::move(s)); }
    // The clock and the sequence phase exactly as Engine::frame runs them.
    void sequencePhase() {
        Clock& c = engine.clock();
        c.advance(kDt);
        engine.sequences().beginFrame(c.frameCount, c.time, c.unscaledTime);
        engine.sequences().resumeDue();
    }
    Engine engine;
    std::uint64_t resumes = 0;
};

// Runs the loop, then checks each frame resumed exactly `perFrame` sequences.
template <class F>
void measure(benchmark::State& st, std::uint64_t& resumes, std::int64_t perFrame, F&& frame) {
    for (int i = 0; i < 100; ++i) frame();  // lists and heaps at their high-water mark
    resumes = 0;
    const AllocationCounter allocations;
    for (auto _ : st) frame();
    const double frames = double(st.iterations());
    if (resumes != std::uint64_t(st.iterations() * perFrame)) {
        st.SkipWithError("wrong number of resumes per frame");
        return;
    }
    st.counters["allocs/frame"] = double(allocations.count()) / frames;
    st.counters["resumes/frame"] = double(perFrame);
    st.SetItemsProcessed(st.iterations() * perFrame);
}

void BM_BareResume(benchmark::State& st) {
    std::uint64_t resumes = 0;
    std::vector<std::coroutine_handle<Bare::promise_type>> handles;
    for (std::int64_t i = 0; i < st.range(0); ++i) handles.push_back(bareLoop(&resumes).handle);
    measure(st, resumes, st.range(0), [&] {
        for (auto h : handles) h.resume();
    });
    for (auto h : handles) h.destroy();
}

void BM_SchedulerNextFrame(benchmark::State& st) {
    Rig rig;
    for (std::int64_t i = 0; i < st.range(0); ++i) rig.start(everyFrame(&rig.resumes));
    measure(st, rig.resumes, st.range(0), [&] { rig.sequencePhase(); });
}

void BM_EngineFrameNextFrame(benchmark::State& st) {
    Rig rig;
    for (std::int64_t i = 0; i < st.range(0); ++i) rig.start(everyFrame(&rig.resumes));
    measure(st, rig.resumes, st.range(0), [&] { rig.engine.frame(); });
}

void BM_TimersDue(benchmark::State& st) {
    Rig rig;
    // The due ones are spread over the slots rather than packed at one end.
    const std::int64_t alive = st.range(0), every = alive / kDue;
    for (std::int64_t i = 0; i < alive; ++i) {
        rig.start(i % every == 0 ? everyTick(&rig.resumes) : sleeper());
    }
    measure(st, rig.resumes, kDue, [&] { rig.sequencePhase(); });
}

// Medians of a few repetitions keep the ratios steadier on a busy machine.
// At 100 everything sits in L1/L2, so comparing with 10000 separates cache misses from work.
BENCHMARK(BM_BareResume)->Arg(100)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SchedulerNextFrame)->Arg(100)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrameNextFrame)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TimersDue)->Arg(100)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"100", "10000"}) {
        const double count = std::stod(n);
        const double bare = reporter.time(std::string("BM_BareResume/") + n) / count;
        const double sched = reporter.time(std::string("BM_SchedulerNextFrame/") + n) / count;
        const double frame = reporter.time(std::string("BM_EngineFrameNextFrame/") + n) / count;
        if (bare <= 0 || sched <= 0) continue;
        std::printf(
            "%s next-frame sequences: %.2f ns a resume in the sequence phase = %.2fx a bare "
            "coroutine resume of %.2f ns (goal <= 3)",
            n, sched, sched / bare, bare);
        if (frame > 0) std::printf("; through Engine::frame %.2f ns = %.2fx", frame, frame / bare);
        std::printf("\n");
    }
    const double few = reporter.time("BM_TimersDue/100");
    const double many = reporter.time("BM_TimersDue/10000");
    if (few > 0 && many > 0) {
        std::printf(
            "10 timers due: %.0f ns a phase among 10000 alive / %.0f ns among 100 = %.2fx (goal "
            "<= 2); %.1f ns a due resume among 10000\n",
            many, few, many / few, many / kDue);
    }
    benchmark::Shutdown();
    return 0;
}
