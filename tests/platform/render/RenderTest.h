#pragma once
// A fresh engine with a RenderSystem on a small offscreen screen, a camera at the origin
// (orthographic size 2.4 on 64 x 48 pixels: 10 pixels per unit) and helpers that read the
// finished frame.
#include "platform/render/Camera.h"
#include "platform/render/Color32.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "support/EngineTest.h"

#include <memory>

class RenderTest : public EngineTest {
protected:
    static constexpr Vec2i kScreen{64, 48};

    void onEngineCreated(Engine& e) override {
        e.setScreenSize(kScreen);
        render_ = &e.addSystem(std::make_unique<RenderSystem>());
        render_->setDrawEveryFrame(false);
        Object* cam = Object::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        camera_ = cam->addComponent<Camera>();
        camera_->setOrthographicSize(2.4f);
        camera_->setBackgroundColor(Color::rgba8(0, 0, 255));
    }

    /// A sprite of one colour, w x h pixels at 10 pixels per unit, pivot at its centre.
    static std::shared_ptr<Sprite> solid(Color32 c, int w = 10, int h = 10,
                                         Vec2 pivot = Vec2(0.5f)) {
        auto t = Texture::create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->setPixel(x, y, c);
        return Sprite::create(t, pivot, 10.f);
    }

    SpriteRenderer* addSprite(std::shared_ptr<Sprite> s, Vec3 pos, int order = 0) {
        Object* o = Object::create("Sprite");
        o->transform().setPosition(pos);
        auto* r = o->addComponent<SpriteRenderer>(std::move(s));
        r->setSortingOrder(order);
        return r;
    }

    /// Runs one frame and returns the whole screen as it was drawn.
    std::shared_ptr<Texture> frame() {
        auto shot = render_->requestCapture(Rect(0, 0, float(kScreen.x), float(kScreen.y)));
        step();
        return shot->texture;
    }

    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
};

inline constexpr Color32 kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0},
    kWhite{255, 255, 255};
