/*
 * Checks how a list of arguments becomes either run options or an error. The tests go through the
 * parse helper, which adds a program name and supplies fixed screen names and the test assets
 * folder, and then look at the result: options on success, otherwise an exit code with an output
 * or error text. The fixture provides a temporary folder with one good and one malformed replay
 * file, because options that name files are checked against the disk while parsing. No run is
 * started here.
 */
#include "platform/backend/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// A name's position is its screen index, so Insects is 3 and the eight entries make 7 the highest
// index. The bounds expected below ("from 0 to 7") and the names quoted in error texts follow from
// this list and change with it.
const std::vector<std::string> kScreens{"Opening",     "Hub",     "Hamster", "Insects",
                                        "Instruments", "Drawing", "Toolbox", "Telescope"};

// Takes the arguments by value because it puts a program name in front of them; the arguments
// under test then start at index 1, as they do in main.
CommandLine::Result parse(std::vector<std::string> args) {
    args.insert(args.begin(), "bramblecove");
    // These pointers point into the strings of args, so they are collected after the insert, which
    // may move the strings. No null pointer closes the array: the count alone marks its end.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return CommandLine::parse(int(argv.size()), argv.data(), BC_TEST_ASSETS, kScreens);
}

// Holds the folder for files that options refer to. It is made afresh for each test and removed
// after it, so a test may add files of its own, such as huge.json.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("bc_cli_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test parses it. Its two lines are the two events counted in the test with the long
        // command line.
        std::ofstream(dir_ / "replay.txt") << "0.5 0 down w:1 2\n1 0 up w:1 2\n";
        // The second line has one field instead of five, so the expected error names bad.txt:2.
        std::ofstream(dir_ / "bad.txt") << "0.5 0 down 1 2\nnonsense\n";
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Only builds the name. The file need not exist, which suits output options such as
    // --screenshot.
    std::string path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};
}  // namespace

// Puts flags, options with values and a repeated option in one command line, so that an option
// taking too many or too few arguments would upset its neighbours.
TEST_F(CommandLineTest, HeadlessRunWithEveryOption) {
    auto r = parse({"--headless",
                    "--size",
                    "640x480",
                    "--seed",
                    "42",
                    "--frames",
                    "60",
                    "--screenshot",
                    "0.5:" + path("a.png"),
                    "--screenshot",
                    "1:" + path("b.png"),
                    "--input",
                    path("replay.txt"),
                    "--dump-scene",
                    path("s.json"),
                    "--data-dir",
                    path("data"),
                    "--lang",
                    "es",
                    "--demo",
                    "--skip-intro"});
    // Stops the test here on failure, since the next line dereferences the options.
    ASSERT_TRUE(r.options) << r.error;
    const RunOptions& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.size, Vec2i(640, 480));
    EXPECT_FLOAT_EQ(o.fixedDeltaTime, 1.f / 60.f);  // the headless default
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frames, 60u);
    ASSERT_EQ(o.screenshots.size(), 2u);
    // The argument is "1:" followed by a path: the part before the colon becomes the time, the
    // rest the path. Repeating the option adds an entry in the order given.
    EXPECT_DOUBLE_EQ(o.screenshots[1].time, 1.0);
    EXPECT_EQ(o.screenshots[1].path, fs::path(path("b.png")));
    ASSERT_TRUE(o.input);
    EXPECT_EQ(o.input->events().size(), 2u);
    EXPECT_EQ(o.platform.language, "es");
    EXPECT_EQ(o.platform.dataDir, fs::path(path("data")));
    EXPECT_EQ(o.platform.assetsDir, fs::path(BC_TEST_ASSETS));
    EXPECT_FALSE(o.platform.haptics);
    EXPECT_TRUE(o.demo);
    EXPECT_TRUE(o.skipIntro);
}

TEST_F(CommandLineTest, WindowedDefaults) {
    auto r = parse({});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->size, Vec2i(1280, 720));
    EXPECT_EQ(r.options->fixedDeltaTime, 0.f);  // real time
    // Unset differs from 0 here: "--seconds 0" is a valid value, as the test of the bounds shows.
    EXPECT_FALSE(r.options->frames);
    EXPECT_FALSE(r.options->seconds);
    EXPECT_FALSE(r.options->skipIntro);  // the game starts at the splash
}

