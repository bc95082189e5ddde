// The scene flow: the splash's fixed length, the loaders' waits and their indicators, the
// logo screen's hand-over and the scene-change component with and without its fade.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "scenes/ChangeScene.h"
#include "scenes/FadeTransition.h"
#include "scenes/Intro.h"
#include "scenes/LoadIntro.h"
#include "scenes/LoadScreen.h"
#include "scenes/SceneLoader.h"
#include "support/GameTest.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
// Counts builds per scene index, so a test can tell a scene loaded once from one loaded twice or
// not at all.
class SceneFlowTest : public GameTest {
protected:
    /// Registers a scene by index and name that counts how often it was built.
    void addScene(int index, std::string name, std::function<void()> build = {}) {
        // Counted under the active scene's index, which the tests rely on being the new scene's
        // while its builder runs.
        engine().scenes().registerScene(index, std::move(name), [this, build](Scene&) {
            ++built_[engine().scenes().activeScene()->buildIndex()];
            if (build) build();
        });
    }
    // Steps once after asking for the load, so pointers that the builder fills in can be used when
    // this returns.
    void open(int index) {
        engine().scenes().loadScene(index);
        step();
    }
    int activeIndex() { return engine().scenes().activeScene()->buildIndex(); }
    // An index that was never built reads as 0, because the map's operator[] inserts a zero for
    // it.
    int built(int index) { return built_[index]; }

    std::map<int, int> built_;
};
}  // namespace

TEST_F(SceneFlowTest, TheSplashLastsItsDurationThenTheLoadingSceneReplacesIt) {
    Intro* intro = nullptr;
    addScene(0, "Splash", [&] {
        intro = Object::create("Intro")->addComponent<Intro>();
        Object* picture = Object::create("Loading");
        picture->setActive(false);
        intro->loadingSprite = picture;
    });
    addScene(1, "Loading");
    open(0);
    ASSERT_NE(intro, nullptr);
    // The animation shows the loading picture whenever it likes; the length does not change.
    advance(1.f);
    intro->showLoading();
    EXPECT_NE(Object::find("Loading"), nullptr);
    // One second has already gone, so this stops 0.05 s, or three frames, short of the duration.
    // The next 0.1 s crosses it; had showLoading() restarted the count, scene 0 would still be
    // active then.
    advance(Intro::ANIM_DURATION - 1.f - 0.05f);
    EXPECT_EQ(activeIndex(), 0);
    advance(0.1f);
    EXPECT_EQ(activeIndex(), 1);
}

