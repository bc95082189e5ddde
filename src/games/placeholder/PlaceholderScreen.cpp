#include "games/placeholder/PlaceholderScreen.h"

#include "app/GameControllerExample.h"
#include "kit/SceneKit.h"
#include "platform/core/Object.h"
#include "platform/render/TextMesh.h"

Object* buildPlaceholderScreen(ScreenContext& context, const char* name) {
    Object* screen = Object::create(name, &context.host);
    screen->addComponent<GameControllerExample>();
    kit::spriteObject("Background", screen, "art/hub/background", {0, 0, 0}, "Background");
    Object* label = Object::create("Label", screen);
    auto* text = label->addComponent<TextMesh>();
    text->setText(name);
    text->setSortingLayerName("UI");
    context.makeExitButton(*screen);
    screen->setActive(false);
    return screen;
}
