/*
 * Builds, moves, copies and destroys the object tree and runs the components' awake, onEnable and
 * onDisable hooks. Objects are owned through unique_ptr lists, so a move takes one out with
 * detach() and puts it back with attachTo(), which also renews the scene pointers. These two run
 * no hooks; setActive(), setParent() and instantiate() call propagateActivation() when those are
 * due. Hooks may re-enter this code, which is why flags are set before a hook and state is read
 * again after it.
 */
#include "platform/core/Object.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/sequence/SequenceScheduler.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Set only while instantiate() copies components; thread_local keeps Ref copies on other threads
// out of the remapping.
thread_local const std::unordered_map<std::uint64_t, HandleId>* activeRemap = nullptr;
}

HandleId refdetail::remap(HandleId id) {
    if (!activeRemap || id.isNull()) return id;
    auto it = activeRemap->find(id.key());
    // A handle with no entry points outside the copied tree and is kept, so the copy shares that
    // target with the original.
    return it == activeRemap->end() ? id : it->second;
}

Object::Object(std::string name) : name_(std::move(name)), transform_(*this) {
    handle_ = HandleTable::create(this);
}

Object::~Object() {
    // Components first (they may look at their object), then children.
    while (!components_.empty()) components_.pop_back();
    while (!children_.empty()) children_.pop_back();
    // Released last, so Refs to this object still resolve while its components and children are
    // being destroyed.
    HandleTable::release(handle_);
}

Object* Object::create(std::string name, Object* parent) {
    std::unique_ptr<Object> o(new Object(std::move(name)));
    Object* raw = o.get();
    if (parent) {
        raw->attachTo(parent, parent->scene_, std::move(o));
    } else {
        raw->attachTo(nullptr, &Engine::current().targetScene(), std::move(o));
    }
    return raw;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

Scene* Object::scene() const { return scene_; }

int Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

// An empty path gives this object itself. Of siblings with equal names the first is taken, with no
// going back to try another. For "A/B" the first round finds A and leaves "B"; "A/" gives A.
Object* Object::findChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent both values are false, so only the flag changes and no hook runs.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (was != now) propagateActivation(now);
}

// Walks the subtree after its effective state has changed. On activation a component goes from
// Created to Awoken once, then gets onEnable if it is enabled; on deactivation it gets onDisable
// only if onEnable was called.
void Object::propagateActivation(bool nowActive) {
    Engine& engine = Engine::current();
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (nowActive) {
            if (c->state_ == Component::State::Created) {
                c->state_ = Component::State::Awoken;
                try {
                    c->awake();
                } catch (const std::exception& e) {
                    engine.logHookError(c, "awake", e.what());
                }
                // Going on would enable components of an object that is inactive by now.
                if (!activeInHierarchy()) return;  // awake switched us off again
            }
            if (c->enabled_ && !c->enabledCalled_) {
                // Set before the hook, so that an onEnable which deactivates the object is still
                // paired with an onDisable.
                c->enabledCalled_ = true;
                try {
                    c->onEnable();
                } catch (const std::exception& e) {
                    engine.logHookError(c, "onEnable", e.what());
                }
                if (c->state_ != Component::State::Started) engine.queueStart(c);
            }
        } else {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                try {
                    c->onDisable();
                } catch (const std::exception& e) {
                    engine.logHookError(c, "onDisable", e.what());
                }
            }
            // Outside the check above, so a component that is disabled also loses its sequences.
            c->stopAllSequences();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Object* ch = children_[i].get();
        // A child that is switched off itself was inactive before and stays so. The state is read
        // again because a hook may have flipped it during the walk.
        if (ch->activeSelf_ && activeInHierarchy() == nowActive) ch->propagateActivation(nowActive);
    }
}

