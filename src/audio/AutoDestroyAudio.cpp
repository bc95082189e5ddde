/*
 * Creates a separate sound object in start() and forwards playback to it, so Play() before start()
 * does nothing.
 */
#include "audio/AutoDestroyAudio.h"

#include "audio/AutoDestroyAudioObject.h"

void AutoDestroyAudio::start() {
    Object* o = Object::create("AutoDestroyAudio");
    gameObjectAudio = o;
    autoDestroyAudioObject = o->addComponent<AutoDestroyAudioObject>();
    autoDestroyAudioObject->setAudioSource(audioClip);
}

void AutoDestroyAudio::onDestroy() {
    // Once played, the sound object is left alone and removes itself.
    if (autoDestroyAudioObject && !autoDestroyAudioObject->isPlay) destroy();
}

void AutoDestroyAudio::Play() {
    if (autoDestroyAudioObject) autoDestroyAudioObject->Play();
}

void AutoDestroyAudio::destroy() {
    if (Object* o = gameObjectAudio.get()) Object::destroy(o);
}
