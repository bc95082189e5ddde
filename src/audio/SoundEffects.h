#pragma once
// The parents' switch for every sound but the music: kept in the key/value store under
// "sound_effects_config" (1 on, 0 off; absent means on) and applied to the audio device's effects
// group, so a sound that is playing falls silent at once and every later one plays silently
// (sequences that wait for a sound's end still wait). The music player's source is the music
// group and keeps playing. Main thread.
namespace Model {

class SoundEffects {
public:
    static constexpr const char* CONFIG_KEY = "sound_effects_config";

    /// Applies the stored setting to the running engine's audio device; the app model calls it
    /// at start-up, before any sound plays.
    static void Init();
    /// Stores the setting and applies it.
    static void enabled(bool isEnabled);
    static bool isEnabled();
};

}  // namespace Model