// Runs both loaders through the same steps in one engine, registering indices 1 and 2 again for
// each case.
TEST_F(SceneFlowTest, TheLoadersWaitTheirTimeBeforeLoadingInTheBackground) {
    const struct {
        const char* name;
        float wait;
        std::function<void()> build;
    } cases[] = {
        {"LoadIntro", 4.f, [] { Object::create("L")->addComponent<LoadIntro>()->scene = 2; }},
        {"SceneLoader", 1.5f, [] { Object::create("L")->addComponent<SceneLoader>()->scene = 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's counts span both cases: without this, built(2) would be 2 in the second
        // one.
        built_.clear();
        addScene(1, c.name, c.build);
        addScene(2, std::string("Play after ") + c.name);
        engine().scenes().loadScene(c.name);
        step();
        // For LoadIntro this is 3.95 s, or 237 of its 240 frames of waiting, so a load that
        // switched early would show.
        advance(c.wait - 0.05f);
        EXPECT_EQ(activeIndex(), 1);
        // Started at the wait's end, switched a background load's frames later.
        advance(0.1f + SceneManager::kAsyncLoadFrames * kFrame);
        EXPECT_EQ(activeIndex(), 2);
        // Exactly one build: starting the background load and switching to it must not each build
        // the scene.
        EXPECT_EQ(built(2), 1);
    }
}

TEST_F(SceneFlowTest, TheLoadingTextTurnsBlackOnceAndCountsItsDotsOverAndOver) {
    auto* loader = Object::create("Loader")->addComponent<LoadIntro>();
    auto* text = Object::create("Text")->addComponent<UIText>();
    text->setColor(Color(0, 0, 0, 0));
    loader->LoadingText = text;
    loader->setEnabled(false);  // no load: the animation alone
    loader->startSequence("LoadingAnimation", loader->LoadingAnimation());
    // Taken before the first step: the expected list opens with "Loading", so the text must
    // already read that here.
    std::vector<std::string> shown{text->text()};
    for (int frame = 0; frame < 120; ++frame) {
        step();
        // Records changes rather than frames, so the list checks the order of the texts and not
        // how long each one stays.
        if (text->text() != shown.back()) shown.push_back(text->text());
    }
    const std::vector<std::string> expected{"Loading", "Loading.", "Loading..", "Loading...",
                                            "Loading", "Loading.", "Loading..", "Loading...",
                                            "Loading", "Loading.", "Loading.."};
    // Only the first eleven entries are compared; further changes within the 120 frames do not
    // matter.
    EXPECT_EQ(std::vector(shown.begin(), shown.begin() + 11), expected);
    EXPECT_EQ(text->color().a, 1.f);
    EXPECT_EQ(text->color().r, 0.f);
    // The turn to black does not come back.
    text->setColor(Color(1, 0, 0, 1));
    // The dots go on for another 90 frames. If the turn to black were part of their loop, red
    // would drop below 1.
    step(90);
    EXPECT_EQ(text->color().r, 1.f);
}

TEST_F(SceneFlowTest, TheLoadingPicturePulsesWhileTheLoaderRuns) {
    auto* picture = Object::create("Picture")->addComponent<SpriteRenderer>();
    picture->setColor(Color(0.2f, 0.4f, 0.6f, 1));
    Object::create("Loader")->addComponent<SceneLoader>()->loadingText = picture;
    // 150 frames are 2.5 s: a rise, a fall and the start of the next rise.
    for (int frame = 0; frame < 150; ++frame) {
        step();
        const double t = Time::time();
        // A triangle wave with a two-second period, written out for the three legs this run
        // reaches: t = 0.5 gives 0.5, 1.5 gives 0.5 and 2.25 gives 0.25.
        const double expected = t <= 1 ? t : t <= 2 ? 2 - t : t - 2;
        ASSERT_NEAR(picture->color().a, expected, 1e-4) << t;
    }
    // The pulse may write alpha alone; the picture's own colour has to survive it.
    EXPECT_FLOAT_EQ(picture->color().g, 0.4f);
}

TEST_F(SceneFlowTest, WithAFadeTheLoadedSceneWaitsForFullCoverAndIsUncovered) {
    // A Ref rather than a plain pointer, because the object is destroyed during the test and the
    // last check asks whether it has gone.
    Ref<Object> fadeObject;
    addScene(1, "Loading", [&] {
        auto* loader = Object::create("Loader")->addComponent<LoadIntro>();
        loader->scene = 2;
        auto* fade = Object::create("Fade")->addComponent<FadeTransition>();
        loader->fade = fade;
        fadeObject = &fade->object();
    });
    addScene(2, "Play");
    open(1);
    // Long enough for the same loader to have switched scenes without a fade, so still being on
    // scene 1 shows that the cover holds it back.
    advance(4.f + SceneManager::kAsyncLoadFrames * kFrame + 0.05f);
    EXPECT_EQ(activeIndex(), 1) << "the load waits for the cover";
    int frames = 0;
    // The limit of 120 frames makes a fade that never covers fail the checks below instead of
    // looping forever.
    for (; activeIndex() == 1 && frames < 120; ++frames) step();
    // The tolerance accepts 72 to 77 frames, which is 1.20 to 1.28 s.
    EXPECT_NEAR(frames * kFrame, 1.24f, 0.05f) << "the switch comes at full cover";
    // The fade was created in the scene just replaced, so it has to outlive that scene to uncover
    // the next.
    ASSERT_TRUE(fadeObject);
    EXPECT_EQ(fadeObject->getComponent<FadeTransition>()->alpha, 1.f);
    advance(1.3f);
    EXPECT_FALSE(fadeObject) << "the fade goes once it has uncovered the new scene";
}

TEST_F(SceneFlowTest, TheLogoScreenHandsOverThenRaisesOnHideInTheSameFrame) {
    addScene(3, "Next");
    Object* logo = Object::create("Logo");
    auto* image = logo->addComponent<UIImage>();
    image->setColor(Color(0.5f, 0.5f, 0.5f, 1));
    auto* child = Object::create("Child", logo)->addComponent<UIImage>();
    child->setColor(Color(1, 0, 0, 1));
    auto* change = logo->addComponent<ChangeScene>();
    change->sceneName = "Next";
    // Leaves the change to be started by the LoadScreen rather than by a click.
    change->runOnClick = false;
    int raisedBefore = 0;
    bool loadAskedAtHide = false;
    change->beforeChange.add([&] { ++raisedBefore; });
    auto* screen = logo->addComponent<LoadScreen>();
    // Records the order of the two events: this stays false if onHide is raised before
    // beforeChange.
    screen->onHide.add([&] { loadAskedAtHide = raisedBefore == 1; });
    step();
    screen->fade(0.25f);
    EXPECT_EQ(image->color(), Color(0.5f, 0.5f, 0.5f, 0.25f));
    EXPECT_EQ(child->color(), Color(1, 0, 0, 0.25f));
    // The logo's own image counts along with its child's.
    EXPECT_EQ(screen->imageChilds.size(), 2u);
    advance(0.5f);
    EXPECT_TRUE(loadAskedAtHide);
    EXPECT_EQ(built(3), 1);
}

TEST_F(SceneFlowTest, ASecondClickDuringTheFadeLoadsTheSceneOnce) {
    addScene(4, "Next");
    auto* templateFade = Object::create("FadeTemplate")->addComponent<FadeTransition>();
    auto* change = Object::create("Button")->addComponent<ChangeScene>();
    change->sceneName = "Next";
    change->hasFadeTransition = true;
    change->fade = templateFade;
    int before = 0;
    change->beforeChange.add([&] { ++before; });
    // The component needs a frame to set up its button and its own fade, which the checks below
    // read.
    step();
    ASSERT_TRUE(change->fade);
    EXPECT_NE(change->fade.get(), templateFade) << "the change uses a copy of its own";
    ASSERT_TRUE(change->button);
    change->button->onClick().invoke();
    // Half a second falls inside the fade, which takes over a second to cover the screen, so the
    // second click arrives while the first change is still pending.
    advance(0.5f);
    change->button->onClick().invoke();
    // Leaves time for the cover to finish and for a second load, had one been asked for, to show
    // in the counts.
    advance(2.f);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(built(4), 1);
}

TEST_F(SceneFlowTest, AChangeWithoutItsFadeSaysSoAndItsButtonDoesNothing) {
    addScene(4, "Next");
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    auto* change = Object::create("Button")->addComponent<ChangeScene>();
    change->sceneName = "Next";
    change->hasFadeTransition = true;
    step();
    change->button->onClick().invoke();
    // Several frames, so that a load wrongly started by the click would have time to build the
    // scene.
    step(3);
    // Removed before the assertions: a failing ASSERT returns early and would leave a sink that
    // refers to the destroyed vector.
    Log::setSink({});
    EXPECT_EQ(built(4), 0);
    // One line in all for the start and the click together.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Add FadeTransition obj, or unselect hasFadeTransition"),
              std::string::npos);
}

TEST_F(SceneFlowTest, AChangeWithoutAFadeLoadsOnClick) {
    addScene(4, "Next");
    auto* change = Object::create("Button")->addComponent<ChangeScene>();
    change->sceneName = "Next";
    step();
    change->button->onClick().invoke();
    // A single frame is enough, as there is neither a fade nor a background load to wait for.
    step();
    EXPECT_EQ(built(4), 1);
}
