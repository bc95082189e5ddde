#pragma once
// An engine with a PhysicsWorld and a RenderSystem (for sorting layers), plus object makers.
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineTest.h"

#include <string>

class PhysicsTest : public EngineTest {
protected:
    void onEngineCreated(Engine& e) override {
        render_ = &e.addSystem(std::make_unique<RenderSystem>());
        world_ = &e.addSystem(std::make_unique<PhysicsWorld>());
    }

    /// A unit box at (x, y, z).
    static BoxCollider2D* box(const std::string& name, Vec3 at, Vec2 size = {1, 1}) {
        Object* o = Object::create(name);
        o->transform().setPosition(at);
        auto* c = o->addComponent<BoxCollider2D>();
        c->setSize(size);
        return c;
    }
    /// Same, drawn by a sprite renderer in that layer and order.
    static BoxCollider2D* drawnBox(const std::string& name, Vec3 at, const std::string& layer,
                                   int order) {
        BoxCollider2D* c = box(name, at);
        auto* r = c->object().addComponent<SpriteRenderer>();
        r->setSortingLayerName(layer);
        r->setSortingOrder(order);
        return c;
    }
    static std::string hitName(Vec2 p) {
        RaycastHit2D hit = Physics2D::raycast(p, {0, 0});
        return hit ? hit.object->name() : "";
    }

    RenderSystem* render_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};
