/*
 * Checks the remote configuration through its public calls: fetch() starts a transfer and hands
 * back a task, the answer is parsed and held, and activate() makes it visible to getString(). The
 * transfer is replaced by a function given to the constructor, either one that returns the answer
 * or one that is handed a callback for later, so no network is used. Continuations run on another
 * thread, which is why most tests wait on a continuation before they look at the status. The last
 * test does the same for the fake, whose fetches end when the test says so.
 */
#include "platform/core/Log.h"
#include "platform/remote/DesktopRemoteConfig.h"
#include "platform/remote/FakeRemoteConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

DesktopRemoteConfig::Fetcher serving(std::string body, std::string error = {},
                                     std::atomic<int>* calls = nullptr) {
    // Captures by value, because the fetcher runs after serving() has returned. Only the pointer
    // to the counter is copied, so the counter must outlive the config; it is atomic because the
    // fetch may run on another thread.
    return [=](const std::string&) {
        if (calls) ++*calls;
        return DesktopRemoteConfig::Fetched{body, error};
    };
}

// Attaches a continuation and waits for it; returns the thread it ran on.
std::thread::id continuationThread(RemoteFetchTask& task) {
    // The lambda refers to this local promise, so the function must not return before the
    // continuation has run; get() ensures that. The check is an EXPECT because ASSERT macros need
    // a function returning void.
    std::promise<std::thread::id> ran;
    task.continueWith([&](RemoteFetchTask&) { ran.set_value(std::this_thread::get_id()); });
    auto f = ran.get_future();
    EXPECT_EQ(f.wait_for(5s), std::future_status::ready);
    return f.get();
}

}  // namespace

TEST(DesktopRemoteConfig, ContinuationRunsOffTheMainThreadEvenWhenAttachedLate) {
    DesktopRemoteConfig config("file:///x.json", serving(R"({"ads_vm_apps": "n.1"})"));
    auto task = config.fetch(0s);
    // continuationThread() also serves as the wait: once it returns, the task has ended and the
    // next checks can't race with it.
    EXPECT_NE(continuationThread(*task), std::this_thread::get_id());
    ASSERT_TRUE(task->isCompleted());
    EXPECT_TRUE(task->succeeded());
    EXPECT_NE(continuationThread(*task), std::this_thread::get_id());  // attached after the end
}

TEST(DesktopRemoteConfig, AFetchAnsweredLaterCompletesWhenTheAnswerComes) {
    // The browser's way: the transfer starts and returns; its answer comes later, from
    // whatever ends it.
    std::function<void(DesktopRemoteConfig::Fetched)> answer;
    DesktopRemoteConfig config(
        "http://127.0.0.1/rc.json",
        [&answer](const std::string&, std::function<void(DesktopRemoteConfig::Fetched)> done) {
            // Each fetch overwrites this variable, so answer() ends the latest one.
            answer = std::move(done);
        });
    auto task = config.fetch(0s);
    // The transfer function must have been called before fetch() returned, or there would be
    // nothing to answer with.
    ASSERT_TRUE(answer);
    EXPECT_FALSE(task->isCompleted());
    EXPECT_EQ(config.lastFetchStatus(), RemoteFetchStatus::Pending);
    // Joining the thread means the answer was fully handled before the checks below, so they need
    // no further wait.
    std::thread([&] { answer({R"({"ads_vm_apps": "n.3"})", {}, false}); }).join();
    ASSERT_TRUE(task->isCompleted());
    EXPECT_TRUE(task->succeeded());
    EXPECT_TRUE(config.activate());
    EXPECT_EQ(config.getString("ads_vm_apps"), "n.3");

    // An age of 0s forces a new transfer although the last one has just succeeded. This time the
    // answer is given on the test's own thread.
    auto failed = config.fetch(0s);
    answer({{}, "HTTP 500", false});
    EXPECT_TRUE(failed->isCompleted());
    EXPECT_FALSE(failed->succeeded());
    EXPECT_EQ(failed->error(), "HTTP 500");
    EXPECT_EQ(config.lastFetchStatus(), RemoteFetchStatus::Failure);
}

TEST(DesktopRemoteConfig, FetchedValuesShowOnlyAfterActivation) {
    DesktopRemoteConfig config("http://127.0.0.1/rc.json",
                               serving(R"({"ads_vm_apps": "n.2|m.x", "other": ""})"));
    config.setDefaults({{"ads_vm_apps", "n.0|n.1"}, {"only_default", "d"}});
    EXPECT_EQ(config.lastFetchStatus(), RemoteFetchStatus::NoFetchYet);
    auto task = config.fetch(0s);
    continuationThread(*task);
    EXPECT_EQ(config.lastFetchStatus(), RemoteFetchStatus::Success);
    // The fetch has succeeded, yet the default still shows: new values are held back until
    // activate().
    EXPECT_EQ(config.getString("ads_vm_apps"), "n.0|n.1");
    EXPECT_TRUE(config.activate());
    EXPECT_EQ(config.getString("ads_vm_apps"), "n.2|m.x");
    EXPECT_EQ(config.getString("only_default"), "d");  // absent remotely: the default
    // An empty remote value and an unknown key both read as an empty string, so getString() alone
    // can't tell them apart.
    EXPECT_EQ(config.getString("other"), "");
    EXPECT_EQ(config.getString("nowhere"), "");
    EXPECT_FALSE(config.activate());  // nothing new
}

