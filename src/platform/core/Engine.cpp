/*
 * Runs the game loop and owns the order in which things live and die. Starts, destroys and scene
 * loads asked for by a hook are parked, the first two as handles in queues, and carried out at set
 * points of the frame, so an update pass never walks freed components. Queued handles are resolved
 * just before use, and those gone stale by then are skipped. Component hooks called here go
 * through callHook, which turns an exception into a log line so that one bad component can't stop
 * the frame.
 */
#include "platform/core/Engine.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/sequence/SequenceScheduler.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {
Engine* currentEngine = nullptr;

// The steady clock's epoch is arbitrary, so only differences between two calls mean anything;
// changes to the wall clock don't affect them.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(Config config)
    : config_(config),
      sequences_(std::make_unique<SequenceScheduler>()),
      random_(config.seed),
      screenSize_(config.screenSize),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // Throwing here skips ~Engine, so the engine already running stays current.
    if (currentEngine) throw std::logic_error("only one Engine may exist at a time");
    currentEngine = this;
    Input::setActive(&input_);
    clock_.fixedDeltaTime = config.fixedStep;
    scenes_.active_ = std::make_unique<Scene>("Untitled", -1);
    // The owner arrives as a handle because the component may be gone by now; the message then
    // leaves out its type and path.
    sequences_->onError = [](HandleId owner, const std::string& name, const std::string& what) {
        auto* c = static_cast<Component*>(HandleTable::resolve(owner));
        if (c) {
            Log::error("{} on '{}' threw in sequence '{}': {}", c->typeName(), c->object().path(),
                       name, what);
        } else {
            Log::error("sequence '{}' threw: {}", name, what);
        }
    };
}

Engine::~Engine() {
    // Objects go first, with their hooks, while systems and the scheduler still exist.
    auto destroyScene = [&](Scene& scene) {
        // Hooks may add or remove roots, so the count is read again each time, and destroys they
        // ask for are flushed before the next root is picked.
        while (scene.rootCount() > 0) {
            destroyObjectNow(scene.root(scene.rootCount() - 1));
            flushDestroys();
        }
    };
    destroyScene(*scenes_.active_);
    destroyScene(*persistent_);
    flushDestroys();
    while (!systems_.empty()) systems_.pop_back();
    // Systems were popped last added first, so one can still rely on those added before it.
    // currentEngine is cleared at the very end, which keeps Engine::current() usable in all these
    // destructors.
    sequences_.reset();
    Input::setActive(nullptr);
    currentEngine = nullptr;
}

Engine& Engine::current() {
    if (!currentEngine) throw std::logic_error("no Engine is running");
    return *currentEngine;
}

Engine* Engine::find() { return currentEngine; }

Scene& Engine::targetScene() { return building_ ? *building_ : *scenes_.active_; }

void Engine::visitObjects(const std::function<bool(Object&)>& f) {
    for (Scene* scene : {persistent_.get(), scenes_.active_.get()}) {
        // Indexing with a fresh size() lets f append roots; they are visited in the same pass.
        for (std::size_t i = 0; i < scene->roots_.size(); ++i) scene->roots_[i]->visit(f);
    }
}

void Engine::forEachSystem(const std::function<void(EngineSystem&)>& f) {
    for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].system);
}

// Systems hear only the change between no cause and some cause. Background (1) then FocusLost (4)
// gives 5 and one onPause(true); ending Background leaves 4, still paused and silent; ending
// FocusLost gives 0 and sends onPause(false).
void Engine::setPaused(PauseCause cause, bool on) {
    const bool was = paused();
    const auto bit = std::uint8_t(cause);
    pauseCauses_ = on ? std::uint8_t(pauseCauses_ | bit) : std::uint8_t(pauseCauses_ & ~bit);
    const bool now = paused();
    if (now != was) forEachSystem([&](EngineSystem& s) { s.onPause(now); });
}

void Engine::scheduleDestroy(Object* o) { destroyObjects_.push_back(o->handleId()); }
void Engine::scheduleDestroy(Component* c) { destroyComponents_.push_back(c->handleId()); }
void Engine::queueStart(Component* c) { startQueue_.push_back(c->handleId()); }

void Engine::logHookError(const Component* c, const char* hook, const char* what) {
    Log::error("{} on '{}' threw in {}: {}", c->typeName(), c->object().path(), hook, what);
}

void Engine::callHook(Component* c, void (Component::*hook)(), const char* name) {
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        logHookError(c, name, e.what());
    } catch (...) {
        logHookError(c, name, "unknown exception");
    }
}

