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
    void open(Screen screen, int frames = 2) {
        game->selectGame(screen);
        step(frames);
        ASSERT_TRUE(isOpen(screen)) << kScreens[index(screen)].name;
    }
    bool isOpen(Screen screen) const { return host->child(index(screen))->activeSelf(); }
    Object& find(const std::string& path) {
        Object* o = host->findChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : *host;
    }
    static std::string exitOf(Screen screen) {
        const std::string name = kScreens[index(screen)].name;
        return name + "/ExitButton-" + name;
    }
    static std::string iconOf(Screen screen) {
        return std::string("Hub/Icon-") + kScreens[index(screen)].name;
    }
    static std::size_t index(Screen screen) { return std::size_t(screenIndex(screen)); }

    Object* host = nullptr;
    Game* game = nullptr;
};
