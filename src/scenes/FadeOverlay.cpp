/*
 * Moves and draws the overlay in onGUI, and gives the fades built on it a guarded way to run their
 * callbacks.
 */
#include "scenes/FadeOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Gui.h"

#include <nlohmann/json.hpp>

#include <algorithm>

void FadeOverlay::onGUI() {
    // At the default speed of 0.8 a full sweep takes 1.25 seconds. The clamp makes alpha land
    // exactly on 0 or 1, which the fades compare with ==.
    alpha = std::clamp(alpha + fadeSpeed * float(fadeDir) * Time::deltaTime(), 0.f, 1.f);
    const Vec2i screen = Engine::current().screenSize();
    Color tint = Color::white();
    tint.a = alpha;
    Gui::drawTexture(Rect(0, 0, float(screen.x), float(screen.y)), fadeOutTexture, tint, drawDepth);
}

void FadeOverlay::call(const FadeOutCallback& callback) const {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::error("{} on '{}': a fade callback threw: {}", typeName(), object().path(), e.what());
    }
}

void FadeOverlay::describe(nlohmann::json& out) const {
    out["alpha"] = alpha;
    out["fadeDir"] = fadeDir;
    out["isActive"] = isActive;
}
