// Runs the bramblecove executable as a child process, as a user would.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunBramblecove.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <csignal>

namespace fs = std::filesystem;

namespace {
using Outcome = RunOutcome;

// These runs look at the play scene from the first frame, so they skip the intro.
Outcome run(std::vector<std::string> args, const fs::path& cwd) {
    // A test that needs the splash or an unchanged argument list must call runBramblecove directly
    // instead. Relative file names in the arguments are meant for cwd, which is the fixture's
    // folder in these tests.
    args.push_back("--skip-intro");
    return runBramblecove(std::move(args), cwd);
}

// The example runs of a document: each line of a code block that starts with the default
// preset's executable, split at spaces (the examples use no quoting).
std::vector<std::vector<std::string>> exampleRuns(const fs::path& doc) {
    // A document that cannot be opened yields no lines and so an empty list; the caller's minimum
    // of three runs turns that into a failure.
    std::ifstream in(doc);
    std::vector<std::vector<std::string>> runs;
    bool fenced = false;
    for (std::string line; std::getline(in, line);) {
        // A fence line may carry a language after the backticks. It switches the state either way
        // and is never an example itself.
        if (line.starts_with("```")) {
            fenced = !fenced;
            continue;
        }
        // Outside a fence, four leading spaces also mark a code block.
        if (!fenced && !line.starts_with("    ")) continue;
        std::istringstream words(line);
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        // The executable must be the first word, so a line that starts with a prompt sign or a
        // variable assignment is passed over.
        if (args.empty() || args[0] != "build/default/bramblecove") continue;
        args.erase(args.begin());
        runs.push_back(std::move(args));
    }
    return runs;
}

// Matches whole arguments only: an option joined to its value by an equals sign would not be
// found.
bool has(const std::vector<std::string>& args, const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

// Gives each test a folder that serves as the child's working directory, so relative names in the
// arguments and the files that the test reads back meet in one place.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("bc_run_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    // remove_all deletes a symbolic link without following it, so the docs link made by the last
    // test goes while the source folder's docs stay.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};
}  // namespace

TEST_F(RunTest, HeadlessRunWritesTheScreenshotAndTheSceneDump) {
    std::ofstream(dir_ / "taps.txt") << "0.2 0 down w:0 0\n0.4 0 up w:0 0\n";
    // 60 frames at the headless step of 1/60 s make 1 s, so the screenshot is due exactly at the
    // end of the run, the latest time allowed.
    const Outcome r = run({"--headless", "--frames", "60", "--screenshot", "1:a.png",
                           "--dump-scene", "s.json", "--input", "taps.txt"},
                          dir_);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir_ / "a.png"));
    EXPECT_GT(fs::file_size(dir_ / "a.png"), 1000u);
    std::ifstream json(dir_ / "s.json");
    const auto dump = nlohmann::json::parse(json);
    ASSERT_TRUE(dump.at("objects").is_array());
    EXPECT_FALSE(dump["objects"].empty());
    EXPECT_TRUE(dump["objects"][0].contains("components"));
}

TEST_F(RunTest, ADumpDuringTheRunIsTheDumpAtTheEndOfARunThatLong) {
    // The press at 1.2 lies between the two dump times: the dump at 1.5 comes after it, the one at
    // 0.5 before it.
    std::ofstream(dir_ / "taps.txt") << "0.2 0 down w:0 0\n0.4 0 up w:0 0\n1.2 0 down w:1 1\n";
    const auto read = [&](const char* file) {
        std::ifstream json(dir_ / file);
        return nlohmann::json::parse(json);
    };
    // Each run gets its own data folder (a here, b0.5 and b1.5 below), so that nothing one run
    // saves can make another differ.
    const Outcome during =
        run({"--headless", "--seconds", "2", "--input", "taps.txt", "--data-dir", "a",
             "--dump-scene-at", "1.5:late.json", "--dump-scene-at", "0.5:early.json"},
            dir_);
    ASSERT_EQ(during.exitCode, 0) << during.err;
    for (const auto& [at, file] : {std::pair{"0.5", "early.json"}, {"1.5", "late.json"}}) {
        const Outcome whole = run({"--headless", "--seconds", at, "--input", "taps.txt",
                                   "--data-dir", std::string("b") + at, "--dump-scene", "end.json"},
                                  dir_);
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        // Compares the whole JSON documents, so taking a dump during a run must neither show a
        // different state nor disturb what follows: the dump at 1.5 is taken after the one at 0.5
        // in the same run.
        EXPECT_EQ(read(file), read("end.json")) << at;
    }
}

TEST_F(RunTest, TheGameStartsAtTheSplashUnlessTheIntroIsSkipped) {
    for (const auto& [skip, first] :
         {std::pair<bool, const char*>{false, "Splash"}, {true, "Game"}}) {
        SCOPED_TRACE(first);
        std::vector<std::string> args{"--headless", "--frames", "1", "--dump-scene", "s.json"};
        if (skip) args.push_back("--skip-intro");
        // Calls runBramblecove directly because run would add --skip-intro to both cases.
        ASSERT_EQ(runBramblecove(args, dir_).exitCode, 0);
        std::ifstream json(dir_ / "s.json");
        const auto dump = nlohmann::json::parse(json);
        bool found = false;
        for (const auto& o : dump.at("objects")) found |= o["path"] == first;
        EXPECT_TRUE(found);
    }
}

