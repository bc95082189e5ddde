#pragma once
// A one-shot sound of a short-lived owner, played on an object of its own at the scene root, so
// it is heard to its end after the owner is gone. An owner that goes away without playing calls
// destroy() to take the sound object with it.
#include "platform/core/Component.h"

#include <memory>

class AudioClip;
class AutoDestroyAudioObject;

class AutoDestroyAudio : public Component {
public:
    std::shared_ptr<AudioClip> audioClip;
    Ref<Object> gameObjectAudio;
    Ref<AutoDestroyAudioObject> autoDestroyAudioObject;

    void start() override;
    /// An owner removed from outside (a screen's exit) takes its unplayed sound object along.
    void onDestroy() override;
    void Play();
    /// Removes the sound object at once, if it still exists.
    void destroy();
};