TEST(DesktopRemoteConfig, MalformedSourcesAndTransferErrorsAreFailedFetches) {
    // The first three arrive without a transfer error and fail in parsing: broken JSON, an array
    // instead of an object, and a value that is not a string. The last fails before there is a
    // body to parse.
    const std::pair<std::string, std::string> sources[] = {
        {"{not json", ""}, {"[\"a\"]", ""}, {R"({"ads_vm_apps": 3})", ""}, {"", "HTTP 500"}};
    for (const auto& [body, error] : sources) {
        SCOPED_TRACE(body + error);
        DesktopRemoteConfig config("http://127.0.0.1/rc.json", serving(body, error));
        config.setDefaults({{"ads_vm_apps", "n.0"}});
        auto task = config.fetch(0s);
        continuationThread(*task);
        EXPECT_FALSE(task->succeeded());
        EXPECT_FALSE(task->error().empty());
        EXPECT_EQ(config.lastFetchStatus(), RemoteFetchStatus::Failure);
        // A failed fetch leaves nothing to activate, so the default stays in force.
        EXPECT_FALSE(config.activate());
        EXPECT_EQ(config.getString("ads_vm_apps"), "n.0");
    }
}

TEST(DesktopRemoteConfig, AParseErrorNamesTheKeyAndTheReason) {
    // The expected texts are searched for within the message, which may say more. 1e400 is valid
    // JSON syntax but exceeds the range of a double. In the third case the key holds a real escape
    // character once parsed, and the message must spell it out as \x1b instead of passing it on
    // raw.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"ads_vm_apps": 1e400})", "value of 'ads_vm_apps': number out of range at line 1"},
        {R"({"ads_vm_apps": 3})", "value of 'ads_vm_apps' is not a string"},
        {"{\"ads\\u001b[2J\": 3}", "value of 'ads\\x1b[2J' is not a string"},
        {"{not json", "invalid JSON at line 1"},
        {R"(["a"])", "not a JSON object"},
    };
    for (const auto& [json, expected] : cases) {
        std::string error;
        EXPECT_FALSE(DesktopRemoteConfig::parse(json, error));
        EXPECT_NE(error.find(expected), std::string::npos) << json << ": " << error;
    }
}

TEST(DesktopRemoteConfig, AFetchCutShortByClosingFailsWithoutAWarning) {
    std::vector<LogLevel> levels;
    Log::setSink([&](LogLevel level, const std::string&) { levels.push_back(level); });
    {
        // The third field marks the answer as cancelled. The task still fails, but the log gets
        // one Info line in place of a warning.
        DesktopRemoteConfig config("http://127.0.0.1/rc.json", [](const std::string&) {
            return DesktopRemoteConfig::Fetched{"", "cancelled: the HTTP client shut down", true};
        });
        auto task = config.fetch(0s);
        continuationThread(*task);
        EXPECT_FALSE(task->succeeded());
        EXPECT_EQ(config.lastFetchStatus(), RemoteFetchStatus::Failure);
    }
    // The sink refers to the local vector, so it is removed before the vector goes away. The
    // config is destroyed first, so its messages are all in before they are counted.
    Log::setSink({});
    EXPECT_EQ(std::count(levels.begin(), levels.end(), LogLevel::Warning), 0);
    EXPECT_EQ(std::count(levels.begin(), levels.end(), LogLevel::Info), 1);
}

TEST(DesktopRemoteConfig, CacheAgeZeroAlwaysAsksTheSource) {
    std::atomic<int> calls = 0;
    DesktopRemoteConfig config("http://127.0.0.1/rc.json", serving(R"({"k": "v"})", "", &calls));
    // The task returned by fetch() is a temporary that lives until the end of the full expression,
    // which covers the whole wait.
    continuationThread(*config.fetch(0s));
    continuationThread(*config.fetch(0s));
    EXPECT_EQ(calls, 2);
    // The last success is far younger than an hour, so the source is not asked and the count stays
    // at 2, yet the task still succeeds and runs its continuation.
    auto cached = config.fetch(3600s);
    continuationThread(*cached);
    EXPECT_TRUE(cached->succeeded());
    EXPECT_EQ(calls, 2);
}

TEST(DesktopRemoteConfig, DestructionWaitsForTheFetchInFlight) {
    std::atomic<bool> finished = false;
    {
        DesktopRemoteConfig config("http://127.0.0.1/rc.json", [&](const std::string&) {
            std::this_thread::sleep_for(50ms);
            finished = true;
            return DesktopRemoteConfig::Fetched{"{}", ""};
        });
        // The task is dropped at once, so only the destructor of the config can wait out the 50
        // ms. Were it to return early, the flag would still be false.
        config.fetch(0s);
    }
    EXPECT_TRUE(finished);
}

TEST(FakeRemoteConfig, StaysPendingUntilTheTestEndsTheFetch) {
    FakeRemoteConfig config;
    config.setDefaults({{"ads_vm_apps", "n.0"}});
    auto task = config.fetch(0s);
    std::thread::id ranOn;
    task->continueWith([&](RemoteFetchTask& t) {
        ranOn = std::this_thread::get_id();
        if (t.succeeded()) config.activate();  // what the panel's continuation does
    });
    EXPECT_EQ(config.lastFetchStatus(), RemoteFetchStatus::Pending);
    EXPECT_FALSE(task->isCompleted());
    config.succeed({{"ads_vm_apps", "m.y"}});
    // A default-constructed id stands for no thread, so this shows that the continuation had
    // already run when succeed() returned. It also did the activation that the value below depends
    // on.
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(config.getString("ads_vm_apps"), "m.y");
    EXPECT_EQ(config.fetchCacheAges, std::vector<std::chrono::seconds>{0s});

    auto second = config.fetch(0s);
    config.fail();
    EXPECT_FALSE(second->succeeded());
    EXPECT_EQ(config.lastFetchStatus(), RemoteFetchStatus::Failure);
}