TEST_F(RunTest, ATapThatGoesDownWhileThePlaySceneStartsOpensTheHub) {
    const auto dumped = [&] {
        // Reads the file anew on each call, since every run below overwrites s.json. Objects are
        // keyed by path, so of two with the same path the later one would remain.
        std::ifstream json(dir_ / "s.json");
        std::map<std::string, nlohmann::json> byPath;
        const auto dump = nlohmann::json::parse(json);
        for (const auto& o : dump.at("objects")) byPath[o["path"]] = o;
        return byPath;
    };
    // A first run of one frame serves only to find out where the button is.
    ASSERT_EQ(run({"--headless", "--frames", "1", "--dump-scene", "s.json"}, dir_).exitCode, 0);
    const auto button = dumped().at("Game/Opening/PlayButton")["position"];
    // dump() writes each number as JSON text, which the replay file can take as it is. The prefix
    // on x makes both coordinates world units.
    const std::string at = "w:" + button[0].dump() + " " + button[1].dump();
    for (const int downFrame : {1, 2}) {
        // The presses come at 0 and 1/60 s, in the first and second frame. The release at 9/60 s
        // leaves about half of the 20 frames for the hub to open.
        SCOPED_TRACE(downFrame);
        // A replay event is fed in the first frame whose start time has reached it.
        std::ofstream(dir_ / "tap.txt") << (downFrame - 1) / 60.0 << " 0 down " << at << "\n"
                                        << 9 / 60.0 << " 0 up " << at << "\n";
        const Outcome r = run(
            {"--headless", "--frames", "20", "--dump-scene", "s.json", "--input", "tap.txt"}, dir_);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto objects = dumped();
        EXPECT_TRUE(objects.at("Game/Hub")["active"]);
        EXPECT_FALSE(objects.at("Game/Opening")["active"]);
    }
}

TEST_F(RunTest, TheHiddenSequenceOpensTheTestSuiteOnTheSameFrameInEveryRun) {
    // The suite opens through a hop to the UI thread and back; a tap two frames after the last
    // key finds it open, in every run, however busy the machine.
    std::ofstream(dir_ / "settings.json")
        << R"({"parental_gate": {"hidden_key_sequence": [9, 8, 7, 6, 5, 4, 3]}})";
    // Shared by the layout run and both replays, so that the positions measured in the first hold
    // in the others.
    const std::vector<std::string> common = {"--headless", "--seed", "5", "--settings",
                                             "settings.json"};
    auto dump = [&](const std::string& file) {
        std::ifstream json(dir_ / file);
        return nlohmann::json::parse(json);
    };
    // Screen pixels of a UI element's middle, from a dump.
    auto middle = [](const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump.at("objects")) {
            if (o["path"] != path) continue;
            const auto& rect = o["state"]["UIRect"];
            // The dumped position is that of the pivot, so the middle is (0.5 - pivot) * size *
            // scale away from it. With pivot 0, size 200 and scale 1 that adds 100; with pivot 0.5
            // it adds nothing.
            std::ostringstream at;
            // Each coordinate gets a space in front, so the result can be written straight after
            // "down" or "up".
            for (int i : {0, 1}) {
                at << " "
                   << o["position"][i].get<double>() + (0.5 - rect["pivot"][i].get<double>()) *
                                                           rect["size"][i].get<double>() *
                                                           o["scale"][i].get<double>();
            }
            return at.str();
        }
        // Records the failure but lets the test go on; the replay line then lacks its coordinates.
        ADD_FAILURE() << "no " << path;
        return std::string();
    };
    auto args = [&](std::vector<std::string> more) {
        more.insert(more.begin(), common.begin(), common.end());
        return more;
    };
    // Runs a single frame without input to get the layout. The gate's keys are looked up in this
    // dump too, although nothing has been tapped yet.
    ASSERT_EQ(
        run(args({"--frames", "1", "--dump-scene", "layout.json", "--data-dir", "data"}), dir_)
            .exitCode,
        0);
    const auto layout = dump("layout.json");
    // The digit is appended to this path to name a key's object.
    const std::string keys = "ParentalGate/ParentalGate-Canvas/ParentalGate-Panel/Key";
    std::ofstream replay(dir_ / "suite.txt");
    replay << "0.5 0 down" << middle(layout, "Game/Opening/ParentsCorner/ParentsButton") << "\n"
           << "0.55 0 up" << middle(layout, "Game/Opening/ParentsCorner/ParentsButton") << "\n";
    // The first key comes about a second after the tap on the parents button, leaving time for the
    // gate to open.
    double t = 1.5;
    for (int key : {9, 8, 7, 6, 5, 4, 3}) {
        replay << t << " 0 down" << middle(layout, keys + std::to_string(key)) << "\n"
               << t + 0.05 << " 0 up" << middle(layout, keys + std::to_string(key)) << "\n";
        t += 0.25;
    }
    // After seven steps of 0.25 from 1.5, t is 3.25, one step past the last key. Going back a step
    // and adding the 0.05 hold gives 3.05, when the last key is released.
    const double lastUp = t - 0.25 + 0.05;
    // Two frames after that release the finger goes down at about 3.083 s and lifts at about 3.117
    // s, well inside the 4 s run. Key 0 is not part of the sequence; its place on the screen is
    // tapped to reach the suite that should now cover it.
    replay << lastUp + 2 / 60.0 << " 0 down" << middle(layout, keys + "0") << "\n"
           << lastUp + 4 / 60.0 << " 0 up" << middle(layout, keys + "0") << "\n";
    // Closing writes out what is still buffered, which has to happen before a child process reads
    // the file.
    replay.close();
    for (const char* name : {"a", "b"}) {
        const Outcome r =
            run(args({"--seconds", "4", "--input", "suite.txt", "--dump-scene",
                      std::string(name) + ".json", "--data-dir", std::string("data-") + name}),
                dir_);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("mediation test suite opened"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("HandleMeditionTestSuiteDismissed event"), std::string::npos)
            << "the tap after the last key did not find the suite open\n"
            << r.err;
    }
    // The two runs differ only in their data folder and dump name, so any difference in the final
    // scene means that something depended on real time or on chance.
    EXPECT_EQ(dump("a.json"), dump("b.json"));
}

