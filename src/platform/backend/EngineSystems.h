#pragma once
// The engine systems every run has, added in the order their hooks run each frame:
//   platform services, the desktop ad SDK (takes taps on its overlays before anyone else reads
//   input), UI events, physics, tweens, audio, rendering.
// The executable and the game's tests both compose an engine through here, so they run the same
// frame. Game-level systems go after these.
#include "platform/audio/AudioDevice.h"

#include <filesystem>
#include <memory>

class AdSdk;
class Engine;
class Platform;
class RenderSystem;

struct EngineSystemsSetup {
    std::unique_ptr<Platform> platform;
    AudioDevice::Config audio;
    /// The desktop house ads (an engine system). Without them the caller gives Platform an ad
    /// SDK of its own (tests use a fake).
    bool desktopAds = true;
    /// Makes the shipped font the default of all text at once. Off when the assets arrive later
    /// (a browser fetches them): whoever fetches the font calls useShippedFont then.
    bool shippedFont = true;
};

/// Adds the systems; returns the render system.
RenderSystem& addEngineSystems(Engine& engine, EngineSystemsSetup setup);

/// Makes the font shipped under `assetsDir` the default of all text. When it is missing or
/// cannot be opened, logs an error and keeps the previous default; returns whether it took.
bool useShippedFont(const std::filesystem::path& assetsDir);
