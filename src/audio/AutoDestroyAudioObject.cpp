/*
 * Plays one clip on a source it adds itself, then destroys its own object.
 */
#include "audio/AutoDestroyAudioObject.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

void AutoDestroyAudioObject::awake() {
    AudioSource* source = object().addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    audioSource = source;
}

void AutoDestroyAudioObject::setAudioSource(const std::shared_ptr<AudioClip>& audioClip) {
    if (audioSource) audioSource->setClip(audioClip);
    object().setName(audioClip ? audioClip->name() : "none");
}

void AutoDestroyAudioObject::Play() {
    if (audioSource) audioSource->play();
    isPlay = true;
}

void AutoDestroyAudioObject::update() {
    // Before Play() the source is silent too, so without isPlay a waiting object would count as
    // finished. A lost source also ends it.
    if (isPlay && (!audioSource || !audioSource->isPlaying())) Object::destroy(&object());
}
