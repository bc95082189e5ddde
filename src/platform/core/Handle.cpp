#include "platform/core/Handle.h"

SlotPool HandleTable::slots_;
std::vector<void*> HandleTable::pointers_(1);

HandleId HandleTable::create(void* p) {
    const HandleId id = slots_.acquire();
    if (id.index == pointers_.size()) pointers_.push_back(nullptr);
    pointers_[id.index] = p;
    return id;
}

void HandleTable::bind(HandleId id, void* p) {
    if (slots_.live(id)) pointers_[id.index] = p;
}

void HandleTable::release(HandleId id) {
    if (slots_.release(id)) pointers_[id.index] = nullptr;
}
