// Runs the bramblecove executable as a child process, as a user would.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;
namespace fs = std::filesystem;

namespace {
struct Outcome {
    int exitCode = -1;
    std::string err;
};

Outcome run(std::vector<std::string> args, const fs::path& cwd) {
    args.insert(args.begin(), BC_BRAMBLECOVE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path errFile = cwd / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    Outcome out;
    if (posix_spawn(&pid, BC_BRAMBLECOVE, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    out.err = ss.str();
    return out;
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
          {"--headless", "--input", "missing.txt"}}) {
        const Outcome r = run(args, dir_);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}
