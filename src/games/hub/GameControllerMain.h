#pragma once
// The treehouse hub. While the child is there the princess takes up an idle
// animation with a baby sound after a short pause, an icon swells every few seconds to invite a
// tap, and a tap on the princess makes her laugh. Entering and leaving drives the advertising
// rhythm: entering hides the banner, steps the interstitial counter and shows the
// cross-promotion button; leaving hides the button and shows the banner.
//
// Scene set-up: `princess` (her object carries a BoxCollider2D), `babySounds` (one per entry of
// `animationNames`), `gameIcons`, `draw`, `Audio`, `banner`. The nail game fits its own play
// area to the view's band.
#include "app/MinigameBaseController.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class AudioClip;
class AudioSource;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;

class GameControllerMain : public MinigameBaseController {
public:
    Ref<SkeletonAnimation> princess;
    std::array<std::string, 5> animationNames{"idle-power", "idle-excited", "idle-bored",
                                              "idle-sleeping", "idle-smiling"};
    std::vector<std::shared_ptr<AudioClip>> babySounds;
    std::vector<Ref<Transform>> gameIcons;
    /// The picture slot; only the drawing game fills it.
    Ref<SpriteRenderer> draw;
    Ref<AudioSource> Audio;
    /// The frame that goes with the ad banner: shown while a mini-game is open.
    Ref<Object> banner;
    /// True until the hub is left for the first time in the process.
    static bool firstTime;

    void start() override;
    void Init() override;
    void Exit() override;
    void Restart() override {}
    void princessLaughAnimation();
    void playSound(const std::shared_ptr<AudioClip>& clip);

private:
    struct Pose {
        Vec3 scale;
        Quat rotation;
    };
    /// Stops the invitations' tweens and puts every icon back as it was built.
    void restIcons();
    void setPrincessTappable(bool on);
    Sequence animatePrincess();
    Sequence animateGame();
    Sequence princessLaugh();

    std::vector<Pose> iconPoses_;
};
