#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void SceneManager::registerScene(int buildIndex, std::string name, Builder builder) {
    entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::entry(int buildIndex) const {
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

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (const Entry* e = entry(buildIndex)) {
        async_ = op;
        asyncEntry_ = e;
        asyncFrames_ = 0;
    } else {
        Log::error("loadSceneAsync: no scene with build index {}", buildIndex);
    }
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (const Entry* e = entry(name)) {
        async_ = op;
        asyncEntry_ = e;
        asyncFrames_ = 0;
    } else {
        Log::error("loadSceneAsync: no scene named '{}'", name);
    }
    return op;
}

Scene* SceneManager::activeScene() const { return active_.get(); }
