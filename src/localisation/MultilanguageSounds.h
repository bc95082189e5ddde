#pragma once
// Voice clips by group name and position, for English and Spanish, read from
// "Game/multilanguage-sounds" (else "Model/..."). Every clip is loaded at creation, from
// <table folder>MultilangSounds/<ENG|SPA>/<clip>; a `paths` entry is one clip for both languages
// or "english|spanish". A missing group, a position beyond the longest list or a language other
// than 0 and 1 throws std::out_of_range; a cell no path fills, or whose clip is missing, is an
// empty clip. Main thread only.
#include "localisation/JsonFrames.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioClip;

class MultilanguageSounds {
public:
    /// Loads a clip by resource path without extension. The play scene sets it to the game's
    /// asset loader before start-up; while it is empty no clip loads.
    using ClipLoader = std::function<std::shared_ptr<AudioClip>(const std::string& path)>;
    static inline ClipLoader clipLoader;

    static constexpr const char* PATH = "MultilangSounds/";
    static constexpr int AUDIO_INST_CORRECT = 0;
    static constexpr int AUDIO_INST_TRY_AGAIN = 1;
    static constexpr int AUDIO_INST_WELCOME = 2;
    const std::vector<std::string> languages{"ENG", "SPA"};
    std::string dataText;
    MultilanguageSoundJsonFrame json;
    /// [group][language][clip]; the clip size is the longest `paths` list.
    std::vector<std::vector<std::vector<std::shared_ptr<AudioClip>>>> sounds;
    std::vector<std::string> hashKeys;
    /// "Game/" or "Model/".
    std::string sourcePath;
    static std::unique_ptr<MultilanguageSounds> instance;

    /// Creates the table from the resources (and loads every clip) if there is none.
    static void Init();
    /// A table from its text and folder; unparsable text is logged and gives an empty table.
    MultilanguageSounds(std::string text, std::string sourcePath);

    void loadSounds();
    std::shared_ptr<AudioClip> getSound(const std::string& name, int index) const;
    int getGroupID(const std::string& name) const;
    void print() const;
};
