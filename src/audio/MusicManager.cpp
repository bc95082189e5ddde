/*
 * Plays background music on the AudioSource found in awake(), which also claims the shared
 * instance and applies the stored on/off setting. Track requests go through putClip() and then
 * Play(), which starts the source directly or through a fade sequence. The volume field holds the
 * level both fades leave on the source when they end.
 */
#include "audio/MusicManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Platform.h"

#include <stdexcept>

namespace Model {

Ref<MusicManager> MusicManager::instance;

void MusicManager::awake() {
    // A later instance removes its own object, unless the current one is already being destroyed,
    // in which case it takes over.
    if (instance && instance.get() != this && !instance->isDestroying()) {
        Object::destroy(&object());
        return;
    }
    instance = this;
    Object::dontDestroyOnLoad(&object());
    sound = getComponent<AudioSource>();
    if (!sound) {
        Log::warn("Require a AudioSource component");
        return;
    }
    sound->setGroup(AudioGroup::Music);  // the sound-effects switch leaves it playing
    if (sound->clip()) defaultTrack = sound->clip();
    sound->setLoop(true);
    if (sound->playOnAwake() && !sound->isPlaying()) sound->play();
    volume = sound->volume();
    sound->setEnabled(Platform::current().store().getInt(CONFIG_KEY, 1) == 1);
}

void MusicManager::Play(float fadeDuration) {
    if (!sound || sound->isPlaying()) return;
    if (fadeDuration != 0) {
        startSequence("fadeIn", fadeIn(fadeDuration));
    } else {
        sound->play();
    }
}

void MusicManager::Stop(float fadeDuration) {
    if (!sound || !sound->isPlaying()) return;
    if (fadeDuration != 0) {
        startSequence("fadeOut", fadeOut(fadeDuration));
    } else {
        sound->stop();
    }
}

// Ramps linearly up to the level the source had at the start: with 0.8 and 2 seconds, 0.5 seconds
// in gives 0.2.
Sequence MusicManager::fadeIn(float duration) {
    const float endVolume = sound->volume();
    float elapsed = 0;
    sound->play();
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        if (sound) sound->setVolume(endVolume * std::min(elapsed, duration) / duration);
        co_await nextFrame();
    }
    // The ramp overwrites a setVolume() made during it, so the requested level is applied here.
    if (sound) sound->setVolume(volume);
}

Sequence MusicManager::fadeOut(float duration) {
    const float startVolume = sound->volume();
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        if (sound)
            sound->setVolume(startVolume - startVolume * std::min(elapsed, duration) / duration);
        co_await nextFrame();
    }
    if (sound) {
        sound->stop();
        // Restored only after the stop, so the next play is not silent.
        sound->setVolume(volume);
    }
}

void MusicManager::setVolume(float v) {
    volume = v;
    if (sound) sound->setVolume(v);
}

void MusicManager::putClip(const std::shared_ptr<AudioClip>& clip) {
    if (!sound) return;
    // The same clip is left playing, and Play() then returns early, so the music runs on without a
    // restart.
    if (sound->clip() != clip) sound->setClip(clip);  // a new clip stops the old one
}

void MusicManager::playDefaultTrack(float fadeDuration) {
    putClip(defaultTrack);
    Play(fadeDuration);
}

void MusicManager::playTrack(int index, float fadeDuration) {
    if (index < 0) throw std::out_of_range("playTrack: negative track index");
    putClip(index < static_cast<int>(tracks.size()) ? tracks[index] : defaultTrack);
    Play(fadeDuration);
}

void MusicManager::mute(bool active) {
    if (sound) sound->setMute(active);
}

void MusicManager::enabled(bool isEnabled) {
    // Stored before the source check, so the choice is kept even without a source.
    Platform::current().store().setInt(CONFIG_KEY, isEnabled ? 1 : 0);
    if (!sound) return;
    sound->setEnabled(isEnabled);
    if (isEnabled) sound->play();
}

bool MusicManager::isEnabled() const { return sound && sound->enabled(); }

}  // namespace Model
