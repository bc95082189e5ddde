#pragma once
// A fresh engine with an 800 x 600 screen, an EventSystem and helpers to build UI and to feed
// the pointer within frames.
#include "support/EngineTest.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

#include <functional>

class UITest : public EngineTest {
protected:
    static constexpr std::int64_t kFinger = 77;  // a device id; Input reports it as finger 0

    void onEngineCreated(Engine& engine) override {
        engine.setScreenSize({800, 600});
        addSystems(engine);
        events = &engine.addSystem(std::make_unique<EventSystem>());
    }
    /// Systems that must come before the event system (a RenderSystem, in the drawing tests).
    virtual void addSystems(Engine&) {}

    Canvas* makeCanvas(int sortOrder = 0) {
        Canvas* c = Object::create("Canvas")->addComponent<Canvas>();
        c->setReferenceResolution({800, 600});
        c->setSortOrder(sortOrder);
        return c;
    }

    /// An image of `size` whose centre sits at `centre` of its parent's centre-anchored space.
    UIImage* makeImage(const char* name, Component* parent, Vec2 centre, Vec2 size) {
        UIRect* r = UIRect::create(name, &parent->object());
        r->setSizeDelta(size);
        r->setAnchoredPosition(centre);
        return r->object().addComponent<UIImage>();
    }

    /// Runs one frame whose input phase does `feed`.
    void frameWith(const std::function<void(Input&)>& feed) {
        engine().frame([&](Input& in) {
            feed(in);
            return true;
        });
    }
    void fingerDown(Vec2 p) {
        frameWith([&](Input& in) { in.fingerDown(kFinger, p); });
    }
    void fingerMove(Vec2 p) {
        frameWith([&](Input& in) { in.fingerMove(kFinger, p); });
    }
    void fingerUp(Vec2 p) {
        frameWith([&](Input& in) { in.fingerUp(kFinger, p); });
    }
    void tap(Vec2 p) {
        fingerDown(p);
        fingerUp(p);
    }

    EventSystem* events = nullptr;
};
