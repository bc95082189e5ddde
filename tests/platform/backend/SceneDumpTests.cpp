/*
 * Builds a small object tree, steps one frame so that a pending destroy is carried out, then
 * checks the JSON made from what is left. The dump is a flat list with parents ahead of their
 * children, and an entry carries its full path, its placement and the state of its components.
 */
#include "platform/backend/SceneDump.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using SceneDumpTest = EngineTest;

TEST_F(SceneDumpTest, FlatListOfLiveObjectsInTreeOrder) {
    Object* game = Object::create("Game");
    Object* hub = Object::create("Hub", game);
    Object* princess = Object::create("Princess", hub);
    princess->setTag("Player");
    princess->transform().setLocalPosition({1, 2, 3});
    princess->transform().setLocalEulerAngles({0, 0, 30});
    princess->transform().setLocalScale({2, 2, 1});
    princess->addComponent<SpriteRenderer>()->setSortingOrder(4);
    hub->transform().setLocalPosition({10, 0, 0});
    hub->setActive(false);
    Object* gone = Object::create("Gone");
    Object::destroy(gone);
    // Destruction is deferred, so it takes this frame for Gone to leave the tree.
    step();

    const nlohmann::json dump = SceneDump::toJson(engine());
    const auto& objects = dump.at("objects");
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]["path"], "Game");
    EXPECT_EQ(objects[1]["path"], "Game/Hub");
    const auto& p = objects[2];
    EXPECT_EQ(p["path"], "Game/Hub/Princess");
    EXPECT_EQ(p["name"], "Princess");
    EXPECT_EQ(p["tag"], "Player");
    EXPECT_EQ(p["active"], false);  // its parent is inactive
    EXPECT_EQ(p["activeSelf"], true);
    // Hub adds its x of 10 to the local 1, although it is inactive.
    EXPECT_NEAR(p["position"][0].get<float>(), 11.f, 1e-5f);  // world position
    EXPECT_NEAR(p["position"][2].get<float>(), 3.f, 1e-5f);
    EXPECT_NEAR(p["rotationZ"].get<float>(), 30.f, 1e-3f);
    EXPECT_NEAR(p["scale"][0].get<float>(), 2.f, 1e-5f);
    EXPECT_EQ(p["components"], nlohmann::json::array({"SpriteRenderer"}));
    EXPECT_EQ(p["state"]["SpriteRenderer"]["sortingOrder"], 4);
    // Game has no added components, and the key is then left out rather than written empty.
    EXPECT_FALSE(objects[0].contains("state"));
}
