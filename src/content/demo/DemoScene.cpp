/*
 * Builds a demo scene in code from sprites, tweens, a line, particles, a skeleton, physics bodies
 * and a small canvas. registerScene keeps the assets folder in a lambda; when the scene is built,
 * build creates the camera, places the content in world units, then adds the physics pair, the
 * pick colliders and the UI. Once built, the motion comes from endless tweens and from components
 * such as BodyDropper and BurstTimer. The paths in files() are relative to the same assets folder,
 * so a change to the art used in build has to be made in both places.
 */
#include "content/demo/DemoScene.h"

#include "content/demo/BodyDropper.h"
#include "content/demo/BurstTimer.h"
#include "content/demo/PointerFollower.h"
#include "content/demo/PointerPicker.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

#include <cmath>

namespace fs = std::filesystem;

namespace {
// Creates an object with a sprite renderer at a world position. The drawn size is pixels divided
// by pixelsPerUnit, so a larger value gives a smaller sprite. The renderer is returned, and
// callers reach the object through it.
SpriteRenderer* sprite(const char* name, const fs::path& file, Vec3 at, const char* layer,
                       int order, float pixelsPerUnit = 100.f) {
    Object* o = Object::create(name);
    o->transform().setPosition(at);
    auto* r = o->addComponent<SpriteRenderer>(Sprite::load(file.string(), pixelsPerUnit));
    r->setSortingLayerName(layer);
    r->setSortingOrder(order);
    return r;
}

/// A collider over the whole sprite. Pick-only ones are triggers, so falling bodies pass them.
BoxCollider2D* collider(SpriteRenderer* r, bool solid = false) {
    auto* box = r->object().addComponent<BoxCollider2D>();
    // Without a sprite there is nothing to measure, and the box keeps its default size.
    if (r->sprite()) box->setSize(r->sprite()->size());
    box->setIsTrigger(!solid);
    return box;
}

UIText* uiText(const char* name, Object* parent, std::string line, float fontSize) {
    auto* t = UIRect::create(name, parent)->object().addComponent<UIText>(std::move(line));
    t->setFontSize(fontSize);
    return t;
}

// A crate that falls onto a stone block, dropped again every few seconds.
void buildPhysics(const fs::path& art) {
    auto* block = sprite("Block", art / "block.png", {4.6f, -1.6f, 0}, "Default", 3);
    collider(block, true);  // on a static body of its own

    // Placed at the block's x and 4.4 units above its centre, so it falls straight onto it. At 160
    // pixels per unit, 160 pixels of art span 1 unit instead of 1.6.
    auto* crate = sprite("Crate", art / "crate.png", {4.6f, 2.8f, 0}, "Default", 4, 160.f);
    collider(crate, true);
    crate->object().addComponent<Rigidbody2D>();
    // The dropper returns the body to where the object stood at its start, so the position must
    // already be set, as sprite() has done.
    crate->object().addComponent<BodyDropper>()->interval = 5.f;
}

// A label naming the demo in the top left corner and a button that plays a click, bottom right.
void buildUI(const fs::path& assets) {
    Object* canvasObject = Object::create("Canvas");
    auto* canvas = canvasObject->addComponent<Canvas>();
    canvas->setReferenceResolution({1280, 720});
    // Halfway between matching the width and matching the height, so both count when the window's
    // shape differs from 1280 x 720.
    canvas->setMatchWidthOrHeight(0.5f);

    UIText* label = uiText("Demo Label", canvasObject, "Engine demo", 36);
    UIRect* labelRect = label->rect();
    // Anchor and pivot share the top left corner, so the position below is the gap from that
    // corner: 24 units in and 18 down. The button does the same from the bottom right, which is
    // why its x is negative.
    labelRect->setAnchors({0, 1}, {0, 1});
    labelRect->setPivot({0, 1});
    labelRect->setSizeDelta({420, 56});
    labelRect->setAnchoredPosition({24, -18});
    label->setColor(Color::rgba8(40, 60, 110));
    label->setAlignment(UIText::HorizontalAlign::Left, UIText::VerticalAlign::Top);

    UIRect* buttonRect = UIRect::create("Sound Button", canvasObject);
    buttonRect->setAnchors({1, 0}, {1, 0});
    buttonRect->setPivot({1, 0});
    buttonRect->setSizeDelta({280, 88});
    buttonRect->setAnchoredPosition({-24, 24});
    Object& buttonObject = buttonRect->object();
    buttonObject.addComponent<UIImage>(
        Sprite::load((assets / "art" / "demo" / "button.png").string()));
    auto* sound =
        buttonObject.addComponent<AudioSource>(AudioClip::load(assets / "audio" / "button.wav"));
    // Otherwise the click would sound as soon as the scene starts.
    sound->setPlayOnAwake(false);
    // The callback holds a Ref and tests it, so a click after the source is destroyed does
    // nothing.
    buttonObject.addComponent<UIButton>()->onClick().add([sound = Ref<AudioSource>(sound)] {
        if (sound) sound->play();
    });

    UIText* caption = uiText("Caption", &buttonObject, "Play a sound", 30);
    // The anchors span the whole button and the size delta is zero, so the caption follows the
    // button's size; the offset below only lifts it by 4 units.
    caption->rect()->setAnchors({0, 0}, {1, 1});
    caption->rect()->setSizeDelta({0, 0});
    caption->rect()->setAnchoredPosition({0, 4});
    caption->setAlignment(UIText::HorizontalAlign::Center, UIText::VerticalAlign::Middle);
    // The caption covers the button, so it has to let clicks pass to it.
    caption->setRaycastTarget(false);
}
}  // namespace

