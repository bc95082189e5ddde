#pragma once
// Object: a named node of a scene with a Transform, ordered children and components.
// Ownership: a Scene owns its root objects, an object owns its children and components.
// Never keep an Object* across frames; keep a Ref<Object>. Destroy is deferred to the end of
// the frame's update phase; children go with their parent.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

class Component;
class Scene;

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A new active object under parent, or at the root of the scene being built/active.
    static Object* create(std::string name = "Object", Object* parent = nullptr);
    /// Deep copy of a hierarchy with its components; Refs that point inside it are remapped.
    static Object* instantiate(const Object& original, Object* parent = nullptr);
    static Object* instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                               Object* parent = nullptr);
    /// Deferred destroy (end of the update phase). Safe on null and on already-destroyed objects.
    static void destroy(Object* object);
    static void destroy(Component* component);
    /// Moves a root object to the engine's persistent root: it survives scene changes.
    static void dontDestroyOnLoad(Object* object);

    static Object* find(std::string_view name);  // active objects only, first in tree order
    static Object* findWithTag(std::string_view tag);
    static std::vector<Object*> findObjectsWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    /// True once destroy() was called (the object still exists until the end of the phase).
    bool isDestroying() const { return destroying_; }

    Object* parent() const { return parent_; }
    Scene* scene() const;
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    int siblingIndex() const;
    /// Direct child by name, or by a "A/B/C" path below this object.
    Object* findChild(std::string_view path) const;
    /// "Root/Child/Leaf" from the scene root.
    std::string path() const;
    void setParent(Object* newParent, bool worldPositionStays = true);

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    std::size_t componentCount() const { return components_.size(); }
    Component* component(std::size_t i) const {
        return i < components_.size() ? components_[i].get() : nullptr;
    }

    HandleId handleId() const { return handle_; }
    Ref<Object> ref() { return Ref<Object>(this); }

    /// Visits this object and its descendants in tree order (stops descending where f returns
    /// false).
    template <class F>
    void visit(F&& f) {
        if (!f(*this)) return;
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->visit(f);
    }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;
    explicit Object(std::string name);

    void addComponentImpl(std::unique_ptr<Component> c, Component* (*clone)(const Component&));
    void propagateActivation(bool nowActive);
    std::unique_ptr<Object> detach();
    void attachTo(Object* parent, Scene* scene, std::unique_ptr<Object> self, int index = -1);
    std::unique_ptr<Object> cloneTree(Object* newParent) const;
    void collectHandles(std::vector<HandleId>& out) const;

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    HandleId handle_;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Transform* Ref<T>::transformOf(Object* o) {
    return &o->transform();
}

template <class T>
HandleId Ref<T>::idOf(T* p) {
    if constexpr (std::is_same_v<T, Transform>) {
        return p->object().handleId();
    } else {
        return p->handleId();
    }
}
