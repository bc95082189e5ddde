#pragma once
// The engine: owns the scenes, the clock, input, sequences and the systems, and runs one frame
// in a fixed order (see EngineSystem.h). There is one current engine per process at a time;
// game code reaches it through Engine::current() or the static facades (Time, Input, Random).
// Main thread only, except MainThreadQueue::post.
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Math.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

class Object;
class Component;
class Scene;
class SequenceScheduler;

class Engine {
public:
    struct Config {
        /// Fixed frame time in seconds; 0 measures real time (capped at 0.1 s).
        float fixedDeltaTime = 0;
        /// Physics step.
        float fixedStep = 0.02f;
        std::uint64_t seed = 0;
        Vec2i screenSize{1280, 720};
    };

    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine, or nullptr.
    static Engine* find();
    /// As find(), but throws std::logic_error when no engine is running.
    static Engine& current();

    /// Runs one frame. `pollInput` fills the input at phase 1 (the backend's job); it returns
    /// false when the application is asked to quit.
    bool frame(const std::function<bool(Input&)>& pollInput = {});

    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return scenes_; }
    SequenceScheduler& sequences() { return *sequences_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    std::mt19937_64& random() { return random_; }

    Vec2i screenSize() const { return screenSize_; }
    void setScreenSize(Vec2i size) { screenSize_ = size; }

    /// Adds an engine system, owned by the engine. Hooks run in the order systems were added.
    template <class S>
    S& addSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        systems_.push_back({&typeid(S), std::move(system)});
        return ref;
    }
    /// The system of exactly that type, or nullptr.
    template <class S>
    S* findSystem() const {
        // Pointer first: the same type almost always has the same type_info object.
        for (auto& s : systems_) {
            if (s.type == &typeid(S)) return static_cast<S*>(s.system.get());
        }
        for (auto& s : systems_) {
            if (*s.type == typeid(S)) return static_cast<S*>(s.system.get());
        }
        return nullptr;
    }
    void forEachSystem(const std::function<void(EngineSystem&)>& f);

    /// Why the application is paused; it stays paused while any cause holds.
    enum class PauseCause : std::uint8_t { Background = 1, Minimised = 2, FocusLost = 4 };
    /// The application goes to the background or comes back.
    void setPaused(bool paused) { setPaused(PauseCause::Background, paused); }
    /// A cause starts or ends; systems are told when the application pauses or resumes.
    void setPaused(PauseCause cause, bool on);
    bool paused() const { return pauseCauses_ != 0; }
    /// Asks the backend to end the main loop after this frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Root objects created now go here (the scene being built, else the active scene).
    Scene& targetScene();
    Scene& persistentScene() { return *persistent_; }
    /// Visits every object of the persistent and the active scene in tree order.
    void visitObjects(const std::function<bool(Object&)>& f);

    // Used by Object/Component.
    void scheduleDestroy(Object* o);
    void scheduleDestroy(Component* c);
    void queueStart(Component* c);
    void logHookError(const Component* c, const char* hook, const char* what);

private:
    struct SystemEntry {
        const std::type_info* type;
        std::unique_ptr<EngineSystem> system;
    };

    void runStarts();
    void runUpdates(void (Component::*hook)(), const char* name);
    void flushDestroys();
    void destroyObjectNow(Object* o);
    void destroyComponentNow(Component* c);
    void switchSceneIfPending();
    void buildScene(const SceneManager::Entry& e);
    void callHook(Component* c, void (Component::*hook)(), const char* name);

    Config config_;
    Clock clock_;
    Input input_;
    SceneManager scenes_;
    std::unique_ptr<SequenceScheduler> sequences_;
    MainThreadQueue mainThread_;
    std::mt19937_64 random_;
    Vec2i screenSize_;
    std::vector<SystemEntry> systems_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    std::vector<HandleId> destroyObjects_;
    std::vector<HandleId> destroyComponents_;
    std::vector<HandleId> startQueue_;
    std::vector<Component*> scratch_;
    double physicsAccumulator_ = 0;
    double lastRealTime_ = -1;
    bool quitRequested_ = false;
    std::uint8_t pauseCauses_ = 0;
};
