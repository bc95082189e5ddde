#pragma once
// An ordered list of touch handlers (finger id, world position). Adding appends; removing takes
// out the last entry equal to the given one (same receiver, same operation). The list is
// replaced as a whole on every change, so a delivery under way keeps the list it started with.
// Handlers of destroyed components are skipped.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TouchHandlerList {
public:
    using Handler = std::function<void(int touchFingerId, Vec2 touchPosition)>;

    /// Identity of a handler: the receiver and the operation.
    struct Key {
        const void* receiver = nullptr;
        std::array<unsigned char, 16> operation{};
        bool operator==(const Key&) const = default;
    };

    template <class T>
    void add(T* receiver, void (T::*method)(int, Vec2)) {
        add(keyOf(receiver, method), bind(receiver, method));
    }
    template <class T>
    void remove(T* receiver, void (T::*method)(int, Vec2)) {
        remove(keyOf(receiver, method));
    }
    void add(Key key, Handler handler);
    void remove(const Key& key);

    /// Runs every handler of the list as it is now.
    void invoke(int touchFingerId, Vec2 touchPosition) const;
    std::size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }

    template <class T>
    static Key keyOf(T* receiver, void (T::*method)(int, Vec2)) {
        static_assert(sizeof(method) <= 16, "member function pointer too large");
        Key k;
        k.receiver = static_cast<const void*>(receiver);
        std::memcpy(k.operation.data(), &method, sizeof(method));
        return k;
    }

private:
    struct Entry {
        Key key;
        Handler handler;
    };

    template <class T>
    static Handler bind(T* receiver, void (T::*method)(int, Vec2)) {
        if constexpr (std::is_base_of_v<Component, T>) {
            Ref<T> ref(receiver);
            return [ref, method](int id, Vec2 p) {
                if (T* r = ref.get()) (r->*method)(id, p);
            };
        } else {
            return [receiver, method](int id, Vec2 p) { (receiver->*method)(id, p); };
        }
    }

    std::shared_ptr<const std::vector<Entry>> entries_;
};
