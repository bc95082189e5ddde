#pragma once
// A modal panel that slides in from a screen edge to where it rests on its first frame and each
// time it is enabled again, and slides out to an edge on hide(), then deactivates itself.
#include "fx/ScreenEdge.h"
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/tween/Tween.h"

#include <memory>

class AudioClip;
class AudioSource;

class ModalAnimation : public Component {
public:
    using AnimationDirection = ScreenEdge;

    /// Seconds before the entrance slide starts (its sound does not wait).
    float delay = 0.f;
    Ease enterEase = Ease::OutBack;
    AnimationDirection enterDirection = AnimationDirection::Top;
    float enterDuration = 0.5f;
    std::shared_ptr<AudioClip> enterSound;
    Ease exitEase = Ease::InBack;
    AnimationDirection exitDirection = AnimationDirection::Bottom;
    float exitDuration = 0.4f;
    std::shared_ptr<AudioClip> exitSound;
    /// Raised when the exit slide has finished.
    SceneEvent onCompleteExit;
    Ref<AudioSource> enterAudio, exitAudio;
    Tween tweener;
    bool runAgain = false;
    /// The panel's resting position.
    Vec2 transformPositionOrigin{0.f};

    void start() override;
    void onEnable() override;

    void show();
    void hide();

private:
    void exitEnd();
    AudioSource* addSource(const std::shared_ptr<AudioClip>& clip);
    bool started_ = false;
};
