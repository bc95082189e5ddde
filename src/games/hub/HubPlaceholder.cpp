/*
 * Builds a plain hub screen: a background, one tappable icon for each screen-table row from 2 on,
 * and an empty sprite for the saved picture. The icons are named with a shared prefix, and
 * hubIcons finds them again by that prefix among the hub's children, so no list has to be kept.
 * The screen is handed back inactive.
 */
#include "games/hub/HubPlaceholder.h"

#include "app/Game.h"
#include "app/GameControllerExample.h"
#include "input/TouchEvent.h"
#include "kit/SceneKit.h"
#include "platform/render/SpriteRenderer.h"

#include <string_view>

namespace {
// Layout: the mini-games' icons in one row, in screen-table order, with a finger's gap between
// neighbours (the icons are 2.6 wide).
constexpr float kIconSpacing = 2.9f;
constexpr float kIconY = -0.5f;
/// The saved picture hangs over the icons.
constexpr int kPictureOrder = 1;
constexpr std::string_view kIconPrefix = "Icon-";
}  // namespace

Object* buildHubPlaceholder(ScreenContext& context) {
    Object* screen = Object::create("Hub", &context.host);
    screen->addComponent<GameControllerExample>();
    kit::background(screen, "art/hub/background");
    Ref<Game> game(&context.game);
    const int first = 2;
    const int count = static_cast<int>(context.screens.size()) - first;
    // Centres the row on x = 0: six icons start at -2.9 * 5 / 2 = -7.25 and end at 7.25.
    const float left = -kIconSpacing * float(count - 1) / 2.f;
    for (int index = first; index < first + count; ++index) {
        const ScreenEntry& entry = context.screens[index];
        const float x = left + kIconSpacing * float(index - first);
        Object* icon = kit::spriteObject(std::string(kIconPrefix) + entry.name, screen, entry.icon,
                                         {x, kIconY, 0}, SortingLayers::UI);
        // The index is captured by value, since the loop moves on long before a tap.
        kit::button(*icon).onTouchClick.add([game, index] {
            if (game) game->selectGame(index);
        });
    }
    Object* picture = Object::create(kHubPictureSlot, screen);
    auto* slot = picture->addComponent<SpriteRenderer>();
    slot->setSortingLayerName(SortingLayers::UI);
    slot->setSortingOrder(kPictureOrder);
    screen->setActive(false);
    return screen;
}

std::vector<Object*> hubIcons(const Object& hub) {
    std::vector<Object*> icons;
    for (std::size_t k = 0; k < hub.childCount(); ++k) {
        Object* child = hub.child(k);
        if (child->name().starts_with(kIconPrefix)) icons.push_back(child);
    }
    return icons;
}
