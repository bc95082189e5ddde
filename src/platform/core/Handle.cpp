#include "platform/core/Handle.h"

#include <vector>

namespace {
struct Slot {
    void* pointer = nullptr;
    std::uint32_t generation = 1;
    bool used = false;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // index 0 is null
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

HandleId HandleTable::create(void* p) {
    Table& t = table();
    std::uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index];
    s.pointer = p;
    s.used = true;
    ++t.live;
    return {index, s.generation};
}

void HandleTable::bind(HandleId id, void* p) {
    Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.used && s.generation == id.generation) s.pointer = p;
}

void HandleTable::release(HandleId id) {
    Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (!s.used || s.generation != id.generation) return;
    s.used = false;
    s.pointer = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    t.freeList.push_back(id.index);
    --t.live;
}

void* HandleTable::resolve(HandleId id) {
    Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return (s.used && s.generation == id.generation) ? s.pointer : nullptr;
}

std::size_t HandleTable::liveCount() { return table().live; }