// On an inactive object the component stays in Created, and propagateActivation() wakes it later.
// A null clone means instantiate() leaves the component out.
void Object::addComponentImpl(std::unique_ptr<Component> c, Component* (*clone)(const Component&)) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->clone_ = clone;
    raw->handle_ = HandleTable::create(raw);
    components_.push_back(std::move(c));
    if (!activeInHierarchy()) return;
    Engine& engine = Engine::current();
    // Set first, so that an activation started inside awake() does not call awake() again.
    raw->state_ = Component::State::Awoken;
    try {
        raw->awake();
    } catch (const std::exception& e) {
        engine.logHookError(raw, "awake", e.what());
    }
    if (raw->enabled_ && activeInHierarchy() && !raw->destroying_) {
        raw->enabledCalled_ = true;
        try {
            raw->onEnable();
        } catch (const std::exception& e) {
            engine.logHookError(raw, "onEnable", e.what());
        }
        engine.queueStart(raw);
    }
}

// The caller takes over ownership and must attach the object again, or it is deleted with the
// returned pointer. scene_ keeps its old value until attachTo().
std::unique_ptr<Object> Object::detach() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    std::unique_ptr<Object> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void Object::attachTo(Object* parent, Scene* scene, std::unique_ptr<Object> self, int index) {
    parent_ = parent;
    // The whole subtree needs the new scene, since new roots and children take theirs from scene_
    // later on.
    visit([&](Object& o) {
        o.scene_ = scene;
        return true;
    });
    auto& list = parent ? parent->children_ : scene->roots_;
    // With three siblings, index 3 inserts at the end, while -1 or 4 falls back to push_back.
    if (index < 0 || index > static_cast<int>(list.size())) {
        list.push_back(std::move(self));
    } else {
        list.insert(list.begin() + index, std::move(self));
    }
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so passing this object is refused too. A cycle would
    // leave the subtree owning itself, out of reach of its scene.
    for (Object* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::error("setParent: '{}' cannot become a child of its own descendant", name_);
            return;
        }
    }
    const bool was = activeInHierarchy();
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    auto self = detach();
    attachTo(newParent, targetScene, std::move(self));
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1.f);
        // Undoes the new parent's scale per axis: world scale 6 under a parent scale of -2 gives 6
        // / 2 * -1 = -3. The lower bound avoids dividing by zero.
        transform_.setLocalScale(scale / glm::max(glm::abs(ps), Vec3(1e-6f)) * glm::sign(ps));
    }
    const bool now = activeInHierarchy();
    if (was != now) propagateActivation(now);
}

void Object::collectHandles(std::vector<HandleId>& out) const {
    out.push_back(handle_);
    for (auto& c : components_) out.push_back(c->handle_);
    for (auto& ch : children_) ch->collectHandles(out);
}

std::unique_ptr<Object> Object::cloneTree(Object* newParent) const {
    // Structure and handles only; components are copied once every handle is mapped.
    std::unique_ptr<Object> copy(new Object(name_));
    copy->tag_ = tag_;
    copy->activeSelf_ = activeSelf_;
    copy->parent_ = newParent;
    copy->transform_.setLocalPosition(transform_.localPosition());
    copy->transform_.setLocalRotation(transform_.localRotation());
    copy->transform_.setLocalScale(transform_.localScale());
    for (auto& ch : children_) {
        if (ch->destroying_) continue;
        copy->children_.push_back(ch->cloneTree(copy.get()));
    }
    return copy;
}

namespace {
void mapTree(const Object& src, Object& dst, std::unordered_map<std::uint64_t, HandleId>& map,
             std::vector<std::pair<const Object*, Object*>>& pairs) {
    map[src.handleId().key()] = dst.handleId();
    pairs.emplace_back(&src, &dst);
    std::size_t j = 0;
    for (std::size_t i = 0; i < src.childCount(); ++i) {
        // Must skip the same children as cloneTree(), or the pairs shift. With children A, B and
        // C, and B being destroyed, C is paired with copy child 1.
        if (src.child(i)->isDestroying()) continue;
        mapTree(*src.child(i), *dst.child(j++), map, pairs);
    }
}
}  // namespace

