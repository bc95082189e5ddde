/*
 * Builds a stand-by screen with the hub's background, the given name as both object name and
 * centred label, and an exit button, and returns it inactive.
 */
#include "games/placeholder/PlaceholderScreen.h"

#include "app/GameControllerExample.h"
#include "kit/SceneKit.h"
#include "platform/core/Object.h"
#include "platform/render/TextMesh.h"

Object* buildPlaceholderScreen(ScreenContext& context, const char* name) {
    Object* screen = Object::create(name, &context.host);
    screen->addComponent<GameControllerExample>();
    kit::background(screen, "art/hub/background");
    kit::textObject("Label", screen, {0, 0, 0})->setText(name);
    context.makeExitButton(*screen);
    screen->setActive(false);
    return screen;
}
