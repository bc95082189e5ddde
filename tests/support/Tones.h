#pragma once
// Tiny in-memory sound clips for tests: a sine tone of a given length.
#include <memory>
#include <string>

class AudioClip;

std::shared_ptr<AudioClip> makeTone(const std::string& name, float seconds, float hz = 440.f);
