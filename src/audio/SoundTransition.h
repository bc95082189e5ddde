#pragma once
// A one-shot sound that survives a scene change and removes itself when it has finished.
#include "platform/core/Component.h"

#include <memory>

class AudioClip;
class AudioSource;

class SoundTransition : public Component {
public:
    std::shared_ptr<AudioClip> sound;
    Ref<AudioSource> soundSource;
    bool isInit = false;

    void start() override;
    void update() override;
    void setSound(const std::shared_ptr<AudioClip>& clip);
    void playSound();

private:
    void addSource(const std::shared_ptr<AudioClip>& clip);
};
