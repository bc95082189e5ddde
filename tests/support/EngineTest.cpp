/*
 * Creates a seeded engine for each test and runs it by whole frames, calling pollInput() in each.
 */
#include "support/EngineTest.h"

#include <cmath>

void EngineTest::SetUp() {
    Engine::Config config;
    config.fixedDeltaTime = kFrame;
    config.seed = 12345;
    engine_ = std::make_unique<Engine>(config);
    onEngineCreated(*engine_);
}

void EngineTest::TearDown() { engine_.reset(); }

void EngineTest::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->frame([this](Input& input) {
            pollInput(input);
            return true;
        });
    }
}

void EngineTest::advance(float seconds) {
    // The slack keeps rounding error from adding a frame: 0.5 s runs 30.
    step(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f)));
}
