/*
 * Builds an empty scene and later destroys its roots, last one first.
 */
#include "platform/core/Scene.h"

#include "platform/core/Object.h"

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    while (!roots_.empty()) roots_.pop_back();
}
