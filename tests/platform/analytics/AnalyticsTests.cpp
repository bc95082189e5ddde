/*
 * Checks that events are appended to analytics.jsonl, one JSON object to a line, in a folder that
 * a callback supplies. The tests write events, read the file back and parse it line by line, which
 * covers escaping, writes from several threads at once and folders that cannot be used.
 */
#include "platform/analytics/FileAnalytics.h"
#include "platform/services/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <thread>

TEST(FileAnalytics, EachEventIsOneJsonLineWithNameAndParametersOnly) {
    TempDir dir;
    FileAnalytics analytics([&] { return dir.path(); });
    analytics.logEvent("velmoraAds", {{"moreApps", "hamsters"}});
    // The line break in the value has to be written in escaped form. Written raw, it would split
    // the record over two lines and the parse would fail.
    analytics.logEvent("funnel", {{"step", "línea \"dos\"\n"}});
    analytics.logEvent("empty", {});

    std::istringstream lines(TempDir::read(dir / "analytics.jsonl"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);)
        events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], nlohmann::json::parse(
                             R"({"event": "velmoraAds", "params": {"moreApps": "hamsters"}})"));
    EXPECT_EQ(events[1]["params"]["step"], "línea \"dos\"\n");
    EXPECT_EQ(events[2]["params"], nlohmann::json::object());
    for (auto& e : events) EXPECT_EQ(e.size(), 2u);  // nothing about the device or the child
}

TEST(FileAnalytics, EventsFromManyThreadsNeverInterleave) {
    TempDir dir;
    FileAnalytics analytics([&] { return dir.path(); });
    std::vector<std::thread> threads;
    // Four threads with 50 events each give the 200 lines expected below. The long values make a
    // torn or mixed write likely to show up as a line that is not valid JSON.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                analytics.logEvent("e", {{"v", std::string(200, char('a' + t))}});
        });
    }
    for (auto& t : threads) t.join();
    std::istringstream lines(TempDir::read(dir / "analytics.jsonl"));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_EQ(count, 200);
}

TEST(FileAnalytics, UnwritableFolderDropsTheEventWithoutThrowing) {
    TempDir dir;
    // The subfolder is not created beforehand, so there is nowhere to write the file.
    FileAnalytics analytics([&] { return dir / "not-there"; });
    EXPECT_NO_THROW(analytics.logEvent("e", {}));
    // Here the callback itself throws, and logEvent has to swallow that too. The constructor
    // stands outside the check, so it must not throw either.
    FileAnalytics noFolder([]() -> std::filesystem::path { throw std::runtime_error("no home"); });
    EXPECT_NO_THROW(noFolder.logEvent("e", {}));
}
