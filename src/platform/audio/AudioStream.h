#pragma once
// AudioStream: one playback of a streamed AudioClip on an OpenAL source. A few short buffers are
// queued on the source and refilled from the clip's decoder as they are played, on the main
// thread: AudioDevice refills every live stream once a frame and, in loopback, between the
// slices it mixes. A looping stream rewinds the decoder inside the buffer it is filling, so the
// loop is seamless. Should refilling fall behind (a frame longer than the queue), the source
// restarts at the next refill and the stream still counts as playing.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class AudioClip;
class AudioDecoder;

class AudioStream {
public:
    /// Frames per queued buffer and buffers in the queue: about 0.75 s at 44.1 kHz.
    static constexpr std::size_t kBufferFrames = 8192;
    static constexpr int kBuffers = 4;

    /// Queues the start of the clip on `voice` and plays it. Fails (false from ok()) when the
    /// clip cannot be decoded or OpenAL has no buffers left; the voice then stays silent.
    AudioStream(const AudioClip& clip, unsigned int voice, bool loop);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    bool ok() const { return decoder_ != nullptr; }
    /// Turning looping off lets the pass that is playing finish.
    void setLoop(bool loop);
    /// Holds the stream where it is (a starved one too) until resume().
    void pause();
    void resume();
    /// Playing, or starved and about to restart; false while paused and once the clip has
    /// played to its end.
    bool playing() const;
    /// Frames into the clip.
    std::int64_t position() const;

    /// Refills the buffers the source has played.
    void refill();
    /// Refills every live stream of the open device.
    static void refillAll();

private:
    /// Decodes the next buffer's worth into `pending_`; empty at the end of a pass that does not
    /// loop.
    std::size_t decodeNext();
    bool alive() const;
    bool queue(unsigned int buffer);
    void restartAt(std::int64_t frame);

    std::unique_ptr<AudioDecoder> decoder_;
    unsigned int voice_;
    std::uint64_t generation_;
    bool loop_;
    int format_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    std::int64_t clipFrames_ = 0;
    bool ended_ = false;  // the decoder has given its last frame
    bool paused_ = false;
    std::int64_t played_ = 0;  // frames of the clip in buffers already played, loops unwrapped
    std::vector<unsigned int> buffers_;
    std::vector<std::size_t> queuedFrames_;  // frames of each queued buffer, oldest first
    std::vector<std::int16_t> pending_;
};
