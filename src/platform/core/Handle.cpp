#include "platform/core/Handle.h"

std::vector<HandleTable::Slot> HandleTable::slots_(1);
std::vector<std::uint32_t> HandleTable::free_;
std::size_t HandleTable::live_ = 0;

HandleId HandleTable::create(void* p) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.pointer = p;
    s.used = true;
    ++live_;
    return {index, s.generation};
}

void HandleTable::bind(HandleId id, void* p) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    if (s.used && s.generation == id.generation) s.pointer = p;
}

void HandleTable::release(HandleId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    if (!s.used || s.generation != id.generation) return;
    s.used = false;
    s.pointer = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
    --live_;
}

std::size_t HandleTable::liveCount() { return live_; }
