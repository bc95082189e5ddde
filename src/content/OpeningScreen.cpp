/*
 * Builds two kinds of screen under the context's host, both returned inactive. On the opening
 * screen the play button's touch events go two ways: beginning and ending a touch is passed to the
 * screen's controller together with the button's renderer, while a click selects a game. The
 * placeholder shows a background and its name, and gets its exit button from the context.
 */
#include "content/OpeningScreen.h"

#include "app/Game.h"
#include "app/GameControllerExample.h"
#include "app/GameControllerPlay.h"
#include "content/SceneKit.h"
#include "input/TouchEvent.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

Object* buildOpeningScreen(ScreenContext& context) {
    Object* screen = Object::create("Opening", &context.host);
    auto* controller = screen->addComponent<GameControllerPlay>();
    content::spriteObject("Background", screen, "art/opening/background", {0, 0, 0}, "Background");

    Object* play =
        content::spriteObject("PlayButton", screen, "art/opening/play-button", {0, -1.5f, 0}, "UI");
    content::fitBoxCollider(*play);
    auto* touch = play->addComponent<TouchEvent>();
    // The handlers capture Refs, not raw pointers, so they can test that the controller or the
    // game is still there before calling it.
    Ref<GameControllerPlay> ctl(controller);
    Ref<SpriteRenderer> renderer(play->getComponent<SpriteRenderer>());
    Ref<Game> game(&context.game);
    touch->onTouchBegan.add([ctl, renderer] {
        if (ctl) ctl->pressedBtn(renderer.get());
    });
    auto release = [ctl, renderer] {
        if (ctl) ctl->releaseBtn(renderer.get());
    };
    // Cancelling needs the same handler as ending: a touch that is interrupted would otherwise
    // leave the button pressed.
    touch->onTouchEnded.add(release);
    touch->onTouchCanceled.add(release);
    touch->onTouchClick.add([game] {
        // Index 1 has no icon in the hub, whose row starts at index 2.
        if (game) game->selectGame(1);
    });
    screen->setActive(false);
    return screen;
}

// The name is used twice, for the object and for the visible label, so changing it changes what
// the player reads.
Object* buildPlaceholderScreen(ScreenContext& context, const char* name) {
    Object* screen = Object::create(name, &context.host);
    screen->addComponent<GameControllerExample>();
    content::spriteObject("Background", screen, "art/hub/background", {0, 0, 0}, "Background");
    Object* label = Object::create("Label", screen);
    auto* text = label->addComponent<TextMesh>();
    text->setText(name);
    text->setSortingLayerName("UI");
    context.makeExitButton(*screen);
    screen->setActive(false);
    return screen;
}
