#pragma once
// Index + generation handles for engine objects (objects, components, sequences use their own).
// A zero index is null; a handle whose generation no longer matches its slot resolves to nothing.
// Main thread only.
#include "platform/base/SlotPool.h"

#include <string>
#include <typeinfo>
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

    /// Debug builds: remembers where a live handle's object sat, for dead(); the engine calls it
    /// as it destroys objects and components.
    static void noteLastPath(HandleId id, std::string path);
    /// A Ref of `type` was dereferenced while it resolves to nothing: logs the type and the
    /// object's last path (when known) and aborts.
    [[noreturn]] static void dead(const std::type_info& type, HandleId id);

private:
    // Inline so every Ref dereference is a bounds check, a compare and a load.
    static SlotPool slots_;
    static std::vector<void*> pointers_;  // same index as slots_
    struct LastPath {
        std::uint32_t generation = 0;
        std::string path;
    };
    static std::vector<LastPath> lastPaths_;  // same index; filled in debug builds only
};

inline void* HandleTable::resolve(HandleId id) {
    return slots_.live(id) ? pointers_[id.index] : nullptr;
}
