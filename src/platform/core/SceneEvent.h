#pragma once
// SceneEvent: a list of argument-less actions that scene content wires to a component's event
// (what a scene editor would hold), raised by the component with invoke(). Actions run in the
// order they were added; the list is copied before raising, so an action that adds or removes
// actions takes effect from the next raise. An action that throws is logged; the rest still run.
#include <functional>
#include <vector>

class SceneEvent {
public:
    using Action = std::function<void()>;

    void add(Action action) { actions_.push_back(std::move(action)); }
    void clear() { actions_.clear(); }
    bool empty() const { return actions_.empty(); }
    std::size_t size() const { return actions_.size(); }
    void invoke() const;

private:
    std::vector<Action> actions_;
};
