#pragma once
// Ref<T>: a non-owning handle to an Object, a Component (or anything derived) or a Transform.
// It reads as empty once its target is destroyed, so it may be kept across frames; a raw pointer
// may not. Copying a Ref while Object::instantiate runs remaps it into the copied hierarchy.
#include "platform/core/Handle.h"

#include <type_traits>

class Object;
class Component;
class Transform;

namespace refdetail {
/// Remaps handles into a copy while instantiate() copies components; identity otherwise.
HandleId remap(HandleId id);
}  // namespace refdetail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? idOf(p) : HandleId{}) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& o)
        : id_(refdetail::remap(o.id())) {}
    Ref(const Ref& o) : id_(refdetail::remap(o.id_)) {}
    Ref& operator=(const Ref& o) {
        id_ = refdetail::remap(o.id_);
        return *this;
    }
    Ref& operator=(T* p) {
        id_ = p ? idOf(p) : HandleId{};
        return *this;
    }

    /// The target, or nullptr when it was destroyed or never set.
    T* get() const {
        void* p = HandleTable::resolve(id_);
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, Transform>) {
            return transformOf(static_cast<Object*>(p));
        } else if constexpr (std::is_base_of_v<Object, T> || std::is_same_v<T, Object>) {
            return static_cast<T*>(static_cast<Object*>(p));
        } else {
            return static_cast<T*>(static_cast<Component*>(p));
        }
    }
    /// Debug builds abort with the type and the object's last path when the target is gone.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    /// The same target as another type (dynamic check); empty when it is not one.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    HandleId id() const { return id_; }
    static Ref fromId(HandleId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    T* checked() const {
        T* p = get();
#ifndef NDEBUG
        if (!p) [[unlikely]]
            HandleTable::dead(typeid(T), id_);
#endif
        return p;
    }
    static HandleId idOf(T* p);
    static Transform* transformOf(Object* o);
    HandleId id_;
};
