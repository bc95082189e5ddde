#pragma once
// An engine with an AudioDevice in the given mode (none: no device at all), and helpers to load
// the clips of tests/data/audio and to measure what the loopback mixes.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineTest.h"

#include <cmath>
#include <optional>
#include <span>
#include <string>

inline std::shared_ptr<AudioClip> testClip(const std::string& file,
                                           AudioClip::Storage storage = AudioClip::Storage::Auto) {
    return AudioClip::load(std::string(BC_TEST_DATA) + "/audio/" + file, storage);
}

/// Loudest sample of a mixed block.
inline float peak(std::span<const float> samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

class AudioTest : public EngineTest {
protected:
    /// nullopt: the engine has no AudioDevice.
    std::optional<AudioDevice::Config> deviceConfig =
        AudioDevice::Config{AudioDevice::Mode::Loopback};

    void onEngineCreated(Engine& e) override {
        if (deviceConfig) device = &e.addSystem(std::make_unique<AudioDevice>(*deviceConfig));
    }

    /// A source on a new object, its clip set, not playing on awake.
    AudioSource* makeSource(std::shared_ptr<AudioClip> clip, const std::string& name = "Sound") {
        auto* source = Object::create(name)->addComponent<AudioSource>(std::move(clip));
        source->setPlayOnAwake(false);
        return source;
    }

    /// Loopback: the loudest sample over the next `seconds` of mixing.
    float mixPeak(float seconds) {
        return peak(device->render(static_cast<std::size_t>(seconds * float(device->frequency()))));
    }

    AudioDevice* device = nullptr;
};
