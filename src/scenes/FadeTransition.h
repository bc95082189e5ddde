#pragma once
// A full-screen fade on an object of its own, in one of two modes.
//   Scene change (isLocal false): BeginFade covers the screen; at full cover the object is
//   moved to the persistent root and fadeOutCallback runs (it loads the next scene); the
//   overlay holds until a new scene has loaded, then uncovers it and the object destroys
//   itself. Used once.
//   Local (isLocal true): covers, runs fadeOutCallback at full cover and holds there until
//   forceFadeIn; then uncovers, deactivates its object and runs fadeCompleteCallback. Reusable.
// The object deactivates itself on its first frame; BeginFade activates it.
#include "scenes/FadeOverlay.h"

#include <cstdint>

class FadeTransition : public FadeOverlay {
public:
    bool isLocal = false;
    /// Full cover was reached and fadeOutCallback has run.
    bool isComplete = false;

    /// False, changing nothing, while a fade runs.
    bool BeginFade();
    /// Local mode: start uncovering now (also before full cover). A scene-change fade ignores it.
    void forceFadeIn();

    void start() override;
    void update() override;

private:
    std::uint64_t loadsAtCover_ = 0;
};
