#include "games/opening/OpeningScreen.h"

#include "app/Game.h"
#include "app/GameControllerPlay.h"
#include "games/opening/ParentsCorner.h"
#include "input/TouchEvent.h"
#include "kit/SceneKit.h"
#include "localisation/MultilanguageText.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace {
// Layout. The title sits in the sky between the sun and the tree's canopy, above the bunting's
// pole, inside the 21:9 band; the play button below the middle.
const Vec3 kTitle{-4.f, 2.f, 0.f};
constexpr int kTitleFontSize = 100;
// Layout.
const Vec3 kPlayButton{0.f, -1.5f, 0.f};
}  // namespace

TextMesh* buildOpeningTitle(Object& parent) {
    TextMesh* title = kit::textObject("Title", &parent, kTitle);
    title->setText("Bramblecove");
    title->setFontSize(kTitleFontSize);
    title->setAnchor(TextMesh::Anchor::MiddleCenter);
    title->setAlignment(Font::Align::Center);
    title->setColor(kTitleColour);
    return title;
}

Object* buildOpeningScreen(ScreenContext& context) {
    Object* screen = Object::create("Opening", &context.host);
    auto* controller = screen->addComponent<GameControllerPlay>();
    kit::tiledBackground(screen, "art/opening/background");
    buildOpeningTitle(*screen)->object().addComponent<MultilanguageText>()->nameID =
        "opening_title";

    Object* play = kit::spriteObject("PlayButton", screen, "art/opening/play-button", kPlayButton,
                                     SortingLayers::UI);
    // The controller gives the press its tint; the kit adds the click.
    TouchEvent* touch = &kit::button(*play, false);
    Ref<GameControllerPlay> ctl(controller);
    Ref<SpriteRenderer> renderer(play->getComponent<SpriteRenderer>());
    Ref<Game> game(&context.game);
    touch->onTouchBegan.add([ctl, renderer] {
        if (ctl) ctl->pressedBtn(renderer.get());
    });
    auto release = [ctl, renderer] {
        if (ctl) ctl->releaseBtn(renderer.get());
    };
    touch->onTouchEnded.add(release);
    touch->onTouchCanceled.add(release);
    touch->onTouchClick.add([game] {
        if (game) game->selectGame(Screen::Hub);
    });
    buildParentsCorner(*screen);
    screen->setActive(false);
    return screen;
}
