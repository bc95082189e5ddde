#pragma once
// Tiny in-memory sound clips for tests: a sine tone of a given length.
#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>

std::shared_ptr<AudioClip> makeTone(const std::string& name, float seconds, float hz = 440.f,
                                    AudioClip::Storage storage = AudioClip::Storage::Auto);
