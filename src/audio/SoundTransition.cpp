#include "audio/SoundTransition.h"

#include "platform/audio/AudioSource.h"

void SoundTransition::addSource(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* source = object().addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(clip);
    soundSource = source;
}

void SoundTransition::start() {
    // isInit starts false at creation; clearing it here would lose a playSound() that came
    // before this first frame, and the object would never be removed.
    if (sound && !soundSource) addSource(sound);
}

void SoundTransition::setSound(const std::shared_ptr<AudioClip>& clip) {
    addSource(clip);
    sound = clip;
}

void SoundTransition::playSound() {
    if (!sound) return;
    if (!soundSource) addSource(sound);  // asked before the first frame: no source yet
    soundSource->play();
    isInit = true;
    Object::dontDestroyOnLoad(&object());
}

void SoundTransition::update() {
    if (sound && isInit && (!soundSource || !soundSource->isPlaying())) Object::destroy(&object());
}
