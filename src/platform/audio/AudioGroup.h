#pragma once
// What a sound is, for the device's per-group mute (AudioDevice::setGroupMuted).
enum class AudioGroup : unsigned char { Effects, Music };
