#pragma once
// A scene: a list of root objects. Built by a builder function registered with the SceneManager.
#include <memory>
#include <string>
#include <vector>

class Object;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::size_t rootCount() const { return roots_.size(); }
    Object* root(std::size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }

private:
    friend class Object;
    friend class Engine;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Object>> roots_;
};
