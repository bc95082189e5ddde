// The game as a user starts it, on a machine without an audio device or without a network:
// it runs its frames and exits normally.
#include "platform/services/TempDir.h"
#include "support/RunBramblecove.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(RunWithoutDevices, WindowedGameRunsWithNoAudioDevice) {
    TempDir dir;
    // Names no backend, so neither OpenAL nor SDL can open a device.
    ::setenv("ALSOFT_DRIVERS", "none-such", 1);
    ::setenv("SDL_AUDIODRIVER", "none-such", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto run =
        runBramblecove({"--skip-intro", "--seconds", "2", "--screen", "4", "--data-dir",
                        dir.path().string(), "--dump-scene", "scene.json"},
                       dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "scene.json")) << run.err;
}

TEST(RunWithoutDevices, HeadlessGameRunsWithNoNetwork) {
    if (std::system("unshare -n true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "cannot make a network namespace here";
    TempDir dir;
    const auto run =
        runBramblecove({"--headless", "--skip-intro", "--seconds", "5", "--screen", "1",
                        "--data-dir", dir.path().string(), "--dump-scene", "scene.json"},
                       dir.path(), {"unshare", "-n"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "scene.json")) << run.err;
}
