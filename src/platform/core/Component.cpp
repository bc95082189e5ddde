/*
 * Implements the parts of a component that need the engine: enabling and disabling with their
 * hooks, the type name, and timed sequences. Sequences are filed under the component's handle,
 * which is how the scheduler finds them again by owner and name.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sequence/SequenceScheduler.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

Component::~Component() {
    // Sequences end before the handle they are filed under is released. The engine may already be
    // gone, hence the check.
    if (Engine::find()) Engine::current().sequences().stopAll(handle_);
    HandleTable::release(handle_);
}

std::string Component::typeName() const {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    // Template arguments go first because they may hold "::" themselves: "a::Box<b::Item>" becomes
    // "a::Box", then "Box". The other order would leave "Item>".
    if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->activeInHierarchy();
}

bool Component::isDestroying() const { return destroying_; }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // In these cases only the flag changes and no hook runs; a component still in Created has not
    // had awake yet.
    if (!object_ || destroying_ || state_ == State::Created || !object_->activeInHierarchy())
        return;
    Engine& engine = Engine::current();
    if (enabled && !enabledCalled_) {
        // Set before the hook runs, so a setEnabled(false) made inside onEnable still gets its
        // matching onDisable.
        enabledCalled_ = true;
        try {
            onEnable();
        } catch (const std::exception& e) {
            engine.logHookError(this, "onEnable", e.what());
        }
        // Queued even when onEnable threw; a component that has already started is not queued
        // again.
        if (state_ != State::Started) engine.queueStart(this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        try {
            onDisable();
        } catch (const std::exception& e) {
            engine.logHookError(this, "onDisable", e.what());
        }
    }
}

SequenceId Component::startSequence(std::string name, Sequence sequence) {
    if (!object_ || !object_->activeInHierarchy() || destroying_) {
        // Nothing would ever end it: deactivation is what stops sequences.
        Log::warn("sequence '{}' not started: {} on '{}' is inactive", name, typeName(),
                  object_ ? object_->name() : std::string("?"));
        return {};
    }
    return Engine::current().sequences().start(handle_, std::move(name), std::move(sequence));
}

void Component::stopSequence(std::string_view name) {
    Engine::current().sequences().stopNamed(handle_, name);
}

void Component::stopAllSequences() {
    if (Engine::find()) Engine::current().sequences().stopAll(handle_);
}

bool Component::isSequenceRunning(std::string_view name) const {
    return Engine::current().sequences().isRunningNamed(handle_, name);
}

std::size_t Component::runningSequenceCount() const {
    return Engine::current().sequences().countFor(handle_);
}
