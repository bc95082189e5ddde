// The game's scenes in their order: the splash shows its loading dots and hands over to the
// loading scene, which fades into the play scene; a screen asked for opens after the intro. The
// game's name, on the splash and on the opening screen, keeps to the sky beside the treehouse.
#include "support/GameTest.h"

#include "app/Game.h"
#include "content/GameScenes.h"
#include "content/PlayScene.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UIText.h"
#include "scenes/FadeTransition.h"

#include <ostream>
#include <string>
#include <vector>

namespace {
// Tells the scenes apart by build index, the same numbers the GameScenes constants hold.
class IntroScenesTest : public GameTest {
protected:
    int activeIndex() { return engine().scenes().activeScene()->buildIndex(); }
};
}  // namespace

TEST_F(IntroScenesTest, SplashThenLoadingThenAFadeIntoTheScreenAskedFor) {
    std::vector<std::string> problems;
    // Collects warnings and errors from all the scenes, so a problem logged on the way fails the
    // test at the end even if every scene change worked.
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning || level == LogLevel::Error) problems.push_back(line);
    });
    PlaySceneOptions play;
    // Screen 3 is the insects screen, which the last steps look for by name.
    play.screen = 3;
    GameScenes::registerScenes(engine().scenes(), play);
    engine().scenes().loadScene(GameScenes::kSplash);
    step();
    Object* dots = Object::find("Splash")->findChild("LoadingDots");
    ASSERT_NE(dots, nullptr);
    EXPECT_FALSE(dots->activeSelf());
    advance(4.5f);
    EXPECT_TRUE(dots->activeSelf()) << "the splash animation shows the loading dots";

    advance(1.5f);
    ASSERT_EQ(activeIndex(), GameScenes::kLoading);
    auto* text = Object::find("LoadingText")->getComponent<UIText>();
    advance(4.5f);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and lets whatever follows it vary.
    EXPECT_EQ(text->text().rfind("Loading", 0), 0u);

    // Stops on the very frame the play scene becomes active, while the fade is still fully opaque.
    // The cap of 300 frames turns a scene that never arrives into a failure instead of an endless
    // loop.
    for (int frames = 0; activeIndex() != GameScenes::kPlay && frames < 300; ++frames) step();
    ASSERT_EQ(activeIndex(), GameScenes::kPlay);
    Object* fade = Object::find("FadeTransition");
    ASSERT_NE(fade, nullptr) << "the fade came along to uncover the play scene";
    EXPECT_EQ(fade->getComponent<FadeTransition>()->alpha, 1.f);
    advance(1.5f);
    EXPECT_EQ(Object::find("FadeTransition"), nullptr);
    EXPECT_TRUE(Object::find("Game")->findChild("Insects")->activeSelf());
    Log::setSink({});
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

namespace {

struct Shape {
    const char* name;
    Vec2i size;
};
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

// In the opening art the tree (canopy, apples, house and its window) lies right of this share of
// its width, and the bunting's pole stands below its middle.
constexpr float kTreeFromLeft = 0.51f;

class TitleTest : public IntroScenesTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        IntroScenesTest::SetUp();
        engine().setScreenSize(GetParam().size);
    }
    /// The screen's title is wholly in the view, left of the tree and above the pole.
    void expectTitleInTheSky(const Object& screen) {
        const Object* title = screen.findChild("Title");
        const Object* background = screen.findChild("Background");
        ASSERT_TRUE(title && background) << screen.path();
        const Bounds name = title->getComponent<TextMesh>()->bounds();
        // The picture whole or in tiles.
        const auto pieces = background->getComponentsInChildren<SpriteRenderer>();
        ASSERT_FALSE(pieces.empty()) << screen.path();
        Bounds art = pieces.front()->bounds();
        for (const SpriteRenderer* piece : pieces) {
            art.encapsulate(piece->bounds().min());
            art.encapsulate(piece->bounds().max());
        }
        const Bounds view = Bounds::fromMinMax(Camera::main()->viewportToWorld({0, 0, 0}),
                                               Camera::main()->viewportToWorld({1, 1, 0}));
        EXPECT_GT(name.size().x, 1.f);
        EXPECT_TRUE(view.contains2D(Vec2(name.min())) && view.contains2D(Vec2(name.max())))
            << screen.path() << ": out of the view";
        EXPECT_LT(name.max().x, art.min().x + kTreeFromLeft * art.size().x)
            << screen.path() << ": over the tree";
        EXPECT_GT(name.min().y, art.center.y) << screen.path() << ": over the bunting";
    }
};

}  // namespace

TEST_P(TitleTest, OnTheSplash) {
    GameScenes::registerScenes(engine().scenes(), PlaySceneOptions{});
    engine().scenes().loadScene(GameScenes::kSplash);
    advance(1.f);  // grown in
    expectTitleInTheSky(*Object::find("Splash"));
}

TEST_P(TitleTest, OnTheOpeningScreen) {
    loadPlayScene();
    step();
    expectTitleInTheSky(*Object::find("Game")->findChild("Opening"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, TitleTest,
                         ::testing::Values(Shape{"4:3", {1024, 768}}, Shape{"16:9", {1920, 1080}},
                                           Shape{"21:9", {2520, 1080}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             return n.replace(n.find(':'), 1, "by");
                         });
