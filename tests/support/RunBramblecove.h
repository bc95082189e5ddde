#pragma once
// Runs the bramblecove executable as a child process, as a user would. The test program defines
// BC_BRAMBLECOVE as the executable's path.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

struct RunOutcome {
    int exitCode = -1;  // -1 when it could not start or did not exit normally
    std::string err;    // what it wrote on stderr
};

/// Starts it in `dir` (stdout to /dev/null, stderr to dir/stderr.txt); the child's id, or -1.
/// `wrapper` (found on PATH) runs it instead when given, e.g. {"unshare", "-n"}.
inline pid_t startBramblecove(std::vector<std::string> args, const std::filesystem::path& dir,
                              std::vector<std::string> wrapper = {}) {
    args.insert(args.begin(), BC_BRAMBLECOVE);
    args.insert(args.begin(), wrapper.begin(), wrapper.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::filesystem::path errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

/// What the child started in `dir` has written on stderr so far.
inline std::string bramblecoveStderr(const std::filesystem::path& dir) {
    std::ifstream in(dir / "stderr.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Waits for a child from startBramblecove to end; with a limit, kills it (SIGKILL, exit code
/// -1) when it has not ended after that many seconds, so a run that ignores a stop fails fast.
inline RunOutcome finishBramblecove(pid_t pid, const std::filesystem::path& dir,
                                    int killAfterSeconds = 0) {
    RunOutcome out;
    int status = 0;
    pid_t done = 0;
    for (int waited = 0; pid > 0 && killAfterSeconds > 0 && done == 0; waited += 10) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0 && waited >= killAfterSeconds * 1000) kill(pid, SIGKILL);
        if (done == 0) usleep(10'000);
    }
    if (pid > 0 && done == 0) done = waitpid(pid, &status, 0);
    if (done == pid && WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
    out.err = bramblecoveStderr(dir);
    return out;
}

/// Runs it in `dir` to its end (stdout to /dev/null, stderr kept in dir/stderr.txt).
inline RunOutcome runBramblecove(std::vector<std::string> args, const std::filesystem::path& dir,
                                 std::vector<std::string> wrapper = {}) {
    return finishBramblecove(startBramblecove(std::move(args), dir, std::move(wrapper)), dir);
}
