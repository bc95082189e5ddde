/*
 * Builds the opening screen under the context's host and wires its play button. The touch events
 * reach the controller through callbacks: going down calls pressedBtn, ending or cancelling calls
 * releaseBtn, and a click selects game 1. The parents' corner is added last, and the screen is
 * returned inactive.
 */
#include "games/opening/OpeningScreen.h"

#include "app/Game.h"
#include "app/GameControllerPlay.h"
#include "games/opening/ParentsCorner.h"
#include "input/TouchEvent.h"
#include "kit/SceneKit.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// Layout.
const Vec3 kPlayButton{0.f, -1.5f, 0.f};
}  // namespace

Object* buildOpeningScreen(ScreenContext& context) {
    Object* screen = Object::create("Opening", &context.host);
    auto* controller = screen->addComponent<GameControllerPlay>();
    kit::background(screen, "art/opening/background");

    Object* play = kit::spriteObject("PlayButton", screen, "art/opening/play-button", kPlayButton,
                                     SortingLayers::UI);
    // The controller gives the press its tint; the kit adds the click.
    TouchEvent* touch = &kit::button(*play, false);
    // The callbacks run long after this function has returned, so they hold Refs and test them
    // before use.
    Ref<GameControllerPlay> ctl(controller);
    Ref<SpriteRenderer> renderer(play->getComponent<SpriteRenderer>());
    Ref<Game> game(&context.game);
    touch->onTouchBegan.add([ctl, renderer] {
        if (ctl) ctl->pressedBtn(renderer.get());
    });
    // One handler serves both end and cancel, so a cancelled finger also undoes the press.
    auto release = [ctl, renderer] {
        if (ctl) ctl->releaseBtn(renderer.get());
    };
    touch->onTouchEnded.add(release);
    touch->onTouchCanceled.add(release);
    touch->onTouchClick.add([game] {
        if (game) game->selectGame(1);
    });
    buildParentsCorner(*screen);
    screen->setActive(false);
    return screen;
}
