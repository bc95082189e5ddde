#pragma once
// Component: behaviour attached to an Object. The engine calls the hooks below on the main
// thread, each exactly once where it says so:
//   awake      once, when the component first finds its object active in the hierarchy
//   onEnable   each time it becomes active and enabled
//   start      once, before its first update (in the next start phase: this frame's when made
//              by another start, else the next frame's)
//   update / lateUpdate / onGUI   every frame while active and enabled
//   onDisable  each time it stops being active and enabled (also before onDestroy)
//   onDestroy  once, at the deferred destroy (only if awake ran)
// An exception thrown from a hook is logged with the component and object and the frame goes on.
//
// Copies: instantiate() copies components with their copy constructors. The base copy takes only
// the enabled flag; Ref members are remapped into the copy automatically.
#include "platform/core/Object.h"
#include "platform/sequence/Sequence.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    /// Type name without namespace, as the scene dump shows it.
    virtual std::string typeName() const;
    /// Adds a few fields of the component's state to the scene dump (optional).
    virtual void describe(nlohmann::json& /*out*/) const {}

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroying() const;
    HandleId handleId() const { return handle_; }

    template <class T>
    T* getComponent() const {
        return object_->getComponent<T>();
    }

    // --- timed sequences ---------------------------------------------------------------
    /// Starts a sequence under a name; its first step runs inside this call. Starting the same
    /// name again runs a second copy. Returns the id of the copy.
    SequenceId startSequence(std::string name, Sequence sequence);
    /// Ends every running copy of that name (locals are released at once, or at the sequence's
    /// next suspension when it stops itself).
    void stopSequence(std::string_view name);
    void stopAllSequences();
    bool isSequenceRunning(std::string_view name) const;
    std::size_t runningSequenceCount() const;

private:
    friend class Object;
    friend class Engine;
    enum class State : std::uint8_t { Created, Awoken, Started, Destroyed };

    Object* object_ = nullptr;
    HandleId handle_;
    bool enabled_ = true;
    bool enabledCalled_ = false;  // onEnable ran and onDisable not yet
    bool destroying_ = false;
    State state_ = State::Created;
    Component* (*clone_)(const Component&) = nullptr;
};

// --- Object templates that need Component complete -----------------------------------------

template <class T, class... Args>
T* Object::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Component* (*clone)(const Component&) = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        clone = [](const Component& src) -> Component* {
            return new T(static_cast<const T&>(src));
        };
    }
    addComponentImpl(std::move(c), clone);
    return raw;
}

template <class T>
T* Object::getComponent() const {
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& ch : children_) {
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<Object*>(this)->visit([&](Object& o) {
        if (!includeInactive && !o.activeInHierarchy()) return false;
        for (T* t : o.getComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}
