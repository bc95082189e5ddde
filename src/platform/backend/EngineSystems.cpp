/*
 * Composes the engine's shared systems from a setup struct and picks the default font.
 * addEngineSystems moves each system into the engine, which owns it, and keeps references only to
 * wire them together; useShippedFont can also be called later by itself.
 */
#include "platform/backend/EngineSystems.h"

#include "platform/ads/DesktopAdSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Platform.h"
#include "platform/services/Resources.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"

RenderSystem& addEngineSystems(Engine& engine, EngineSystemsSetup setup) {
    // Moves the pointer out of setup, so only the returned reference may be used from here on. The
    // platform must not be null, since its settings and resources are read below.
    Platform& platform = engine.addSystem(std::move(setup.platform));
    if (setup.desktopAds) {
        const Settings& s = platform.settings();
        DesktopAdsConfig ads;
        ads.loadDelay = s.adDesktopLoadDelay;
        ads.failEveryLoad = s.adFailEveryLoad;
        // The engine owns the ad SDK; the platform receives just a pointer to it.
        platform.setAds(
            &engine.addSystem(std::make_unique<DesktopAdSdk>(ads, engine.mainThread())));
    }
    engine.addSystem(std::make_unique<EventSystem>());
    engine.addSystem(std::make_unique<PhysicsWorld>());
    engine.addSystem(std::make_unique<TweenManager>());
    engine.addSystem(std::make_unique<AudioDevice>(setup.audio));
    RenderSystem& render = engine.addSystem(std::make_unique<RenderSystem>());
    render.sortingLayers().set({SortingLayers::Background, SortingLayers::Default,
                                SortingLayers::Foreground, SortingLayers::UI});
    if (setup.shippedFont) useShippedFont(platform.resources().folder());
    return render;
}

bool useShippedFont(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = assetsDir / "fonts" / "DejaVuSans-Bold.ttf";
    std::error_code ec;
    // The error code makes a failed lookup count as a missing font instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::error("missing font '{}': text falls back to '{}'", file.string(),
                   Font::defaultPath());
        return false;
    }
    // Font::load logs why a file that is there cannot be opened.
    if (!Font::load(file.string(), 16)) return false;
    Font::setDefaultPath(file.string());
    return true;
}
