#pragma once
// The slot bookkeeping of the handle table, the sequence scheduler and the tween manager: which
// indices are taken, their generations and the free list. The owner keeps its payload in its own
// array under the same index.
//
// Index 0 is never handed out and generations are never 0, so a zeroed id is null. Retiring a
// slot moves its generation on, so every id naming it goes stale at once; its index returns to
// the free list when the owner frees it (at once with release(), or later when no list of the
// owner's holds the index any more). Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool isNull() const { return index == 0; }
    bool operator==(const SlotId&) const = default;
    std::uint64_t key() const { return (std::uint64_t(generation) << 32) | index; }
};

template <>
struct std::hash<SlotId> {
    std::size_t operator()(const SlotId& id) const noexcept {
        return std::hash<std::uint64_t>{}(id.key());
    }
};

class SlotPool {
public:
    /// A slot from the free list, or a new index (then size() grows by one).
    SlotId acquire() {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(generations_.size());
            generations_.push_back(1);
        }
        ++live_;
        return {index, generations_[index]};
    }
    /// True while the slot is taken and not retired since the id was handed out.
    bool live(std::uint32_t index, std::uint32_t generation) const {
        return index < generations_.size() && generations_[index] == generation;
    }
    template <class Id>
    bool live(const Id& id) const {
        return live(id.index, id.generation);
    }
    /// Ids of the slot go stale; the index stays taken until free(). False for a stale id.
    bool retire(std::uint32_t index, std::uint32_t generation) {
        if (!live(index, generation)) return false;
        if (++generations_[index] == 0) generations_[index] = 1;
        --live_;
        return true;
    }
    /// A retired index may be handed out again.
    void free(std::uint32_t index) { free_.push_back(index); }
    /// retire() and free() at once; false (and nothing done) for a stale id.
    template <class Id>
    bool release(const Id& id) {
        if (!retire(id.index, id.generation)) return false;
        free(id.index);
        return true;
    }

    std::uint32_t generation(std::uint32_t index) const { return generations_[index]; }
    /// One past the highest index handed out so far.
    std::uint32_t size() const { return static_cast<std::uint32_t>(generations_.size()); }
    /// Slots taken and not retired.
    std::size_t liveCount() const { return live_; }

private:
    // Slot 0's generation matches no id a caller can hold except by forging one.
    std::vector<std::uint32_t> generations_{0xffffffffu};
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};
