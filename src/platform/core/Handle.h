#pragma once
// Index + generation handles for engine objects (objects, components, sequences use their own).
// A zero index is null; a handle whose generation no longer matches its slot resolves to nothing.
// Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool isNull() const { return index == 0; }
    bool operator==(const HandleId&) const = default;
    std::uint64_t key() const { return (std::uint64_t(generation) << 32) | index; }
};

template <>
struct std::hash<HandleId> {
    std::size_t operator()(const HandleId& h) const noexcept {
        return std::hash<std::uint64_t>{}(h.key());
    }
};

class HandleTable {
public:
    /// A new handle for p (p may be null and bound later).
    static HandleId create(void* p);
    static void bind(HandleId id, void* p);
    /// The handle goes stale; its slot is reused with a new generation.
    static void release(HandleId id);
    static void* resolve(HandleId id);
    static std::size_t liveCount();

    struct Slot {
        void* pointer = nullptr;
        std::uint32_t generation = 1;
        bool used = false;
    };

private:
    // Index 0 is the null handle. Inline so every Ref dereference is a bounds check and a compare.
    static std::vector<Slot> slots_;
    static std::vector<std::uint32_t> free_;
    static std::size_t live_;
};

inline void* HandleTable::resolve(HandleId id) {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return (s.used && s.generation == id.generation) ? s.pointer : nullptr;
}
