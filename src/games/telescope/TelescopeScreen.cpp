#include "games/telescope/TelescopeScreen.h"

#include <iterator>
#include <string>
#include <vector>

#include "camera/ScaleWidthCamera.h"
#include "camera/ViewAnchor.h"
#include "fx/FollowPoints.h"
#include "fx/SenoidalAnimation.h"
#include "games/telescope/GameControllerTelescope.h"
#include "input/TouchHandler.h"
#include "kit/SceneKit.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/GradientRenderer.h"
#include "platform/render/RadialGradientRenderer.h"

namespace {

using Controller = GameControllerTelescope;

// Layout. The landscape is drawn 37 x 18.5 units about the screen's origin; the telescope may
// go as far as leaves the 13-unit-wide view inside it at 4:3 (9.75 tall) and wider. The sky
// behind it is the same size: a gradient from deep blue to a warm horizon, with the sun and a
// few early stars.
const Vec2 kSkySize{37.f, 18.5f};
const GradientRenderer::Stop kSkyStops[] = {{0.f, Color::rgba8(0x5f, 0xb8, 0xf5)},
                                            {0.6f, Color::rgba8(0xbf, 0xe8, 0xff)},
                                            {1.f, Color::rgba8(0xff, 0xf4, 0xd6)}};
constexpr int kSkyOrder = -2;
const Vec3 kSun{10.5f, 6.25f, 0.f};
struct Star {
    Vec3 at;
    float scale;
};
const Star kStars[] = {
    {{-12.5f, 6.75f, 0}, 1.f}, {{-5.5f, 7.65f, 0}, 0.75f}, {{2.5f, 7.05f, 0}, 0.75f}};
constexpr int kSunOrder = -1;
const Vec3 kLimit1{-11.5f, -4.f, 0.f};
const Vec3 kLimit2{11.5f, 4.f, 0.f};
/// Clouds drift left through the sky behind the hills and wrap at these x.
constexpr float kCloudWrap = 22.f;
const kit::CloudRow kCloudRows[2] = {
    {-0.25f, 0.6f, 1, {{-17.f, 6.5f, 0}, {-5.f, 7.4f, 0}, {6.f, 6.2f, 0}, {16.f, 7.f, 0}}},
    {-0.5f, 1.f, 2, {{-12.f, 5.2f, 0}, {0.5f, 4.6f, 0}, {11.f, 5.6f, 0}, {20.f, 4.4f, 0}}},
};
constexpr int kLandscapeOrder = 5;
/// The bird crosses from the left edge to the right one, then starts again.
const Vec3 kBirdPath[4] = {{-20.f, 2.5f, 0}, {-9.f, 4.5f, 0}, {3.f, 3.f, 0}, {20.f, 5.f, 0}};
constexpr float kBirdSpeed = 2.2f;
const Vec3 kBalloon{8.5f, 3.2f, 0.f};
/// The boat on the lake, drifting to and fro and rocking.
const Vec3 kBoat{0.2f, -2.3f, 0.f};
constexpr float kBoatScale = 0.8f;
/// The lens's dark rim: an elliptical gradient over a rectangle that covers the view at every
/// shape, clear in the middle.
const Vec2 kLensSize{14.f, 10.f};
constexpr float kLensRadius = 0.62f;
const ColorStop kLensStops[] = {{0.72f, Color::rgba8(0x1c, 0x14, 0x30, 0)},
                                {0.92f, Color::rgba8(0x1c, 0x14, 0x30, 140)},
                                {1.f, Color::rgba8(0x1c, 0x14, 0x30, 204)}};

void buildSky(Object* screen) {
    Object* sky = Object::create("Sky", screen);
    auto* gradient = sky->addComponent<GradientRenderer>();
    gradient->size = kSkySize;
    gradient->stops.assign(std::begin(kSkyStops), std::end(kSkyStops));
    gradient->setSortingLayerName(SortingLayers::Background);
    gradient->setSortingOrder(kSkyOrder);
    kit::spriteObject("Sun", sky, "art/telescope/sun", kSun, SortingLayers::Background, kSunOrder);
    for (const Star& star : kStars) {
        Object* o = kit::spriteObject("Star", sky, "art/telescope/star", star.at,
                                      SortingLayers::Background, kSunOrder);
        o->transform().setLocalScale({star.scale, star.scale, 1.f});
    }
}

void buildClouds(Object* screen) {
    for (const kit::CloudRow& row : kCloudRows)
        kit::cloudRow(screen, "art/telescope/cloud", row, kCloudWrap);
}

void buildLife(Object* screen) {
    Object* bird = kit::spriteObject("Bird", screen, "art/telescope/bird", kBirdPath[0],
                                     SortingLayers::Foreground);
    auto* flight = bird->addComponent<FollowPoints>();
    flight->typeTravel = FollowPoints::TypeTravel::Restart;
    flight->speed = kBirdSpeed;
    std::vector<Ref<Transform>> path;
    for (int i = 0; i < 4; ++i)
        path.push_back(kit::point("BirdPoint" + std::to_string(i), screen, kBirdPath[i]));
    flight->setPoints(std::move(path));

    Object* balloon = kit::spriteObject("Balloon", screen, "art/telescope/balloon", kBalloon,
                                        SortingLayers::Default);
    auto* bob = balloon->addComponent<SenoidalAnimation>();
    bob->sinInX = false;
    bob->sinInY = true;
    bob->velocityInY = 0.9f;
    bob->factorOfY = 0.35f;
    bob->sinInAngle = true;
    bob->rps = 0.6f;
    bob->rangeOfAngle = 8.f;

    Object* boat =
        kit::spriteObject("Boat", screen, "art/telescope/boat", kBoat, SortingLayers::Default);
    boat->transform().setLocalScale({kBoatScale, kBoatScale, 1.f});
    auto* rock = boat->addComponent<SenoidalAnimation>();
    rock->velocityInX = 0.25f;
    rock->factorOfX = 1.6f;
    rock->sinInAngle = true;
    rock->rps = 1.6f;
    rock->rangeOfAngle = 12.f;
}

}  // namespace

