#pragma once
// Runs the bramblecove executable as a child process, as a user would. The test program defines
// BC_BRAMBLECOVE as the executable's path.
#include <fcntl.h>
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

/// Runs it in `dir` (stdout to /dev/null, stderr kept in dir/stderr.txt). `wrapper` (found on
/// PATH) runs it instead when given, e.g. {"unshare", "-n"}.
inline RunOutcome runBramblecove(std::vector<std::string> args, const std::filesystem::path& dir,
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
    RunOutcome out;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            out.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    out.err = ss.str();
    return out;
}
