#include "audio/SoundTransition.h"

#include "platform/audio/AudioSource.h"

void SoundTransition::addSource(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* source = object().addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(clip);
    soundSource = source;
}

void SoundTransition::start() {
    isInit = false;
    if (sound && !soundSource) addSource(sound);
}

void SoundTransition::setSound(const std::shared_ptr<AudioClip>& clip) {
    addSource(clip);
    sound = clip;
}

void SoundTransition::playSound() {
    if (!sound) return;
    if (soundSource) soundSource->play();
    isInit = true;
    Object::dontDestroyOnLoad(&object());
}

void SoundTransition::update() {
    if (sound && isInit && (!soundSource || !soundSource->isPlaying())) Object::destroy(&object());
}
