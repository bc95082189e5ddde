#include "platform/backend/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
CommandLine::Result parse(std::vector<std::string> args) {
    args.insert(args.begin(), "bramblecove");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return CommandLine::parse(int(argv.size()), argv.data(), BC_TEST_ASSETS);
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("bc_cli_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "replay.txt") << "0.5 0 down w:1 2\n1 0 up w:1 2\n";
        std::ofstream(dir_ / "bad.txt") << "0.5 0 down 1 2\nnonsense\n";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};
}  // namespace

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
                    "--demo"});
    ASSERT_TRUE(r.options) << r.error;
    const RunOptions& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.size, Vec2i(640, 480));
    EXPECT_FLOAT_EQ(o.fixedDeltaTime, 1.f / 60.f);  // the headless default
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frames, 60u);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[1].time, 1.0);
    EXPECT_EQ(o.screenshots[1].path, fs::path(path("b.png")));
    ASSERT_TRUE(o.input);
    EXPECT_EQ(o.input->events().size(), 2u);
    EXPECT_EQ(o.platform.language, "es");
    EXPECT_EQ(o.platform.dataDir, fs::path(path("data")));
    EXPECT_EQ(o.platform.assetsDir, fs::path(BC_TEST_ASSETS));
    EXPECT_FALSE(o.platform.haptics);
    EXPECT_TRUE(o.demo);
}

TEST_F(CommandLineTest, WindowedDefaults) {
    auto r = parse({});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->size, Vec2i(1280, 720));
    EXPECT_EQ(r.options->fixedDeltaTime, 0.f);  // real time
    EXPECT_FALSE(r.options->frames);
    EXPECT_FALSE(r.options->seconds);
}

TEST_F(CommandLineTest, HelpExitsZeroWithTheOptions) {
    auto r = parse({"--help"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("--screenshot"), std::string::npos);
}

TEST_F(CommandLineTest, BadArgumentsAreOneLineAndExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "1280"},
        {"--size", "0x720"},
        {"--fixed-dt", "-1"},
        {"--frames", "ten"},
        {"--seconds", "1", "--frames", "2"},
        {"--screenshot", "later.png"},
        {"--screenshot", "1:/nonexistent/dir/a.png"},
        {"--headless", "--frames", "30", "--screenshot", "1:" + path("late.png")},  // after the end
        {"--input", "/nonexistent/replay.txt"},
        {"--input", path("bad.txt")},
        {"--settings", "/nonexistent/settings.json"},
        {"--dump-scene", "/nonexistent/dir/s.json"},
        {"--assets", "/nonexistent/assets"},
        {"--unknown"},
        {"stray"},
    };
    for (const auto& args : cases) {
        auto r = parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(r.error.rfind("bramblecove: ", 0), 0u) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
    auto bad = parse({"--input", path("bad.txt")});
    EXPECT_NE(bad.error.find("bad.txt:2: expected 5 fields"), std::string::npos) << bad.error;
}
