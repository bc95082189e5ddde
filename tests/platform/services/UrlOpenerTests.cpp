/*
 * Tests which addresses an opener accepts and how an accepted one reaches the program it launches.
 * The static check is tried on its own, then through an opener built on a callback, where a
 * refusal has to come before the launcher is called. The last two tests build the opener on a
 * program path instead, one a real script and one a file that does not exist. The log sink is
 * global, so the test that replaces it resets it before reading the captured lines.
 */
#include "platform/core/Log.h"
#include "platform/services/TempDir.h"
#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(UrlOpener, OnlyHttpAndHttpsAddressesWithAHostAndMarketAddressesAreAllowed) {
    for (const char* ok :
         {"http://a.example", "https://play.example/store/apps/details?id=com.velmora.x",
          "HTTPS://A.EXAMPLE", "market://details?id=com.velmora.x", "http://[::1]:8765/x",
          "https://user@a.example:8443?q"}) {
        EXPECT_TRUE(UrlOpener::isAllowed(ok)) << ok;
    }
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://a.example", "-http://a.example",
          " http://a.example", "http://", "market:", "http://a.example\nrm", "", "mailto:a@b",
          // No host: nothing before the path, query or fragment but a user or a port.
          "https:///store/apps/details?id=com.velmora.x", "http://:8080/", "https://user@/x",
          "https://?q=1", "http://#top", "http://[]/"}) {
        EXPECT_FALSE(UrlOpener::isAllowed(bad)) << bad;
    }
    int launched = 0;
    // Returns true as a successful launch would, so the false below can only come from the address
    // check.
    UrlOpener opener([&](const std::string&) { return ++launched, true; });
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_EQ(launched, 0);
}

TEST(UrlOpener, RefusedAddressIsLoggedOnOneShortLine) {
    std::vector<std::string> logged;
    Log::setSink([&](LogLevel, const std::string& line) { logged.push_back(line); });
    UrlOpener opener([](const std::string&) { return true; });
    // Over a million characters (1 << 20) follow the control characters, so the line must be cut,
    // while the escaped start still has to fit under 200.
    EXPECT_FALSE(opener.open("http://a.example\n\x1b[2J" + std::string(1 << 20, 'x')));
    Log::setSink({});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].find_first_of("\n\x1b"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("http://a.example\\n\\x1b[2J"), std::string::npos) << logged[0];
    EXPECT_LT(logged[0].size(), 200u);
}

TEST(UrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    TempDir dir;
    const auto out = dir / "argv.txt";
    // Records its argument count and each argument on its own line, then publishes the file.
    const auto script = dir.write(
        "record.sh",
        "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
            out.string() + ".part\" && mv \"" + out.string() + ".part\" \"" + out.string() +
            "\"\n");
    ::chmod(script.c_str(), 0755);
    // A shell would split this at the space and semicolons and run the touch, leaving a file named
    // pwned.
    const std::string evil =
        "https://a.example/x y?q='1'\";touch " + (dir / "pwned").string() + ";$(id)`id`";

    UrlOpener opener(script.string());
    ASSERT_TRUE(opener.open(evil));
    // Waits up to 500 x 10 ms, 5 seconds, since open() may return before the script ends.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(TempDir::read(out), "1\n" + evil + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(UrlOpener, MissingProgramIsAFailureNotACrash) {
    UrlOpener opener("/nonexistent/bramblecove-opener");
    EXPECT_FALSE(opener.open("https://a.example"));
}