bool Engine::frame(const std::function<bool(Input&)>& pollInput) {
    // A load asked for outside a frame (start-up, tests) is applied before the frame begins.
    if (scenes_.pending_) switchSceneIfPending();

    // 1. input
    input_.beginFrame();
    // A false from pollInput doesn't cut the frame short: all phases still run and the result is
    // returned at the end.
    const bool keepRunning = pollInput ? pollInput(input_) : true;
    mainThread_.drain();
    forEachSystem([](EngineSystem& s) { s.earlyUpdate(); });

    // 2. time
    float dt = config_.fixedDeltaTime;
    if (dt <= 0) {
        const double now = nowSeconds();
        // The first measured frame has no predecessor and takes 1/60 s. Later ones are capped, so
        // a 3 s stall counts as 0.1 s; lastRealTime_ still moves to now, so the excess is dropped,
        // not carried over.
        dt = lastRealTime_ < 0 ? 1.f / 60.f : static_cast<float>(now - lastRealTime_);
        dt = std::clamp(dt, 0.f, 0.1f);
        lastRealTime_ = now;
    }
    clock_.advance(dt);
    sequences_->beginFrame(clock_.frameCount, clock_.time, clock_.unscaledTime);

    // 3. fixed physics steps catch up with game time
    physicsAccumulator_ += clock_.deltaTime;
    // The remainder carries over: with a step of 0.02, a deltaTime of 0.05 on an empty accumulator
    // runs two steps and leaves about 0.01 for the next frame.
    for (int steps = 0; physicsAccumulator_ >= config_.fixedStep; ++steps) {
        if (steps == 8) {  // too far behind: drop the rest rather than spiral
            physicsAccumulator_ = 0;
            break;
        }
        physicsAccumulator_ -= config_.fixedStep;
        clock_.fixedTime += config_.fixedStep;
        forEachSystem([&](EngineSystem& s) { s.fixedStep(config_.fixedStep); });
    }

    // 4. start   5. update
    runStarts();
    runUpdates(&Component::update, "update");
    // 6. sequences   7. tweens
    sequences_->resumeDue();
    forEachSystem([](EngineSystem& s) { s.afterSequences(); });
    // 8. lateUpdate
    runUpdates(&Component::lateUpdate, "lateUpdate");
    forEachSystem([](EngineSystem& s) { s.afterLateUpdate(); });
    // 9. deferred destroys, scene switch
    flushDestroys();
    // The new scene is in place before this frame's render, but starts queued while building it
    // run next frame. Its components get no onGUI until then, as runUpdates takes only started
    // ones.
    switchSceneIfPending();
    // 10. render (systems draw the world and UI; onGUI is the overlay pass)
    forEachSystem([](EngineSystem& s) { s.render(); });
    runUpdates(&Component::onGUI, "onGUI");
    // 11. end of frame
    sequences_->resumeEndOfFrame();
    forEachSystem([](EngineSystem& s) { s.endOfFrame(); });
    return keepRunning && !quitRequested_;
}

void Engine::runStarts() {
    // What a start() brings to life (a screen it opens, a dispatcher it makes) starts in this
    // same phase, so it updates, and hears this frame's touches, with the rest. A few rounds cap
    // a start that keeps making starters; the remainder starts next frame.
    for (int round = 0; round < 8 && !startQueue_.empty(); ++round) {
        std::vector<HandleId> queue;
        // Swapping first means components queued by a start() land in an empty queue for the next
        // round, not in the vector being looped over.
        queue.swap(startQueue_);
        for (HandleId id : queue) {
            auto* c = static_cast<Component*>(HandleTable::resolve(id));
            // Also drops duplicates: a component queued twice is already Started at its second
            // entry.
            if (!c || c->state_ != Component::State::Awoken) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again by its next onEnable
            // Set before the call, so a start() that throws isn't retried and the component still
            // gets its updates.
            c->state_ = Component::State::Started;
            callHook(c, &Component::start, "start");
        }
    }
}

void Engine::runUpdates(void (Component::*hook)(), const char* name) {
    scratch_.clear();
    visitObjects([&](Object& o) {
        if (!o.activeSelf_ || o.destroying_) return false;
        for (auto& c : o.components_) {
            if (c->enabled_ && !c->destroying_ && c->state_ == Component::State::Started) {
                scratch_.push_back(c.get());
            }
        }
        return true;
    });
    // Destroys are deferred, so every pointer stays valid for the whole pass; what an earlier
    // hook switched off is skipped.
    std::vector<Component*> list;
    // The list is a snapshot: components started or added by a hook wait for the next pass.
    // Swapping the vector back afterwards keeps its capacity, which saves an allocation per pass.
    list.swap(scratch_);
    for (Component* c : list) {
        if (c->isActiveAndEnabled() && !c->object_->destroying_) callHook(c, hook, name);
    }
    list.clear();
    scratch_.swap(list);
}

