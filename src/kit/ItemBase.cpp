/*
 * Stores an item's exit limits and end callback; a later call replaces the earlier value.
 */
#include "kit/ItemBase.h"

void ItemBase::setLimitY(float limitY) { this->limitY = limitY; }

void ItemBase::setLimitX(float limitX) { this->limitX = limitX; }

void ItemBase::setOnDestroy(ItemCallback onDestroy) { this->onDestroy = std::move(onDestroy); }
