#pragma once
// Voice clips by group name and position, for English and Spanish, read from
// "Game/multilanguage-sounds" (else "Model/..."), the clip of a cell being
// <table folder>MultilangSounds/<ENG|SPA>/<clip>; a `paths` entry is one clip for both languages
// or "english|spanish". A missing group, a position beyond the longest list or a language other
// than 0 and 1 throws std::out_of_range.
//
// Creating the table loads no clip. prepare() (the parental gate calls it as it opens, the
// language manager when the language changes) decodes the current language's clips on a worker
// thread (a browser page first fetches them); they land in the grid at a frame boundary and the
// other language's go. Until then, and for a cell no path fills or whose clip is missing, a lookup
// gives an empty clip: the caller plays nothing, and a lookup never waits. Main thread only.
#include "localisation/JsonFrames.h"
#include "platform/remote/BackgroundThreads.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;

class MultilanguageSounds {
public:
    static constexpr const char* PATH = "MultilangSounds/";
    static constexpr int AUDIO_INST_CORRECT = 0;
    static constexpr int AUDIO_INST_TRY_AGAIN = 1;
    static constexpr int AUDIO_INST_WELCOME = 2;
    const std::vector<std::string> languages{"ENG", "SPA"};
    std::string dataText;
    MultilanguageSoundJsonFrame json;
    /// [group][language][clip]; the clip size is the longest `paths` list. Only the language
    /// prepared last holds clips.
    std::vector<std::vector<std::vector<std::shared_ptr<AudioClip>>>> sounds;
    std::vector<std::string> hashKeys;
    /// "Game/" or "Model/".
    std::string sourcePath;
    static std::unique_ptr<MultilanguageSounds> instance;

    /// Creates the table from the resources if there is none.
    static void Init();
    /// A table from its text and folder; unparsable text is logged and gives an empty table.
    MultilanguageSounds(std::string text, std::string sourcePath);
    /// Waits for the decoding still under way.
    ~MultilanguageSounds();
    MultilanguageSounds(const MultilanguageSounds&) = delete;
    MultilanguageSounds& operator=(const MultilanguageSounds&) = delete;

    /// Names the groups and sizes the grid, every cell empty.
    void loadSounds();
    /// Starts decoding the current language's clips unless they are in or on their way; does
    /// nothing for a language without voices.
    void prepare();
    /// Whether the current language's clips are in the grid.
    bool isReady() const;
    std::shared_ptr<AudioClip> getSound(const std::string& name, int index) const;
    int getGroupID(const std::string& name) const;
    void print() const;

private:
    struct Loading;
    /// Starts decoding the loading's clips once their files are there.
    void decode(const std::shared_ptr<Loading>& loading);
    /// Checks once a frame whether a decoding has finished.
    static void poll(const std::shared_ptr<Loading>& loading);
    void take(Loading& loading);

    int preparedLanguage_ = -1;                       // whose clips are in the grid
    int requestedLanguage_ = -1;                      // asked for last
    std::uint64_t latestTicket_ = 0;                  // the loading that may fill the grid
    std::vector<std::shared_ptr<Loading>> loadings_;  // under way
    BackgroundThreads decoders_;                      // last: joined before the rest goes
};
