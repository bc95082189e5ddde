#include "games/hub/HubPlaceholder.h"

#include "app/Game.h"
#include "app/GameControllerExample.h"
#include "input/TouchEvent.h"
#include "kit/SceneKit.h"

Object* buildHubPlaceholder(ScreenContext& context) {
    Object* screen = Object::create("Hub", &context.host);
    screen->addComponent<GameControllerExample>();
    kit::spriteObject("Background", screen, "art/hub/background", {0, 0, 0}, "Background");
    Ref<Game> game(&context.game);
    const float spacing = 2.6f;
    const float left = -spacing * 2.5f;
    for (int index = 2; index < static_cast<int>(context.screens.size()); ++index) {
        const ScreenEntry& entry = context.screens[index];
        const float x = left + spacing * float(index - 2);
        Object* icon = kit::spriteObject(std::string("Icon-") + entry.name, screen, entry.icon,
                                         {x, -0.5f, 0}, "UI");
        kit::fitBoxCollider(*icon);
        icon->addComponent<TouchEvent>()->onTouchClick.add([game, index] {
            if (game) game->selectGame(index);
        });
    }
    screen->setActive(false);
    return screen;
}
