#pragma once
// Scenes registered by build index and name as builder functions. Loading replaces the current
// scene at the end of the frame's update phase; objects marked dontDestroyOnLoad stay.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scene;

/// A background load: progress rises while it waits, the switch happens when done. While
/// allowSceneActivation is off, a finished load holds at progress 0.9 and does not switch (so a
/// fade can cover the screen first).
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    void registerScene(int buildIndex, std::string name, Builder builder);
    bool hasScene(int buildIndex) const;
    bool hasScene(std::string_view name) const;
    /// Switches at the end of this frame's update phase. Unknown scenes are logged and ignored.
    void loadScene(int buildIndex);
    void loadScene(std::string_view name);
    /// Loads over a few frames (progress 0 .. 0.9), then switches and sets isDone.
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);

    Scene* activeScene() const;
    /// How many scenes have been loaded so far: a change tells that a new scene has come.
    std::uint64_t loadedCount() const { return loadedCount_; }

    /// Frames an async load takes before it switches.
    static constexpr int kAsyncLoadFrames = 10;

private:
    friend class Engine;
    struct Entry {
        int buildIndex;
        std::string name;
        Builder builder;
    };
    const Entry* entry(int buildIndex) const;
    const Entry* entry(std::string_view name) const;
    /// An operation that never finishes when `e` is null (an unknown scene).
    std::shared_ptr<AsyncOperation> startAsync(const Entry* e);

    std::vector<Entry> entries_;
    const Entry* pending_ = nullptr;
    std::shared_ptr<AsyncOperation> async_;
    const Entry* asyncEntry_ = nullptr;
    int asyncFrames_ = 0;
    std::unique_ptr<Scene> active_;
    std::uint64_t loadedCount_ = 0;
};
