#pragma once
// A dip within a scene on an object of its own: BeginFade covers the screen, fadeOutCallback
// runs at full cover, the overlay uncovers at once by itself, then the object deactivates and
// fadeCompleteCallback runs. Reusable; forceFadeIn while covering turns it back early (the
// fade-out callback is then skipped for that fade).
#include "scenes/FadeOverlay.h"

class FadeLocalTransition : public FadeOverlay {
public:
    /// Full cover was reached in the current fade.
    bool isFullFade = false;
    /// No fade is running (true after the first frame and after each finished fade).
    bool isFadeComplete = false;

    /// False while a fade runs.
    bool BeginFade();
    void forceFadeIn() { fadeDir = -1; }
    bool isComplete() const { return isFadeComplete; }

    void start() override;
    void update() override;
};