Object* Object::instantiate(const Object& original, Object* parent) {
    std::unique_ptr<Object> copy = original.cloneTree(parent);
    std::unordered_map<std::uint64_t, HandleId> map;
    std::vector<std::pair<const Object*, Object*>> pairs;
    mapTree(original, *copy, map, pairs);
    // Reserve a handle for every copied component before any copy runs, so Refs between
    // components of the hierarchy remap whatever the order.
    std::vector<std::vector<HandleId>> reserved(pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        for (auto& c : pairs[k].first->components_) {
            if (c->destroying_ || !c->clone_) {
                // The null handle holds the place, so reserved[k][i] still belongs to
                // components_[i].
                reserved[k].push_back({});
                if (!c->clone_) {
                    Log::error("instantiate: {} on '{}' cannot be copied; the copy goes without it",
                               c->typeName(), pairs[k].first->name_);
                }
                continue;
            }
            HandleId id = HandleTable::create(nullptr);
            map[c->handle_.key()] = id;
            reserved[k].push_back(id);
        }
    }
    activeRemap = &map;
    try {
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            auto& comps = pairs[k].first->components_;
            for (std::size_t i = 0; i < comps.size(); ++i) {
                HandleId id = reserved[k][i];
                if (id.isNull()) continue;
                std::unique_ptr<Component> c(comps[i]->clone_(*comps[i]));
                c->object_ = pairs[k].second;
                c->clone_ = comps[i]->clone_;
                c->handle_ = id;
                HandleTable::bind(id, c.get());
                pairs[k].second->components_.push_back(std::move(c));
            }
        }
    } catch (...) {
        // The map is a local, so the pointer must be reset before the exception leaves.
        activeRemap = nullptr;
        throw;
    }
    // Cleared before the hooks run, so that Refs copied in awake() are left as they are.
    activeRemap = nullptr;

    Object* raw = copy.get();
    Scene* scene = parent ? parent->scene_ : &Engine::current().targetScene();
    raw->attachTo(parent, scene, std::move(copy));
    if (raw->activeInHierarchy()) {
        // Components start life as in a fresh activation: awake, onEnable, start next frame.
        raw->propagateActivation(true);
    }
    return raw;
}

Object* Object::instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                            Object* parent) {
    // Copy inactive and place it first, so awake already sees the placement.
    Object& src = const_cast<Object&>(original);
    const bool wasActive = src.activeSelf_;
    // The flag is written directly, since setActive() would run hooks on the original. cloneTree()
    // copies the false value, and both exits restore it.
    src.activeSelf_ = false;
    Object* raw = nullptr;
    try {
        raw = instantiate(original, parent);
    } catch (...) {
        src.activeSelf_ = wasActive;
        throw;
    }
    src.activeSelf_ = wasActive;
    raw->transform_.setPosition(position);
    raw->transform_.setRotation(rotation);
    raw->setActive(wasActive);
    return raw;
}

void Object::destroy(Object* object) {
    if (!object || object->destroying_) return;
    // Set at once, so a second call is ignored and the object is scheduled a single time.
    object->destroying_ = true;
    Engine::current().scheduleDestroy(object);
}

void Object::destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    Engine::current().scheduleDestroy(component);
}

// The whole tree moves, even when called on a child. No hooks are needed: the root has no parent
// before or after, so its active state stays.
void Object::dontDestroyOnLoad(Object* object) {
    if (!object) return;
    Object* root = object;
    while (root->parent_) root = root->parent_;
    Engine& engine = Engine::current();
    Scene* persistent = &engine.persistentScene();
    if (root->scene_ == persistent) return;
    auto self = root->detach();
    root->attachTo(nullptr, persistent, std::move(self));
}

Object* Object::find(std::string_view name) {
    Object* found = nullptr;
    Engine::current().visitObjects([&](Object& o) {
        // Returning false leaves out the subtree, so nothing below an inactive object is found.
        if (found || !o.activeSelf_) return false;
        if (o.name_ == name && !o.destroying_) found = &o;
        return !found;
    });
    return found;
}

Object* Object::findWithTag(std::string_view tag) {
    auto all = findObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> Object::findObjectsWithTag(std::string_view tag) {
    std::vector<Object*> out;
    Engine::current().visitObjects([&](Object& o) {
        if (!o.activeSelf_) return false;
        if (o.tag_ == tag && !o.destroying_) out.push_back(&o);
        return true;
    });
    return out;
}
