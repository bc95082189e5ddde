#pragma once
// The executable's command line (CLI11). Parsing also checks that the files it names can be
// read (or, for outputs, that their folder exists) and parses the replay script, so a run never
// starts with a bad argument.
#include "platform/backend/RunOptions.h"

#include <optional>
#include <string>
#include <vector>

class CommandLine {
public:
    struct Result {
        std::optional<RunOptions> options;  // set when the run should go ahead
        int exitCode = 0;                   // otherwise: 0 after --help, 2 after an error
        std::string output;                 // --help text, for stdout
        std::string error;                  // one line, for stderr
    };

    /// `defaultAssets` is the assets folder next to the executable; `screens` names the play
    /// scene's screens in order (--screen takes a number from 0 to screens.size() - 1 or one of
    /// the names, in any case).
    static Result parse(int argc, const char* const* argv,
                        const std::filesystem::path& defaultAssets,
                        const std::vector<std::string>& screens);
};
