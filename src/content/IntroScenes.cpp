/*
 * Builds the two scenes that come before play and wires their controllers. In the splash,
 * buildSplashScene creates the title and the dots, gives the dots to Intro, starts the tweens in
 * animateSplash and hides the dots; a timer among those tweens later calls back into Intro. The
 * loading scene sets up a label, a fade and the ready test, then hands them to LoadIntro, which is
 * given the scene index to load.
 */
#include "content/IntroScenes.h"

#include "content/MainCamera.h"
#include "games/opening/OpeningScreen.h"
#include "kit/SceneKit.h"
#include "kit/UiKit.h"
#include "platform/core/Object.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIText.h"
#include "scenes/FadeTransition.h"
#include "scenes/Intro.h"
#include "scenes/LoadIntro.h"

#include <array>

namespace {
// Layout: the title where the opening screen shows it, the dots below it, inside the 21:9 band.
constexpr float kTitleIn = 0.8f;
constexpr float kDotsBelowTitle = 1.25f;
// The array's length decides how many dots are built, so adding an x here adds a dot.
constexpr std::array<float, 3> kDotsX{-1.2f, 0.f, 1.2f};
constexpr float kDotScale = 1.f;
constexpr float kDotPulse = 0.4f;
/// When the splash animation shows the dots (before Intro::ANIM_DURATION).
constexpr float kShowLoadingAt = 4.f;
const Color kNight = Color::rgba8(49, 77, 121);
const Color kPaper = Color::rgba8(250, 243, 226);
constexpr float kLoadingFontSize = 72.f;
const Vec2 kLoadingAt{0.f, -60.f};
const Vec2 kLoadingSize{600.f, 120.f};
constexpr float kNameFontSize = 96.f;
const Vec2 kNameAt{0.f, 120.f};
const Vec2 kNameSize{900.f, 140.f};

// The splash animation: the title grows in, the dots appear later and pulse one after another.
void animateSplash(Object& title, Object& dots, Ref<Intro> intro) {
    // The tween is given only its end value, 1, so the zero it grows from has to be set first.
    title.transform().setLocalScale(Vec3(0.f));
    tween::scale(title.transform(), 1.f, kTitleIn).ease(Ease::OutBack);
    // This tween is used as a timer: its setter ignores the value and only the completion matters.
    // The Ref is tested because the Intro may be gone by then.
    tween::to(0.f, 1.f, kShowLoadingAt, [](float) {}).target(&title).onComplete([intro] {
        if (intro) intro->showLoading();
    });
    // Dot i starts 0.15 * i seconds late, so at 0, 0.15 and 0.3, and swings between scale 1 and
    // 1.4 without end.
    for (std::size_t i = 0; i < dots.childCount(); ++i) {
        tween::scale(dots.child(i)->transform(), kDotScale * (1.f + kDotPulse), 0.4f)
            .delay(0.15f * float(i))
            .loops(-1, LoopType::Yoyo);
    }
}
}  // namespace

const std::vector<std::string>& splashFiles() {
    // A file added to buildSplashScene needs an entry here too, with its extension, which the kit
    // calls leave out.
    static const std::vector<std::string> files{
        "art/opening/background.png", "art/opening/sparkle.png", "fonts/DejaVuSans-Bold.ttf"};
    return files;
}

void buildSplashScene(Scene&) {
    buildMainCamera(kNight);
    Object* splash = Object::create("Splash");
    kit::background(splash, "art/opening/background");
    TextMesh* title = buildOpeningTitle(*splash);

    Object* dots = Object::create("LoadingDots", splash);
    // Derived from the title's own position, so the 1.25 unit gap holds if the title is moved.
    dots->transform().setLocalPosition(title->transform().localPosition() -
                                       Vec3(0.f, kDotsBelowTitle, 0.f));
    for (std::size_t i = 0; i < kDotsX.size(); ++i) {
        Object* dot = kit::spriteObject("Dot" + std::to_string(i), dots, "art/opening/sparkle",
                                        {kDotsX[i], 0.f, 0.f}, SortingLayers::UI);
        dot->transform().setLocalScale(Vec3(kDotScale));
    }

    auto* intro = splash->addComponent<Intro>();
    intro->loadingSprite = dots;
    animateSplash(title->object(), *dots, intro);
    dots->setActive(false);
}

void buildLoadingScene(Scene&, int playScene, std::function<bool()> ready) {
    buildMainCamera(kPaper);
    Canvas* canvas = kit::uiCanvas("LoadingCanvas", nullptr, 0);
    kit::uiText("Name", &canvas->object(), kNameAt, kNameSize, kNameFontSize, "Bramblecove")
        ->setColor(kTitleColour);
    UIText* text = kit::uiText("LoadingText", &canvas->object(), kLoadingAt, kLoadingSize,
                               kLoadingFontSize, "");
    // Zero alpha keeps the label invisible until its colour is changed.
    text->setColor(Color(0.f, 0.f, 0.f, 0.f));

    Object* fadeObject = Object::create("FadeTransition");
    auto* fade = fadeObject->addComponent<FadeTransition>();
    const Color32 black(0, 0, 0, 255);
    fade->fadeOutTexture = Texture::fromPixels(1, 1, std::span(&black, 1));

    auto* loader = Object::create("LoadIntro")->addComponent<LoadIntro>();
    loader->scene = playScene;
    // The parameter is this function's own copy, so it can be moved on; it may be an empty
    // function.
    loader->ready = std::move(ready);
    loader->LoadingText = text;
    loader->fade = fade;
}
