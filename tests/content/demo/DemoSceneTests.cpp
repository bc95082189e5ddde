// The engine demo: a headless run of the executable with replayed taps, read back from its scene
// dump, and the same scene in-process where a test looks at the objects directly.
#include "content/demo/DemoScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunBramblecove.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Where the demo puts things (world units of its camera, 100 pixels per unit, 1280 x 720).
constexpr Vec2 kPresent{1.8f, -2.4f};
constexpr Vec2 kTreeTrunk{-4.2f, -2.8f};
constexpr Vec2 kSoundButton{4.76f, -3.12f};          // screen pixel (1116, 48)
constexpr float kCrateRestY = -1.6f + 0.32f + 0.4f;  // block centre + half block + half crate

const nlohmann::json& named(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump.at("objects")) {
        if (o.at("name") == name) return o;
    }
    throw std::runtime_error("no object " + name + " in the scene dump");
}

std::string tapLines(double at, Vec2 w) {
    std::ostringstream out;
    out << at << " 0 down w:" << w.x << ' ' << w.y << '\n'
        << at + 0.1 << " 0 up w:" << w.x << ' ' << w.y << '\n';
    return out.str();
}
}  // namespace

TEST(DemoRun, TapsTintThePickedSpriteOnlyAndTheCrateComesToRestOnTheBlock) {
    const fs::path dir = fs::temp_directory_path() / ("bc_demo_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The tree, then the present (the tree gets its colour back), then the button over the
    // world: a press on the user interface picks nothing, so the present stays tinted.
    std::ofstream(dir / "taps.txt")
        << tapLines(1.0, kTreeTrunk) << tapLines(2.0, kPresent) << tapLines(2.5, kSoundButton);
    const RunOutcome run = runBramblecove({"--demo", "--headless", "--seconds", "3", "--input",
                                           "taps.txt", "--dump-scene", "scene.json"},
                                          dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dump = nlohmann::json::parse(std::ifstream(dir / "scene.json"));
    fs::remove_all(dir);

    const auto color = [&](const char* name) {
        return named(dump, name).at("state").at("SpriteRenderer").at("color");
    };
    EXPECT_EQ(color("Tree"), nlohmann::json({1.0, 1.0, 1.0, 1.0}));
    EXPECT_NE(color("Present"), nlohmann::json({1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(color("Star"), nlohmann::json({1.0, 1.0, 1.0, 1.0}));

    const auto& crate = named(dump, "Crate");
    EXPECT_NEAR(crate.at("position")[0].get<float>(), 4.6f, 0.01f);
    EXPECT_NEAR(crate.at("position")[1].get<float>(), kCrateRestY, 0.03f);
    EXPECT_NEAR(crate.at("rotationZ").get<float>(), 0.f, 0.5f);
    const auto& v = crate.at("state").at("Rigidbody2D").at("velocity");
    EXPECT_NEAR(v[0].get<float>(), 0.f, 0.01f);
    EXPECT_NEAR(v[1].get<float>(), 0.f, 0.01f);

    EXPECT_EQ(named(dump, "Waver").at("state").at("SkeletonAnimation").at("animation"), "wave");
}

class DemoSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        DemoScene::registerScene(engine().scenes(), 9, BC_TEST_ASSETS);
        engine().scenes().loadScene(9);
        step();
    }
    template <class T>
    T& component(const char* object) {
        Object* o = Object::find(object);
        EXPECT_TRUE(o) << object;
        T* c = o ? o->getComponent<T>() : nullptr;
        if (!c) throw std::runtime_error(std::string(object) + " lacks the component");
        return *c;
    }
};

TEST_F(DemoSceneTest, TheButtonPlaysItsClick) {
    auto& sound = component<AudioSource>("Sound Button");
    step(10);
    EXPECT_FALSE(sound.isPlaying());
    tap(kSoundButton);
    EXPECT_TRUE(sound.isPlaying());
}

TEST_F(DemoSceneTest, AMousePressPicksAndAPressOnNothingRestores) {
    auto& present = component<SpriteRenderer>("Present");
    mouseDown(kPresent);
    step();
    EXPECT_NE(present.color(), Color::white());
    mouseUp(kPresent);
    step();
    mouseDown({0.f, 1.2f});  // open sky
    step();
    EXPECT_EQ(present.color(), Color::white());
}

TEST_F(DemoSceneTest, TheCrateIsDroppedAgain) {
    advance(4.9f);
    EXPECT_NEAR(Object::find("Crate")->transform().position().y, kCrateRestY, 0.03f);
    advance(0.2f);
    EXPECT_GT(Object::find("Crate")->transform().position().y, 2.5f);
}

class DemoFilesTest : public GameTest {};

// A browser page fetches the demo's files before it builds the demo: the list must hold every
// file the demo reads, the waving skeleton's parts and the font included.
TEST_F(DemoFilesTest, TheListedFilesAreAllTheDemoReads) {
    const fs::path assets = dataDir() / "fetched";
    for (const std::string& file : DemoScene::files()) {
        fs::create_directories((assets / file).parent_path());
        fs::copy_file(fs::path(BC_TEST_ASSETS) / file, assets / file);
    }
    std::vector<std::string> problems;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning) problems.push_back(line);
    });
    EXPECT_TRUE(useShippedFont(assets));
    DemoScene::registerScene(engine().scenes(), 9, assets);
    engine().scenes().loadScene(9);
    step();
    // Drawn once, so what loads when first drawn (the skeleton's images) loads too.
    engine().findSystem<RenderSystem>()->requestCapture(Rect(0, 0, 1280, 720));
    step();
    Log::setSink({});
    useShippedFont(BC_TEST_ASSETS);
    EXPECT_EQ(problems, std::vector<std::string>{});
}
