/*
 * Checks the desktop and fake Android bridges and the UiThread queue. The desktop bridge runs
 * posted work in order on one other thread, so tests wait on a promise or on waitForUiThread()
 * before they read the results. The fake holds posted work until the test runs it, which needs no
 * waiting.
 */
#include "platform/android/AndroidPackageManager.h"
#include "platform/android/AndroidVibrator.h"
#include "platform/android/DesktopAndroidBridge.h"
#include "platform/android/FakeAndroidBridge.h"
#include "platform/android/UiThread.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

TEST(DesktopAndroidBridge, ActivityListsTheConfiguredPackagesAndVibrates) {
    DesktopAndroidBridge bridge({"com.velmora.a", "com.velmora.b"}, /*useHaptics=*/false);
    auto activity = bridge.currentActivity();
    ASSERT_TRUE(activity);
    // Repeated calls return the same activity object, not a new one each time.
    EXPECT_EQ(activity, bridge.currentActivity());
    auto packages = activity->getPackageManager().getInstalledPackages(0);
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(packages[1].packageName, "com.velmora.b");

    // A service the desktop bridge does not offer comes back as null, so callers have to check the
    // result.
    EXPECT_EQ(activity->getSystemService("audio"), nullptr);
    auto vibrator = activity->getSystemService("vibrator");
    ASSERT_TRUE(vibrator);
    std::mutex m;
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, const std::string& line) {
        std::lock_guard lock(m);
        lines.push_back(line);
    });
    vibrator->vibrate(40);
    // The sink refers to the local mutex and vector, so it is removed before they go out of scope.
    Log::setSink({});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "vibrate 40 ms"), lines.end());
}

TEST(DesktopAndroidBridge, RunOnUiThreadRunsInOrderOnOneOtherThread) {
    DesktopAndroidBridge bridge({}, false);
    auto activity = bridge.currentActivity();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::promise<void> done;
    // The exception must not end the thread or the queue: the three runnables posted after it
    // still have to run.
    activity->runOnUiThread([&] { throw std::runtime_error("a faulty runnable"); });
    for (int i = 0; i < 3; ++i) {
        activity->runOnUiThread([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
            // Set by the last runnable after its pushes, so once the future is ready both vectors
            // are complete and can be read here.
            if (i == 2) done.set_value();
        });
    }
    // The time limit turns a stalled UI thread into a failed test instead of a hang.
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[0], threads[2]);
}

TEST(DesktopAndroidBridge, WaitForUiThreadReturnsOnceAllPostedWorkHasRun) {
    DesktopAndroidBridge bridge({}, false);
    auto activity = bridge.currentActivity();
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i) {
        activity->runOnUiThread([&] {
            std::this_thread::sleep_for(20ms);  // a busy machine
            ++ran;
        });
    }
    bridge.waitForUiThread();
    EXPECT_EQ(ran, 3);
    // Work that a runnable posts is waited for too.
    activity->runOnUiThread([&] { activity->runOnUiThread([&] { ++ran; }); });
    bridge.waitForUiThread();
    EXPECT_EQ(ran, 4);
    bridge.waitForUiThread();  // nothing queued: returns at once
    activity->runOnUiThread([&] {
        // Called on the UI thread itself, where waiting for the queue to finish would include the
        // current runnable and never end.
        bridge.waitForUiThread();
        ++ran;
    });  // never waits on itself
    bridge.waitForUiThread();
    EXPECT_EQ(ran, 5);
}

TEST(UiThread, DestructionRunsWhatIsQueuedThenJoins) {
    // A plain int is enough, because it is read only after the destructor has joined the thread.
    int ran = 0;
    {
        UiThread ui;
        // Keeps the thread busy so that the five increments are most likely still queued when the
        // destructor starts.
        ui.post([] { std::this_thread::sleep_for(20ms); });
        for (int i = 0; i < 5; ++i) ui.post([&] { ++ran; });
    }
    EXPECT_EQ(ran, 5);
}

TEST(FakeAndroidBridge, RecordsVibrationsAndHoldsRunnablesForTheTest) {
    FakeAndroidBridge bridge;
    bridge.activity().installedPackages = {"com.velmora.x"};
    auto activity = bridge.currentActivity();
    EXPECT_EQ(activity->getPackageManager().getInstalledPackages(0)[0].packageName,
              "com.velmora.x");
    activity->getSystemService("vibrator")->vibrate(25);
    EXPECT_EQ(bridge.activity().vibrations, std::vector<std::int64_t>{25});

    bool ran = false;
    activity->runOnUiThread([&] { ran = true; });
    // Nothing runs until runUiThreadWork(), which returns the number of runnables it ran.
    EXPECT_FALSE(ran);
    EXPECT_EQ(bridge.activity().pendingUiThreadWork(), 1u);
    EXPECT_EQ(bridge.activity().runUiThreadWork(), 1);
    EXPECT_TRUE(ran);
}
