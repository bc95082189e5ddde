/*
 * Opens OpenAL Soft either on the system's output or as a mixer into memory, and keeps streams fed
 * while it runs. The constructor puts a config file in place before the first OpenAL call, opens a
 * Backend, removes the file and publishes a generation number, against which sources check their
 * OpenAL ids. endOfFrame() then refills the streams and, for loopback, mixes the frame's time
 * through render(). onPause() stops the mixer and the audio clock together. With no backend, mute,
 * pause and clock still work, because sources without a mixer time themselves on them.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioStream.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {
// A loopback device has no hardware rate to adopt, so a config of 0 needs a value from here.
constexpr int kLoopbackFrequency = 48000;

// This only counts up, so a number is not reused. A source that stored 1 sees 0 after that device
// closes and 2 once the next one opens, and in both cases drops its id, which the new device may
// have given to another source.
std::uint64_t generationsOpened = 0;
std::uint64_t liveGeneration = 0;
// Set on the first attempt even if that fails, and not cleared, since OpenAL would not read a
// later file.
bool configInstalled = false;

// OpenAL Soft reads its config once, at the first call into the library, from the file that
// ALSOFT_CONF names (after the system and user files). Ours sets the periods; a user who points
// ALSOFT_CONF at a file of their own keeps it. Returns the file to remove once OpenAL has read it.
std::filesystem::path installConfig(const AudioDevice::Config& config) {
    if (configInstalled) return {};
    configInstalled = true;
    // OpenAL's own error lines would repeat what our log says in one line.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (std::getenv("ALSOFT_CONF")) {
        Log::info("audio: ALSOFT_CONF is set; OpenAL's periods come from that file");
        return {};
    }
    // With an error code, a failed lookup gives an empty path instead of an exception, and the
    // pattern is then relative to the working directory.
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "bramblecove-openal-XXXXXX").string();
    // mkstemp creates the file and writes its real name over the X characters, so pattern must be
    // a writable string and names the file from here on.
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        Log::warn("audio: cannot write OpenAL's config; the output keeps its default periods");
        return {};
    }
    // Out-of-range settings are pulled in: 16 frames become 64, and 1 period becomes 2. The
    // defaults, 2 periods of 256 frames, buffer 512 frames, about 10.7 ms at 48000 Hz.
    const std::string text =
        fmt::format("[general]\nperiod_size = {}\nperiods = {}\n",
                    std::clamp(config.periodFrames, 64, 8192), std::clamp(config.periods, 2, 16));
    // A short write counts as a failure: the file goes and ALSOFT_CONF stays unset, so OpenAL does
    // not read half a config.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!written) {
        std::filesystem::remove(pattern, ec);
        return {};
    }
    setenv("ALSOFT_CONF", pattern.c_str(), 1);
    return pattern;
}

// alsa-lib prints a screenful to stderr when there is no sound card; our one log line says so
// instead. OpenAL Soft loads alsa-lib itself, so it is reached by name, without linking it; where
// there is none (Android) this does nothing. The library stays loaded for the handler's sake.
#ifdef __EMSCRIPTEN__
void silenceAlsaErrors() {}  // a browser has no ALSA, and a page no dlopen
#else
// The parameters, with the trailing variable arguments, follow alsa-lib's handler type; the empty
// body drops the message.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaErrors() {
    using SetHandler = int (*)(decltype(&ignoreAlsaError));
    // Loading a library again by the same name yields the instance already in the process, so the
    // handler set here also serves OpenAL Soft's own use of it.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&ignoreAlsaError);
    }
}
#endif

// An empty path means installConfig() put nothing in place. Returning then also keeps an
// ALSOFT_CONF set by the user in the environment.
void removeConfig(const std::filesystem::path& path) {
    if (path.empty()) return;
    unsetenv("ALSOFT_CONF");  // read already; programs we start should not look for it
    std::error_code ec;
    std::filesystem::remove(path, ec);
}
}  // namespace

// Owns the OpenAL device and its context. The function pointers stay null where the extension is
// absent, so callers test them first; a non-null renderSamples is also how the rest of the class
// tells loopback from real output.
struct AudioDevice::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALCGETINTEGER64VSOFT getInteger64 = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    int frequency = 0;

    // The order matters: a context should not be current when destroyed, and a device closes only
    // once its contexts are gone. This also cleans up after an open that failed halfway, hence the
    // null checks.
    ~Backend() {
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    // attributes is a list of key and value pairs ended by 0. On false, whatever was made stays in
    // the members for the destructor to release.
    bool makeContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) return false;
        // The device may settle on another rate than the one requested, so the real one is read
        // back.
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
        // The latency query belongs to this extension; without it getInteger64 stays null and
        // outputLatency() returns nullopt.
        if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock")) {
            getInteger64 = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
                alcGetProcAddress(device, "alcGetInteger64vSOFT"));
        }
        if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
                alcGetProcAddress(device, "alcDevicePauseSOFT"));
            resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(
                alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        }
        return true;
    }

    static std::unique_ptr<Backend> openOutput(const Config& config);
    static std::unique_ptr<Backend> openLoopback(const Config& config);
};

std::unique_ptr<AudioDevice::Backend> AudioDevice::Backend::openOutput(const Config& config) {
    auto b = std::make_unique<Backend>();
    b->device = alcOpenDevice(nullptr);
    if (!b->device) return nullptr;
    // No frequency request keeps the output's own rate: OpenAL Soft then opens ALSA without its
    // resampler and PulseAudio at the sink's rate. No HRTF: the game's sounds are not placed.
    std::vector<ALCint> attributes{ALC_HRTF_SOFT, ALC_FALSE};
    if (config.frequency > 0)
        attributes.insert(attributes.end(), {ALC_FREQUENCY, config.frequency});
    // OpenAL reads pairs until it meets this 0, so it has to come last.
    attributes.push_back(0);
    if (!b->makeContext(attributes.data())) return nullptr;
    return b;
}

std::unique_ptr<AudioDevice::Backend> AudioDevice::Backend::openLoopback(const Config& config) {
    // No device exists yet, so the extension and its open function are looked up with a null
    // device.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto b = std::make_unique<Backend>();
    b->device = openDevice ? openDevice(nullptr) : nullptr;
    if (!b->device) return nullptr;
    b->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(b->device, "alcRenderSamplesSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(b->device, "alcIsRenderFormatSupportedSOFT"));
    const int frequency = config.frequency > 0 ? config.frequency : kLoopbackFrequency;
    // render() counts two floats per frame, so a mixer that cannot deliver stereo float is turned
    // down here. Returning destroys b, which closes the device.
    if (!b->renderSamples || !supported ||
        !supported(b->device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        return nullptr;
    }
    // A loopback context must be told its channels, sample type and rate; these match the format
    // just checked.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!b->makeContext(attributes)) return nullptr;
    return b;
}

AudioDevice::AudioDevice() : AudioDevice(Config{}) {}

AudioDevice::AudioDevice(Config config) : config_(config) {
    // Leaves before the check for an open device, so a silent device can exist beside an open one.
    if (config_.mode == Mode::Silent) {
        Log::info("audio: silent");
        return;
    }
    if (liveGeneration != 0) throw std::logic_error("only one AudioDevice may be open at a time");
    // This must come before the first OpenAL call, which is made while opening the backend.
    const std::filesystem::path configFile = installConfig(config_);
    if (config_.mode == Mode::Output) silenceAlsaErrors();
    backend_ = config_.mode == Mode::Output ? Backend::openOutput(config_)
                                            : Backend::openLoopback(config_);
    // OpenAL has read the file by now, whether or not the device opened, so it is removed in both
    // cases.
    removeConfig(configFile);
    if (!backend_) {
        Log::warn("audio: no {} device could be opened; the game runs silently",
                  config_.mode == Mode::Output ? "output" : "loopback");
        return;
    }
    // Published only after success: a failed open uses up no number and leaves 0, which tells
    // sources to make no voice.
    liveGeneration = ++generationsOpened;
    if (config_.mode == Mode::Loopback) {
        Log::info("audio: loopback mixing at {} Hz", frequency());
    } else {
        // Seconds become milliseconds in the log line, where -1.0 stands for a latency the device
        // does not report.
        const auto latency = outputLatency();
        Log::info("audio: '{}' at {} Hz, {}-frame periods, {:.1f} ms output latency", deviceName(),
                  frequency(), periodFrames(), latency ? *latency * 1000 : -1.0);
    }
}

AudioDevice::~AudioDevice() {
    // A silent or failed device must not clear the number of one that is open. backend_ is
    // released after this body, so ids already count as dead when the context goes.
    if (backend_) liveGeneration = 0;
}

std::uint64_t AudioDevice::openGeneration() { return liveGeneration; }

bool AudioDevice::isOpen() const { return backend_ != nullptr; }

std::string AudioDevice::deviceName() const {
    if (!backend_) return {};
    const ALCchar* name = alcGetString(backend_->device, ALC_ALL_DEVICES_SPECIFIER);
    if (!name) name = alcGetString(backend_->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

int AudioDevice::frequency() const { return backend_ ? backend_->frequency : 0; }

int AudioDevice::periodFrames() const {
    if (!backend_) return 0;
    ALCint refresh = 0;
    alcGetIntegerv(backend_->device, ALC_REFRESH, 1, &refresh);
    // ALC_REFRESH is mixing updates per second as a whole number, so the result is rounded: 48000
    // Hz with a refresh of 187 gives 256 frames. The test avoids a division by zero.
    return refresh > 0 ? backend_->frequency / refresh : 0;
}

std::optional<double> AudioDevice::outputLatency() const {
    if (!backend_ || !backend_->getInteger64) return std::nullopt;
    ALCint64SOFT nanoseconds = 0;
    backend_->getInteger64(backend_->device, ALC_DEVICE_LATENCY_SOFT, 1, &nanoseconds);
    // Without this check a failed query would pass for a latency of zero.
    if (alcGetError(backend_->device) != ALC_NO_ERROR) return std::nullopt;
    return static_cast<double>(nanoseconds) * 1e-9;
}

std::span<const float> AudioDevice::render(std::size_t frames) {
    if (!backend_ || !backend_->renderSamples) return {};
    // Clears the previous mix too, so the early return below hands out silence of the full length.
    // The returned span views this buffer.
    mixBuffer_.assign(frames * 2, 0.f);
    // A paused mixer hands out silence and moves no source on.
    if (paused_) return mixBuffer_;
    // Mixed in slices short enough that no stream's queue runs dry between its refills.
    for (std::size_t done = 0; done < frames;) {
        // 2500 frames are mixed as 1024, 1024 and 452. The offset into the buffer is done * 2
        // because each frame holds two floats.
        const std::size_t slice = std::min<std::size_t>(frames - done, 1024);
        AudioStream::refillAll();
        backend_->renderSamples(backend_->device, mixBuffer_.data() + done * 2,
                                static_cast<ALCsizei>(slice));
        done += slice;
    }
    // Tops the queues up after the last slice, so they are full when the next call starts mixing.
    AudioStream::refillAll();
    return mixBuffer_;
}

// pausedTotal_ holds the pauses already over. Paused at 10 s and resumed at 15 s, the clock reads
// 10 throughout, still 10 at the resume (15 - 5), and 12 when the engine reaches 17.
double AudioDevice::clock() const {
    if (!Engine::find()) return 0;
    const double now = paused_ ? pausedAt_ : Engine::current().clock().unscaledTime;
    return now - pausedTotal_;
}

void AudioDevice::setGroupMuted(AudioGroup group, bool muted) {
    bool& flag = mutedGroups_[static_cast<std::size_t>(group)];
    if (flag == muted) return;
    // Stored before the sources are visited, because applyGain() reads it back through
    // groupMuted(). A voice made later picks it up the same way.
    flag = muted;
    if (!Engine::find()) return;
    Engine::current().visitObjects([group](Object& o) {
        for (AudioSource* source : o.getComponents<AudioSource>())
            if (source->group() == group) source->applyGain();
        return true;
    });
}

void AudioDevice::onPause(bool paused) {
    // A repeated pause would move pausedAt_ forward, and a repeated resume would count the same
    // gap twice.
    if (paused == paused_) return;
    const double now = Engine::find() ? Engine::current().clock().unscaledTime : 0;
    if (paused) {
        pausedAt_ = now;
    } else {
        pausedTotal_ += now - pausedAt_;
    }
    paused_ = paused;
    // The clock's bookkeeping above runs without a backend as well, since silent sources depend on
    // it.
    if (!backend_) return;
    if (paused && backend_->pauseDevice) backend_->pauseDevice(backend_->device);
    if (!paused && backend_->resumeDevice) backend_->resumeDevice(backend_->device);
}

void AudioDevice::endOfFrame() {
    if (!backend_) return;
    // Real output is mixed by OpenAL on its own, so only the stream queues need attention here.
    if (!backend_->renderSamples) {
        AudioStream::refillAll();
        return;
    }
    if (!config_.renderWithFrames || paused_) return;
    // The fraction of a frame is carried over, so rounding does not drift from game time. At 48000
    // Hz, frames of 0.01001 s owe 480.48 each: the first two mix 480, the third 481.
    renderDebt_ += Engine::current().clock().unscaledDeltaTime * backend_->frequency;
    const auto frames = static_cast<std::size_t>(std::floor(renderDebt_));
    renderDebt_ -= static_cast<double>(frames);
    // The debt has already been reduced by the full count, so a 3 s hitch mixes one second and
    // drops the other two instead of catching up later.
    render(std::min(frames, static_cast<std::size_t>(backend_->frequency)));  // at most 1 s
}
