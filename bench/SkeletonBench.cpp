// One frame of a 30-bone skeleton without rendering: advance the state, reset to the setup pose,
// apply the track, compute world transforms parent-first.
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

std::string boneName(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "b%d", i);
    return buf;
}

// A root with five chains hanging from it (depth six), every bone keyed on rotate, translate and
// scale with five keys over one second.
std::shared_ptr<const SkeletonData> thirtyBones() {
    nlohmann::json bones = nlohmann::json::array();
    nlohmann::json timelines = nlohmann::json::object();
    auto keys = [](float amplitude, float base) {
        nlohmann::json k = nlohmann::json::array();
        for (int i = 0; i <= 4; ++i) {
            float t = i * 0.25f;
            float v = base + amplitude * (i % 2 == 0 ? 0.f : (i == 1 ? 1.f : -1.f));
            k.push_back({{"time", t}, {"x", v}, {"y", base}});
        }
        return k;
    };
    for (int i = 0; i < 30; ++i) {
        std::string name = boneName(i);
        nlohmann::json bone = {{"name", name}, {"x", 0.3}, {"y", 0.1}, {"rotation", 5}};
        if (i > 0) bone["parent"] = boneName(i < 6 ? 0 : i - 5);
        bones.push_back(bone);
        nlohmann::json rotate = nlohmann::json::array();
        for (int k = 0; k <= 4; ++k)
            rotate.push_back({{"time", k * 0.25}, {"value", (k % 2) * 20}});
        timelines[name] = {
            {"rotate", rotate}, {"translate", keys(0.1f, 0)}, {"scale", keys(0.1f, 1)}};
    }
    nlohmann::json doc = {{"bones", bones}, {"animations", {{"dance", {{"bones", timelines}}}}}};
    return SkeletonData::parse(doc.dump(), "bench");
}

void BM_SkeletonFrame30Bones(benchmark::State& st) {
    auto data = thirtyBones();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation(0, "dance", true);
    for (auto _ : st) {
        state.update(1.f / 60.f);
        skeleton.setToSetupPose();
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        benchmark::DoNotOptimize(skeleton.bone(29).worldPosition());
    }
    st.counters["bones"] = static_cast<double>(skeleton.boneCount());
}
BENCHMARK(BM_SkeletonFrame30Bones);

}  // namespace

BENCHMARK_MAIN();
