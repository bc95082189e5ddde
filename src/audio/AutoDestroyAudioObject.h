#pragma once
// The separate object of a one-shot sound: plays the clip once started and then removes itself.
#include "platform/core/Component.h"

#include <memory>

class AudioClip;
class AudioSource;

class AutoDestroyAudioObject : public Component {
public:
    Ref<AudioSource> audioSource;
    bool isPlay = false;

    void awake() override;
    void update() override;

    /// Puts the clip on the source and names the object after it ("none" without a clip).
    void setAudioSource(const std::shared_ptr<AudioClip>& audioClip);
    void Play();
};
