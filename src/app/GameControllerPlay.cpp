/*
 * Tints a button's sprite light grey while pressed and restores white on release; null is ignored.
 */
#include "app/GameControllerPlay.h"

#include "platform/render/SpriteRenderer.h"

void GameControllerPlay::pressedBtn(SpriteRenderer* btn) {
    if (btn) btn->setColor(Color::rgba8(205, 205, 205, 255));
}

void GameControllerPlay::releaseBtn(SpriteRenderer* btn) {
    if (btn) btn->setColor(Color::rgba8(255, 255, 255, 255));
}