TEST_F(RunTest, BadArgumentsPrintOneLineAndExitTwo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--size", "wide"},
          {"--headless", "--input", "missing.txt"},
          {"--headless", "--screen", "8"}}) {  // the play scene's screen count reaches the check
        const Outcome r = run(args, dir_);
        EXPECT_EQ(r.exitCode, 2);
        // Counts newlines in the error stream, so a further line of logging would fail this as
        // well as a longer message.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(RunTest, SigintAndSigtermEndTheRunAfterAFrameWithItsOutputs) {
    // The exit codes follow the shell's convention of 128 plus the signal number: 128 + 2 = 130
    // for SIGINT and 128 + 15 = 143 for SIGTERM.
    const struct {
        bool headless;
        int signal;
        int exitCode;
    } cases[] = {
        {true, SIGINT, 130}, {true, SIGTERM, 143}, {false, SIGINT, 130}, {false, SIGTERM, 143}};
    // The window runs need no display (the children inherit this).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The last argument 0 keeps a value that the environment already has.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.headless ? "headless " : "window ") << c.signal);
        // Without this, the dump of the previous case could pass for the one this run has to
        // write.
        fs::remove(dir_ / "s.json");
        // An hour is far longer than the test waits, so a run that ends has been ended by the
        // signal.
        std::vector<std::string> args = {"--seconds",  "3600", "--dump-scene", "s.json",
                                         "--data-dir", "data", "--skip-intro"};
        if (c.headless) args.insert(args.begin(), "--headless");
        const pid_t pid = startBramblecove(args, dir_);
        ASSERT_GT(pid, 0);
        // The handlers are in place once the run loop has said so.
        for (int i = 0;
             i < 6000 && bramblecoveStderr(dir_).find("run: started") == std::string::npos; ++i)
            usleep(10'000);
        // The wait above gives up after 6000 pauses of 10 ms, about a minute, and the signal is
        // sent then too.
        kill(pid, c.signal);
        const Outcome r = finishBramblecove(pid, dir_, 60);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find("run: stopped by"), std::string::npos) << r.err;
        std::ifstream json(dir_ / "s.json");
        ASSERT_TRUE(json) << "no scene dump";
        EXPECT_FALSE(nlohmann::json::parse(json).at("objects").empty());
    }
}

TEST_F(RunTest, TheDocumentedExampleRunsSucceed) {
    // The examples name files under docs/ relative to the source folder.
    fs::create_directory_symlink(fs::path(BC_SOURCE_DIR) / "docs", dir_ / "docs");
    for (const char* doc : {"README.md", "docs/running.md"}) {
        const auto runs = exampleRuns(fs::path(BC_SOURCE_DIR) / doc);
        // Guards against a loop over nothing: if the documents changed their format and no example
        // were recognised, the runs below would pass without checking anything.
        EXPECT_GE(runs.size(), 3u) << doc;
        for (std::vector<std::string> args : runs) {
            std::string line;
            // Built before the arguments are added to, so a failure shows the example as
            // documented.
            for (const auto& a : args) line += " " + a;
            SCOPED_TRACE(doc + line);
            // Window examples are checked headless (a headless run without a length ends after
            // what it has scheduled): their arguments are what is documented.
            if (!has(args, "--headless")) args.insert(args.begin(), "--headless");
            // Keeps saved data inside the test's folder. Examples without a data folder of their
            // own share this one, so a later run may find what an earlier one left.
            if (!has(args, "--data-dir")) args.insert(args.end(), {"--data-dir", "data"});
            // Bypasses run so that --skip-intro is not added and the example starts as a reader
            // would start it.
            const Outcome r = runBramblecove(args, dir_);
            EXPECT_EQ(r.exitCode, 0) << r.err;
        }
    }
}