// Help also comes back without options, so a caller has to tell it from a failure by the exit
// code: 0 here, 2 for bad arguments.
TEST_F(CommandLineTest, HelpExitsZeroWithTheOptions) {
    auto r = parse({"--help"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("--screenshot"), std::string::npos);
    // The document it points to exists.
    EXPECT_NE(r.output.find("docs/running.md"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(fs::path(BC_SOURCE_DIR) / "docs/running.md"));
}

TEST_F(CommandLineTest, BadArgumentsAreOneLineAndExitTwo) {
    std::ofstream(dir_ / "huge.json") << "{}";
    // 1024 * 1024 + 1 is one byte over the 1 MiB that the error text names.
    fs::resize_file(dir_ / "huge.json", 1024 * 1024 + 1);  // sparse: nothing is written
    struct Case {
        std::vector<std::string> args;
        std::string mustMention;  // the bounds, in words
    };
    // Many rows lie just past a bound: 8193 against 8192, or 18446744073709551616, which is 2^64
    // and one too many for a 64-bit seed. The frame limit is 60 * 86400 = 5184000. For the late
    // screenshot, 30 headless frames of 1/60 s end at 0.5 s, before the 1 s asked for.
    const std::vector<Case> cases = {
        {{"--size", "1280"}, "each from 1 to 8192 pixels"},
        {{"--size", "0x720"}, "each from 1 to 8192 pixels"},
        {{"--size", "8193x720"}, "each from 1 to 8192 pixels"},
        {{"--size", "16384x16384"}, "each from 1 to 8192 pixels"},
        {{"--fixed-dt", "-1"}, "from 0.000001 to 1"},
        {{"--fixed-dt", "nan"}, "from 0.000001 to 1"},
        {{"--fixed-dt", "inf"}, "from 0.000001 to 1"},
        {{"--fixed-dt", "1e-50"}, "from 0.000001 to 1"},  // would round to 0: real time
        {{"--seed", "-1"}, "from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
        {{"--frames", "ten"}, "from 0 to 5184000 (a day at 60 a second)"},
        {{"--frames", "-3"}, "from 0 to 5184000"},
        {{"--frames", "5184001"}, "from 0 to 5184000"},
        {{"--seconds", "nan"}, "from 0 to 86400 (a day)"},
        {{"--seconds", "inf"}, "from 0 to 86400"},
        {{"--seconds", "-1"}, "from 0 to 86400"},
        {{"--seconds", "1e308"}, "from 0 to 86400"},
        {{"--seconds", "86400.5"}, "from 0 to 86400"},
        {{"--seconds", "1", "--frames", "2"}, "excludes"},
        {{"--screen", "8"}, "from 0 to 7"},
        {{"--screen", "-1"}, "from 0 to 7"},
        {{"--screen", "Nowhere"}, "or a name (Opening, Hub, Hamster,"},
        {{"--screen", "insect"}, "--screen insect"},
        {{"--screenshot", "later.png"}, "SECONDS:PATH"},
        {{"--screenshot", "inf:a.png"}, "from 0 to 86400 (a day)"},
        {{"--screenshot", "nan:a.png"}, "from 0 to 86400"},
        {{"--screenshot", "1e308:a.png"}, "from 0 to 86400"},
        {{"--screenshot", "1:/nonexistent/dir/a.png"}, "does not exist"},
        {{"--headless", "--frames", "30", "--screenshot", "1:" + path("late.png")},
         "after the end"},
        {{"--headless", "--seconds", "2", "--dump-scene-at", "3:" + path("late.json")},
         "--dump-scene-at at 3 s is after the end"},
        {{"--dump-scene-at", "soon.json"}, "SECONDS:PATH with seconds from 0 to 86400"},
        {{"--dump-scene-at", "1:/nonexistent/dir/s.json"}, "does not exist"},
        {{"--input", "/nonexistent/replay.txt"}, "cannot read"},
        {{"--input", dir_.string()}, "is a folder"},
        {{"--input", path("bad.txt")}, "bad.txt:2: expected 5 fields"},
        {{"--settings", "/nonexistent/settings.json"}, "cannot read"},
        {{"--settings", dir_.string()}, "is a folder"},
        {{"--settings", path("huge.json")}, "larger than 1 MiB"},
        {{"--dump-scene", "/nonexistent/dir/s.json"}, "does not exist"},
        {{"--assets", "/nonexistent/assets"}, "not found"},
        {{"--assets", dir_.string()}, "--assets " + dir_.string() + ": not an assets folder"},
        {{"--unknown"}, "--unknown"},
        {{"stray"}, "stray"},
    };
    for (const Case& c : cases) {
        auto r = parse(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        // Finding the prefix at position 0 means that the message starts with it.
        EXPECT_EQ(r.error.rfind("bramblecove: ", 0), 0u) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find("1797693"), std::string::npos) << r.error;
    }
}

TEST_F(CommandLineTest, AnEmptyValueIsAnErrorNotTheDefault) {
    for (const char* option : {"--settings", "--input", "--dump-scene", "--data-dir", "--assets",
                               "--lang", "--screenshot"}) {
        // The empty string is an argument of its own: the option has a value, and that value is
        // empty.
        auto r = parse({option, ""});
        EXPECT_FALSE(r.options) << option;
        EXPECT_EQ(r.exitCode, 2) << option;
        EXPECT_NE(r.error.find(option), std::string::npos) << r.error;
    }
}

TEST_F(CommandLineTest, TheBoundsThemselvesAreAccepted) {
    auto r = parse({"--headless", "--size", "8192x1", "--fixed-dt", "1", "--seed",
                    "18446744073709551615", "--frames", "5184000", "--screen", "7"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->size, Vec2i(8192, 1));
    EXPECT_EQ(r.options->fixedDeltaTime, 1.f);
    EXPECT_EQ(r.options->seed, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(r.options->frames, 5184000u);
    EXPECT_EQ(r.options->screen, 7);
    // Needs a second command line because --seconds and --frames exclude each other.
    auto low = parse({"--fixed-dt", "0.000001", "--seconds", "0", "--screen", "0"});
    ASSERT_TRUE(low.options) << low.error;
    EXPECT_FLOAT_EQ(low.options->fixedDeltaTime, 1e-6f);
    EXPECT_EQ(low.options->seconds, 0.0);
    // The screenshot falls exactly on the end of the run and is accepted; only a later time counts
    // as after the end.
    auto day = parse({"--seconds", "86400", "--screenshot", "86400:" + path("a.png")});
    ASSERT_TRUE(day.options) << day.error;
    EXPECT_EQ(day.options->seconds, 86400.0);
}

// Case is ignored but the name must be whole: "insect" is refused among the bad arguments above.
TEST_F(CommandLineTest, AScreenMayBeNamedInAnyCase) {
    for (const auto& [name, index] : {std::pair{"Insects", 3}, std::pair{"telescope", 7},
                                      std::pair{"HUB", 1}, std::pair{"opening", 0}}) {
        auto r = parse({"--screen", name});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->screen, index) << name;
    }
}
