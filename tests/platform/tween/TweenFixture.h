#pragma once
// An engine with the tween manager, and a component with a colour for colour tweens.
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineTest.h"

#include <memory>

class TweenTest : public EngineTest {
protected:
    void onEngineCreated(Engine& e) override { e.addSystem(std::make_unique<TweenManager>()); }
    TweenManager& manager() { return *engine().findSystem<TweenManager>(); }
};

struct Tint : Component, HasColor {
    Color value = Color::white();
    Color color() const override { return value; }
    void setColor(const Color& c) override { value = c; }
};
