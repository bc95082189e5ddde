#pragma once
// AudioDevice: the engine's sound output on OpenAL Soft, an EngineSystem.
//
// Output mode opens the default output for low latency: the output's own rate (no resampling
// in the sound server) and small mixing periods, so a sound asked for in a frame starts within
// a period or two. OpenAL Soft 1.19 takes periods only from its config file, read once per
// process at the first OpenAL call; the first AudioDevice of a process writes that config, so
// the periods of later devices are those of the first.
// Loopback mode mixes into memory instead (headless runs, tests): by default each frame's
// unscaled time is mixed at the end of the frame, so sounds run on the game clock.
// Silent mode, or an output that cannot be opened (one log line), plays nothing; sources then
// measure playback on clock() so game logic that waits for a sound's end behaves the same.
//
// One open device per process at a time (OpenAL's current context is process-wide).
// Main thread only.
#include "platform/audio/AudioGroup.h"
#include "platform/core/EngineSystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class AudioDevice : public EngineSystem {
public:
    enum class Mode { Output, Loopback, Silent };

    struct Config {
        Mode mode = Mode::Output;
        /// Mixing rate in Hz; 0 keeps the output's native rate (48000 for loopback).
        int frequency = 0;
        /// Frames per mixing period and periods the output buffers (Output mode).
        int periodFrames = 256;
        int periods = 2;
        /// Loopback: mix each frame's unscaled time at the end of the frame.
        bool renderWithFrames = true;
    };

    explicit AudioDevice(Config config);
    AudioDevice();
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when sources are heard (Output) or mixed (Loopback).
    bool isOpen() const;
    Mode mode() const { return config_.mode; }
    /// The device's name as OpenAL reports it; empty when closed.
    std::string deviceName() const;
    /// Mixing rate in Hz; 0 when closed.
    int frequency() const;
    /// Frames per mixing period as the device reports it; 0 when closed.
    int periodFrames() const;
    /// Output latency the device reports, in seconds; nullopt when closed or not reported.
    std::optional<double> outputLatency() const;

    /// Loopback: mixes `frames` stereo frames and returns them interleaved (left, right), valid
    /// until the next call. Empty in other modes. Playing sources advance by `frames`.
    std::span<const float> render(std::size_t frames);

    /// Seconds on the audio clock: the engine's unscaled time, held while the application is
    /// paused. Sources without a mixer measure playback on it.
    double clock() const;
    bool paused() const { return paused_; }

    /// Silences every source of a group (playing ones at once) without stopping them, until
    /// unmuted. Not kept: whoever owns the setting sets it again on a new device.
    void setGroupMuted(AudioGroup group, bool muted);
    bool groupMuted(AudioGroup group) const {
        return mutedGroups_[static_cast<std::size_t>(group)];
    }

    /// Pauses the mixer (true) and resumes it (false): playing sources hold their place and
    /// still count as playing, so nothing that waits for a sound's end fires while paused.
    void onPause(bool paused) override;
    void endOfFrame() override;

    /// Counts devices opened in this process; 0 while none is open. An OpenAL buffer or source
    /// belongs to the generation that made it and dies with that device.
    static std::uint64_t openGeneration();

private:
    struct Backend;

    Config config_;
    std::unique_ptr<Backend> backend_;
    std::vector<float> mixBuffer_;
    double renderDebt_ = 0;  // loopback: frames of game time not yet mixed
    bool paused_ = false;
    std::array<bool, 2> mutedGroups_{};
    double pausedAt_ = 0;
    double pausedTotal_ = 0;
};
