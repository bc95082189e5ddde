#pragma once
// Index + generation handles for engine objects (objects, components, sequences use their own).
// A zero index is null; a handle whose generation no longer matches its slot resolves to nothing.
// Main thread only.
#include <cstdint>
#include <functional>

struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool isNull() const { return index == 0; }
    bool operator==(const HandleId&) const = default;
    std::uint64_t key() const { return (std::uint64_t(generation) << 32) | index; }
};

template <>
struct std::hash<HandleId> {
    std::size_t operator()(const HandleId& h) const noexcept { return std::hash<std::uint64_t>{}(h.key()); }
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
};
