// Runs the bramblecove executable as a child process, as a user would.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunBramblecove.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
using Outcome = RunOutcome;

Outcome run(std::vector<std::string> args, const fs::path& cwd) {
    return runBramblecove(std::move(args), cwd);
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("bc_run_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};
}  // namespace

TEST_F(RunTest, HeadlessRunWritesTheScreenshotAndTheSceneDump) {
    std::ofstream(dir_ / "taps.txt") << "0.2 0 down w:0 0\n0.4 0 up w:0 0\n";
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

TEST_F(RunTest, BadArgumentsPrintOneLineAndExitTwo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--size", "wide"},
          {"--headless", "--input", "missing.txt"},
          {"--headless", "--screen", "8"}}) {  // the play scene's screen count reaches the check
        const Outcome r = run(args, dir_);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}
