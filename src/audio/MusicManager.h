#pragma once
// The one background-music player: loops one clip at a time from a list of tracks, fades on game
// time, and keeps an on/off setting in the key/value store ("music_model_config", 1 = on).
// Lives on an object that also carries an AudioSource and survives scene changes.
#include "platform/core/Component.h"

#include <memory>
#include <vector>

class AudioClip;
class AudioSource;

namespace Model {

class MusicManager : public Component {
public:
    static constexpr const char* CONFIG_KEY = "music_model_config";

    static Ref<MusicManager> instance;
    std::vector<std::shared_ptr<AudioClip>> tracks;
    std::shared_ptr<AudioClip> defaultTrack;
    Ref<AudioSource> sound;
    float volume = 1.f;

    void awake() override;

    void Play(float fadeDuration);
    void Stop(float fadeDuration);
    void setVolume(float volume);
    void playDefaultTrack(float fadeDuration);
    /// tracks[index]; an index at or beyond the list plays the default track.
    void playTrack(int index, float fadeDuration);
    int totalTracks() const { return static_cast<int>(tracks.size()) + 1; }
    void mute(bool active);
    /// Stores the setting and switches the source on (starting it) or off.
    void enabled(bool isEnabled);
    bool isEnabled() const;

private:
    Sequence fadeIn(float duration);
    Sequence fadeOut(float duration);
    void putClip(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace Model
