#pragma once
// The play scene loaded at a screen size, with ways to open a screen and find its parts by the
// paths the builders gave them.
#include "support/GameTest.h"

#include "app/Game.h"
#include "content/PlayScene.h"
#include "platform/core/Object.h"

#include <string>

class PlaySceneTest : public GameTest {
protected:
    void load(Vec2i screen = {1280, 720}) {
        engine().setScreenSize(screen);
        loadPlayScene();
        host = Object::find("Game");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<Game>();
        ASSERT_NE(game, nullptr);
    }
    /// Selects the screen and lets `frames` frames run.
    void open(int row, int frames = 2) {
        game->selectGame(row);
        step(frames);
        ASSERT_TRUE(isOpen(row)) << row;
    }
    bool isOpen(int row) const { return host->child(std::size_t(row))->activeSelf(); }
    Object& find(const std::string& path) {
        Object* o = host->findChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : *host;
    }
    static std::string exitOf(int row) {
        return std::string(kScreens[row].name) + "/ExitButton-" + kScreens[row].name;
    }
    static std::string iconOf(int row) { return std::string("Hub/Icon-") + kScreens[row].name; }
    static int rows() { return static_cast<int>(kScreens.size()); }

    Object* host = nullptr;
    Game* game = nullptr;
};