Object* buildTelescopeScreen(ScreenContext& context) {
    Object* screen = Object::create("Telescope", &context.host);
    auto* controller = screen->addComponent<Controller>();
    screen->addComponent<TouchHandler>();

    buildSky(screen);
    buildClouds(screen);
    Vec2 landscapeSize{0.f};
    // Each visit opens centred, zoomed in.
    const auto* fitter =
        Camera::main() ? Camera::main()->getComponent<ScaleWidthCamera>() : nullptr;
    const kit::FirstView opening{
        {0.f, 0.f}, float(Controller::kOpenWidth) / (fitter ? fitter->pixelsToUnits : 100.f)};
    Object* landscape =
        kit::tiles("Landscape", screen, "art/telescope/landscape", {0, 0, 0},
                   SortingLayers::Background, kLandscapeOrder, &landscapeSize, &opening);
    landscape->setTag("DragArea");
    landscape->addComponent<BoxCollider2D>()->setSize(landscapeSize);
    buildLife(screen);

    // The lens's dark rim stays on the view wherever the telescope turns.
    Object* lens = Object::create("Lens", screen);
    auto* rim = lens->addComponent<RadialGradientRenderer>();
    rim->size = kLensSize;
    rim->radius = kLensRadius;
    rim->stops.assign(std::begin(kLensStops), std::end(kLensStops));
    rim->setSortingLayerName(SortingLayers::UI);
    auto* onView = lens->addComponent<ViewAnchor>();
    onView->corner = {0.f, 0.f};
    onView->inset = {0.f, 0.f};

    controller->mainCamera = Camera::main();
    controller->limit1 = kit::point("Limit1", screen, kLimit1);
    controller->limit2 = kit::point("Limit2", screen, kLimit2);
    controller->telescope = Object::create("Telescope", screen)->ref();
    controller->pivot = Object::create("Pivot", screen)->ref();
    controller->exitBtn = context.makeExitButton(*screen);
    screen->setActive(false);
    return screen;
}
