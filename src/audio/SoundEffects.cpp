/*
 * Keeps the effects switch in the key/value store and mirrors it, inverted, as the mute state of
 * the audio device's effects group.
 */
#include "audio/SoundEffects.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Platform.h"

namespace Model {

namespace {
void apply(bool on) {
    // Without an audio device nothing is muted; a later Init() can still apply the stored setting.
    if (AudioDevice* device = Engine::current().findSystem<AudioDevice>())
        device->setGroupMuted(AudioGroup::Effects, !on);
}
}  // namespace

void SoundEffects::Init() { apply(isEnabled()); }

void SoundEffects::enabled(bool isEnabled) {
    Platform::current().store().setInt(CONFIG_KEY, isEnabled ? 1 : 0);
    apply(isEnabled);
}

bool SoundEffects::isEnabled() { return Platform::current().store().getInt(CONFIG_KEY, 1) == 1; }

}  // namespace Model