void Engine::destroyComponentNow(Component* c) {
#ifndef NDEBUG
    // Must come before the component is erased: the path is read through its object, and
    // noteLastPath ignores a handle that is no longer live.
    HandleTable::noteLastPath(c->handleId(), c->object().path());
#endif
    if (c->enabledCalled_) {
        // Cleared before the hook, so onDisable can't be called a second time for the same
        // enabling.
        c->enabledCalled_ = false;
        callHook(c, &Component::onDisable, "onDisable");
    }
    c->stopAllSequences();
    if (c->state_ != Component::State::Created) callHook(c, &Component::onDestroy, "onDestroy");
    c->state_ = Component::State::Destroyed;
    auto& list = c->object_->components_;
    // Searched for only after the hooks have run, since they may have changed the list. Erasing
    // frees c, so nothing may touch it afterwards.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// Works in passes over the whole tree: every onDisable comes before the first onDestroy, and
// memory is released only at the end, so hooks can still reach the other objects of the tree.
void Engine::destroyObjectNow(Object* o) {
    o->destroying_ = true;
    std::vector<Object*> tree;
    o->visit([&](Object& x) {
        tree.push_back(&x);
        return true;
    });
#ifndef NDEBUG
    for (Object* x : tree) {
        const std::string path = x->path();
        HandleTable::noteLastPath(x->handleId(), path);
        for (auto& c : x->components_) HandleTable::noteLastPath(c->handleId(), path);
    }
#endif
    for (Object* x : tree) {
        // Index loop with a fresh size(), because a hook may add components and invalidate
        // iterators.
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                callHook(c, &Component::onDisable, "onDisable");
            }
            c->stopAllSequences();
        }
    }
    for (Object* x : tree) {
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            if (c->state_ != Component::State::Created &&
                c->state_ != Component::State::Destroyed) {
                c->state_ = Component::State::Destroyed;
                callHook(c, &Component::onDestroy, "onDestroy");
            }
            c->stopAllSequences();  // onDestroy may have started one
        }
    }
    // Detaching hands over ownership of o, and the reset frees it; o and the pointers in tree must
    // not be used after that.
    auto self = o->detach();
    self.reset();
}

void Engine::flushDestroys() {
    // onDestroy may destroy more; keep going until nothing is left (bounded).
    for (int round = 0; round < 32; ++round) {
        if (destroyComponents_.empty() && destroyObjects_.empty()) return;
        std::vector<HandleId> comps, objs;
        // Destroys requested by hooks in this round go into the emptied queues and are handled in
        // the next one.
        comps.swap(destroyComponents_);
        objs.swap(destroyObjects_);
        for (HandleId id : comps) {
            if (auto* c = static_cast<Component*>(HandleTable::resolve(id))) destroyComponentNow(c);
        }
        for (HandleId id : objs) {
            // Resolved one at a time, since an earlier entry of the batch may have released this
            // handle.
            if (auto* o = static_cast<Object*>(HandleTable::resolve(id))) destroyObjectNow(o);
        }
    }
    Log::error("destroy: onDestroy hooks keep destroying; {} left for the next frame",
               destroyObjects_.size() + destroyComponents_.size());
}

void Engine::switchSceneIfPending() {
    const SceneManager::Entry* e = scenes_.pending_;
    if (!e && scenes_.async_) {
        if (scenes_.asyncFrames_ < SceneManager::kAsyncLoadFrames) scenes_.asyncFrames_++;
        if (scenes_.asyncFrames_ < SceneManager::kAsyncLoadFrames ||
            !scenes_.async_->allowSceneActivation) {
            // Progress climbs to 0.9 (0.45 halfway through the frames) and waits there until
            // allowSceneActivation is set.
            scenes_.async_->progress =
                0.9f * float(scenes_.asyncFrames_) / float(SceneManager::kAsyncLoadFrames);
            return;
        }
        e = scenes_.asyncEntry_;
    }
    if (!e) return;
    // All requests are cleared before building, so a load asked for by the builder or a destroy
    // hook is kept for a later switch.
    auto op = std::move(scenes_.async_);
    scenes_.async_.reset();
    scenes_.asyncEntry_ = nullptr;
    scenes_.pending_ = nullptr;
    buildScene(*e);
    if (op) {
        op->progress = 1.f;
        op->isDone = true;
    }
}

void Engine::buildScene(const SceneManager::Entry& e) {
    Scene& old = *scenes_.active_;
    while (old.rootCount() > 0) {
        destroyObjectNow(old.root(old.rootCount() - 1));
        flushDestroys();
    }
    // Frees the old scene, so the reference old dangles from here on.
    scenes_.active_ = std::make_unique<Scene>(e.name, e.buildIndex);
    building_ = scenes_.active_.get();
    try {
        e.builder(*building_);
    } catch (const std::exception& ex) {
        // Objects made before the throw stay, and the partly built scene remains the active one.
        Log::error("building scene '{}' failed: {}", e.name, ex.what());
    }
    building_ = nullptr;
    ++scenes_.loadedCount_;
    Log::info("scene '{}' loaded", e.name);
}
