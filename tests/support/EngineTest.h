#pragma once
// A fresh engine per test with a fixed frame time (1/60 s) and a fixed seed.
// step(frames) runs whole frames; advance(seconds) runs as many frames as cover that time.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <memory>

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override;
    void TearDown() override;

    void step(int frames = 1);
    void advance(float seconds);
    Engine& engine() { return *engine_; }

    /// Builds the engine; subclasses may add systems in onEngineCreated().
    virtual void onEngineCreated(Engine&) {}
    /// Phase 1 of every frame step() runs: feed the frame's input here.
    virtual void pollInput(Input&) {}

    std::unique_ptr<Engine> engine_;
};