const std::vector<std::string>& DemoScene::files() {
    // The lambda runs once, on the first call; later calls return the same vector, so the
    // reference stays valid until the program ends.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out{"skeletons/demo/demo.json", "audio/button.wav",
                                     "fonts/DejaVuSans-Bold.ttf"};
        // Each name becomes a path such as art/demo/star.png, so it must match the file name
        // without its extension.
        for (const char* art : {"background", "block", "butterfly", "button", "cloud", "crate",
                                "present", "star", "tree"})
            out.push_back(std::string("art/demo/") + art + ".png");
        // The waving skeleton's parts, named by its file.
        for (const char* part : {"arm", "head", "torso"})
            out.push_back(std::string("art/skeletons/demo/") + part + ".png");
        return out;
    }();
    return list;
}

void DemoScene::registerScene(SceneManager& scenes, int buildIndex, const fs::path& assets) {
    // The path is captured by copy, because the scene may be built after the caller's path is
    // gone.
    scenes.registerScene(buildIndex, "Demo", [assets](Scene&) { build(assets); });
}

void DemoScene::build(const fs::path& assets) {
    const fs::path art = assets / "art" / "demo";

    Object* camObject = Object::create("Main Camera");
    camObject->setTag("MainCamera");
    // The sprites lie at z 0, so the camera stands back from them to have them in front of it.
    camObject->transform().setPosition({0, 0, -10});
    auto* cam = camObject->addComponent<Camera>();
    // The orthographic size is half the view's height: 2 * 3.6 = 7.2 units, which is 720 pixels at
    // 100 per unit.
    cam->setOrthographicSize(3.6f);  // 720 pixels of art at 100 pixels per unit
    cam->setBackgroundColor(Color::rgba8(126, 200, 242));

    // Background layer: the sky and hills; Default layer: the scene; Foreground: clouds in front.
    // Drawn at half resolution: a soft backdrop needs no more, and it keeps start-up memory low.
    sprite("Background", art / "background.png", {0, 0, 0}, "Background", 0, 50.f);
    auto* tree = sprite("Tree", art / "tree.png", {-4.2f, -1.2f, 0}, "Default", 0);
    auto* cloud = sprite("Cloud", art / "cloud.png", {-3.6f, 0.4f, 0}, "Foreground", 0);
    auto* cloud2 = sprite("Cloud (2)", art / "cloud.png", {3.4f, 2.4f, 0}, "Foreground", 0);

    // A star gliding back and forth and a present that shakes now and then.
    auto* star = sprite("Star", art / "star.png", {-1.5f, 2.2f, 0}, "Default", 2);
    // Runs from x -1.5 to 1.5 in 2 seconds and back again, without end.
    tween::moveX(star->transform(), 1.5f, 2.f).ease(Ease::InOutSine).loops(-1, LoopType::Yoyo);
    // A full turn ends at the angle it began with, so the rotate mode is needed to make the star
    // go all the way round. Linear easing keeps the speed even where one turn meets the next.
    tween::rotate(star->transform(), {0, 0, 360}, 4.f, RotateMode::FastBeyond360)
        .ease(Ease::Linear)
        .loops(-1, LoopType::Incremental);
    auto* present = sprite("Present", art / "present.png", {1.8f, -2.2f, 0}, "Default", 2);
    // Only z is non-zero, so the present tilts within the picture plane and is not turned edge-on.
    tween::shakeRotation(present->transform(), 0.8f, Vec3(0, 0, 25), 12)
        .delay(1.f)
        .loops(-1, LoopType::Restart);

    // A rainbow-coloured path with round joins and caps.
    Object* pathObject = Object::create("Path");
    auto* path = pathObject->addComponent<LineRenderer>();
    std::vector<Vec3> points;
    // Nine points 0.75 apart run from x -2.5 to 3.5, and the sine keeps y within 0.35 of -0.6.
    for (int i = 0; i <= 8; ++i) {
        const float x = -2.5f + 0.75f * float(i);
        points.push_back({x, -0.6f + 0.35f * std::sin(float(i) * 1.3f), 0});
    }
    path->setPositions(points);
    path->setStartWidth(0.28f);
    path->setEndWidth(0.12f);
    path->setStartColor(Color::rgba8(255, 120, 80));
    path->setEndColor(Color::rgba8(90, 120, 255));
    path->setNumCornerVertices(6);
    path->setNumCapVertices(8);
    path->setSortingOrder(1);

    // Fireworks on a timer.
    Object* fireworks = Object::create("Fireworks");
    auto* ps = fireworks->addComponent<ParticleSystem>();
    auto& s = ps->settings();
    // The system neither starts by itself nor repeats, because BurstTimer decides when each burst
    // plays.
    s.playOnAwake = false;
    s.looping = false;
    s.duration = 0.2f;
    // With no steady rate, particles come only from the burst of 40 to 60 at time 0.
    s.rateOverTime = 0;
    s.bursts = {{0.f, 40, 60}};
    s.startLifetime = {0.8f, 1.4f};
    s.startSpeed = {1.5f, 3.5f};
    s.startSize = {0.15f, 0.3f};
    s.startColor = Color::rgba8(255, 96, 176);
    s.spread = 360;
    s.gravityModifier = 0.3f;
    s.sizeEnd = 0.3f;
    s.colorEnd = Color(1.f, 1.f, 0.5f, 0.f);  // pink to orange, fading out
    ps->setSortingLayerName("Foreground");
    ps->setSortingOrder(5);
    auto* timer = fireworks->addComponent<BurstTimer>();
    // Centre and half size give bursts between x -2.5 and 4.5 and between y 0 and 2.4.
    timer->areaCentre = {1.f, 1.2f};
    timer->areaHalfSize = {3.5f, 1.2f};

    Object* title = Object::create("Title");
    title->transform().setPosition({0, 3.0f, 0});
    auto* text = title->addComponent<TextMesh>();
    text->setText("Bramblecove");
    text->setFontSize(56);
    text->setColor(Color::rgba8(70, 40, 110));
    text->setSortingLayerName("Foreground");
    text->setSortingOrder(10);

    // The butterfly has no collider: it sits under the pointer and would take every pick.
    auto* butterfly = sprite("Butterfly", art / "butterfly.png", {0, 0, 0}, "Foreground", 20);
    butterfly->object().addComponent<PointerFollower>();

    Object* skeletonObject = Object::create("Waver");
    skeletonObject->transform().setPosition({-1.6f, -3.5f, 0});
    skeletonObject->transform().setLocalScale({0.9f, 0.9f, 1.f});
    auto* waver = skeletonObject->addComponent<SkeletonAnimation>(
        (assets / "skeletons" / "demo" / "demo.json").string(), "wave", true);
    waver->setSortingOrder(3);

    buildPhysics(art);
    // These get trigger boxes, since solid is left at false. The crate and the block are not
    // listed because buildPhysics has already given them solid ones.
    for (SpriteRenderer* r : {tree, cloud, cloud2, star, present}) collider(r);
    Object::create("Picker")->addComponent<PointerPicker>();

    buildUI(assets);
}
