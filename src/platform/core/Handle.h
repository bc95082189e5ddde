#pragma once
// Index + generation handles for engine objects (objects, components, sequences use their own).
// A zero index is null; a handle whose generation no longer matches its slot resolves to nothing.
// Main thread only.
#include "platform/base/SlotPool.h"

#include <vector>

using HandleId = SlotId;

class HandleTable {
public:
    /// A new handle for p (p may be null and bound later).
    static HandleId create(void* p);
    static void bind(HandleId id, void* p);
    /// The handle goes stale; its slot is reused with a new generation.
    static void release(HandleId id);
    static void* resolve(HandleId id);
    static std::size_t liveCount() { return slots_.liveCount(); }

private:
    // Inline so every Ref dereference is a bounds check, a compare and a load.
    static SlotPool slots_;
    static std::vector<void*> pointers_;  // same index as slots_
};

inline void* HandleTable::resolve(HandleId id) {
    return slots_.live(id) ? pointers_[id.index] : nullptr;
}
