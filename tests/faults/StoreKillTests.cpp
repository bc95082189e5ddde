// SIGKILL the store writer at random moments: the store must always read back as the last
// value the writer reported or the one it was writing, never corrupt and never older.
// BC_STORE_KILLS sets the number of kills (default 50; scripts/long-runs kills uses 1000).
#include "faults/StoreRecord.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

extern char** environ;

namespace {

int killCount() {
    const char* env = std::getenv("BC_STORE_KILLS");
    return env ? std::max(1, std::atoi(env)) : 50;
}

struct Writer {
    pid_t pid = -1;
    int out = -1;  // the writer's stdout
    std::string received;

    explicit Writer(const std::filesystem::path& file) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string path = file.string();
        char* argv[] = {const_cast<char*>(BC_STORE_WRITER), path.data(), nullptr};
        if (posix_spawn(&pid, BC_STORE_WRITER, &actions, nullptr, argv, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out = fds[0];
    }
    ~Writer() {
        if (out >= 0) ::close(out);
    }

    /// Reads what is there, waiting up to `wait` for it. False at the end of the stream.
    bool read(std::chrono::milliseconds wait) {
        pollfd p{out, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return true;
        char buf[4096];
        ssize_t n = ::read(out, buf, sizeof buf);
        if (n <= 0) return false;
        received.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    /// After the writer died: everything it wrote.
    void drain() {
        while (read(std::chrono::milliseconds(1000))) {
        }
    }
    /// The last counter reported on a whole line, 0 when none.
    long lastAck() const {
        auto end = received.rfind('\n');
        if (end == std::string::npos) return 0;
        auto start = received.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        return std::stol(received.substr(start, end - start));
    }
};

bool anythingSetAside(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find("corrupt") != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(StoreKill, KilledWriterLeavesTheOldOrTheNewValue) {
    TempDir dir;
    const auto file = dir / KeyValueStore::kFileName;
    std::mt19937 random(20240611);
    long onDisk = 0;
    int killedMidWrite = 0;
    const int kills = killCount();
    for (int k = 0; k < kills; ++k) {
        Writer writer(file);
        ASSERT_GT(writer.pid, 0) << "cannot start " << BC_STORE_WRITER;
        // Let it get into its loop, then kill it a random moment later.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (writer.lastAck() == 0 && std::chrono::steady_clock::now() < until) {
            ASSERT_TRUE(writer.read(std::chrono::milliseconds(100))) << "writer ended early";
        }
        ASSERT_GT(writer.lastAck(), 0) << "writer never wrote";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        ::kill(writer.pid, SIGKILL);
        int status = 0;
        ::waitpid(writer.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited on its own";
        writer.drain();
        const long acked = writer.lastAck();

        KeyValueStore store(file);
        ASSERT_FALSE(anythingSetAside(dir.path())) << "store found corrupt after kill " << k;
        const auto value = StoreRecord::counter(store.getString(StoreRecord::kKey));
        ASSERT_TRUE(value) << "no whole record after kill " << k;
        ASSERT_GE(*value, acked) << "a reported write was lost after kill " << k;
        ASSERT_LE(*value, acked + 1) << "a value nobody wrote after kill " << k;
        ASSERT_GE(*value, onDisk) << "the store went back in time after kill " << k;
        if (*value == acked + 1) ++killedMidWrite;
        onDisk = *value;
    }
    std::printf("%d kills, %d between a write and its report, %ld records written\n", kills,
                killedMidWrite, onDisk);
}
