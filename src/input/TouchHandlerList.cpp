/*
 * Keeps the handlers in a shared vector that is never edited in place: add and remove change a
 * copy and swap it in.
 */
#include "input/TouchHandlerList.h"

void TouchHandlerList::add(Key key, Handler handler) {
    auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_)
                         : std::make_shared<std::vector<Entry>>();
    next->push_back({key, std::move(handler)});
    entries_ = std::move(next);
}

void TouchHandlerList::remove(const Key& key) {
    if (!entries_) return;
    // Searches from the back: with A, B, A, removing A leaves A, B.
    for (std::size_t i = entries_->size(); i-- > 0;) {
        if ((*entries_)[i].key == key) {
            auto next = std::make_shared<std::vector<Entry>>(*entries_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            entries_ = std::move(next);
            return;
        }
    }
}

void TouchHandlerList::invoke(int touchFingerId, Vec2 touchPosition) const {
    if (!entries_) return;
    const auto snapshot = entries_;  // keeps this delivery's list alive whatever handlers do
    // A handler removed during the delivery is still called in it.
    for (const Entry& e : *snapshot) e.handler(touchFingerId, touchPosition);
}
