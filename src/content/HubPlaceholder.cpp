/*
 * Builds the hub screen with a background and a row of icons, one for each kScreens entry from
 * index 2 on; clicking an icon selects the game with that same index. The screen is returned
 * inactive.
 */
#include "content/HubPlaceholder.h"

#include "app/Game.h"
#include "app/GameControllerExample.h"
#include "content/PlayScene.h"
#include "content/SceneKit.h"
#include "input/TouchEvent.h"

Object* buildHubPlaceholder(ScreenContext& context) {
    Object* screen = Object::create("Hub", &context.host);
    screen->addComponent<GameControllerExample>();
    content::spriteObject("Background", screen, "art/hub/background", {0, 0, 0}, "Background");
    // The click handlers hold this Ref and test it before use, so a click without a game does
    // nothing.
    Ref<Game> game(&context.game);
    const float spacing = 2.6f;
    // Centres a row of six: index 2 sits at -6.5 and index 7 at 6.5. Another number of entries
    // needs another factor than 2.5 to stay centred.
    const float left = -spacing * 2.5f;
    for (int index = 2; index < static_cast<int>(kScreens.size()); ++index) {
        const ScreenEntry& entry = kScreens[index];
        const float x = left + spacing * float(index - 2);
        Object* icon = content::spriteObject(std::string("Icon-") + entry.name, screen, entry.icon,
                                             {x, -0.5f, 0}, "UI");
        content::fitBoxCollider(*icon);
        icon->addComponent<TouchEvent>()->onTouchClick.add([game, index] {
            if (game) game->selectGame(index);
        });
    }
    screen->setActive(false);
    return screen;
}
