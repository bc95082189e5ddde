#pragma once
// The base of every item an ItemsGenerator releases. An item reports its own end (leaving the
// screen, bursting) through onDestroy exactly once; an item destroyed from outside does not.
#include <functional>

#include "platform/core/Component.h"

class ItemBase : public Component {
public:
    using ItemCallback = std::function<void()>;

    void setLimitY(float limitY);
    /// Stored for items that leave sideways; nothing reads it yet.
    void setLimitX(float limitX);
    void setOnDestroy(ItemCallback onDestroy);

protected:
    /// Called by the item when it ends. (Shadows the engine's onDestroy hook by name only: the
    /// hook is still called through Component.)
    ItemCallback onDestroy;
    float limitY = 0;
    float limitX = 0;
};
