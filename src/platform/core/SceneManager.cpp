/*
 * Keeps the registered scenes and notes which one to load next. No load call builds a scene here:
 * loadScene() stores the entry in pending_, while loadSceneAsync() stores it in asyncEntry_ beside
 * the operation it returns. An unknown scene is logged and leaves earlier requests as they were.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void SceneManager::registerScene(int buildIndex, std::string name, Builder builder) {
    entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::entry(int buildIndex) const {
    // The first entry registered under an index wins, so a later duplicate is not reached.
    for (auto& e : entries_) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

const SceneManager::Entry* SceneManager::entry(std::string_view name) const {
    for (auto& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

bool SceneManager::hasScene(int buildIndex) const { return entry(buildIndex) != nullptr; }
bool SceneManager::hasScene(std::string_view name) const { return entry(name) != nullptr; }

void SceneManager::loadScene(int buildIndex) {
    if (const Entry* e = entry(buildIndex)) {
        pending_ = e;
    } else {
        Log::error("loadScene: no scene with build index {}", buildIndex);
    }
}

void SceneManager::loadScene(std::string_view name) {
    if (const Entry* e = entry(name)) {
        pending_ = e;
    } else {
        Log::error("loadScene: no scene named '{}'", name);
    }
}

std::shared_ptr<AsyncOperation> SceneManager::startAsync(const Entry* e) {
    auto op = std::make_shared<AsyncOperation>();
    // For an unknown scene the caller still gets an operation, never null, but the manager keeps
    // no link to it.
    if (e) {
        async_ = op;
        asyncEntry_ = e;
        asyncFrames_ = 0;
    }
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    const Entry* e = entry(buildIndex);
    if (!e) Log::error("loadSceneAsync: no scene with build index {}", buildIndex);
    return startAsync(e);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    const Entry* e = entry(name);
    if (!e) Log::error("loadSceneAsync: no scene named '{}'", name);
    return startAsync(e);
}

Scene* SceneManager::activeScene() const { return active_.get(); }
