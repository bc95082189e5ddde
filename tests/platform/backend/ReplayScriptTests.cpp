/*
 * Checks replay scripts from text to input: parsing lines into events sorted by time, refusing bad
 * lines and unsuitable files with an exact message, and feeding due events to the engine's input.
 * The parsing and loading tests need no engine; the feeding tests use the engine fixture. There,
 * beginFrame opens a simulated frame and feedUntil then delivers what has come due by the given
 * time. That order matters, because beginFrame ends what lasts for a single frame, such as a press
 * of the back key.
 */
#include "platform/backend/ReplayScript.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

TEST(ReplayScript, ParsesPixelsWorldUnitsCommentsAndBlankLines) {
    std::string error;
    auto script = ReplayScript::parse(
        "# a tap and a drag\n"
        "\n"
        "0.5 0 down w:1.25 -2   # world units\n"
        "0.25 1 down 640 360\n"
        "0.5 1 hold 640 360\n"
        "0.75 0 move w:1.5 w:-2.5\n"
        "1 0 up 10.5 20\n"
        "1 1 cancel 0 0\r\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& e = script->events();
    ASSERT_EQ(e.size(), 6u);
    // Sorted by time, equal times in file order.
    EXPECT_EQ(e[0].finger, 1);
    // The event at 0.25 stands on the fourth line of the text: the comment and the blank line
    // count, and sorting does not renumber.
    EXPECT_EQ(e[0].line, 4);
    EXPECT_EQ(e[1].phase, ReplayScript::Phase::Down);
    // The prefix on x is enough to put the whole point in world units; y is written as a plain -2
    // in this line.
    EXPECT_TRUE(e[1].world);
    EXPECT_EQ(e[1].position, Vec2(1.25f, -2.f));
    EXPECT_EQ(e[2].phase, ReplayScript::Phase::Hold);
    EXPECT_TRUE(e[3].world);
    EXPECT_EQ(e[3].position, Vec2(1.5f, -2.5f));
    EXPECT_FALSE(e[4].world);
    EXPECT_EQ(e[4].position, Vec2(10.5f, 20.f));
    // This line ends in a carriage return and a newline, and the carriage return must not spoil
    // the last field.
    EXPECT_EQ(e[5].phase, ReplayScript::Phase::Cancel);
    EXPECT_DOUBLE_EQ(script->endTime(), 1.0);
}

TEST(ReplayScript, BadLinesAreErrorsWithTheirLineNumber) {
    struct Case {
        const char* text;
        // The start of the expected message. The number is the line within the text, counted from
        // 1 and including comments, so "soon" after "# ok" is reported on 2.
        const char* error;
    } cases[] = {
        {"0.5 0 down 1\n", "1: expected 5 fields"},
        {"# ok\nsoon 0 down 1 2\n", "2: bad time 'soon'"},
        {"-1 0 down 1 2\n", "1: bad time"},
        {"0 x down 1 2\n", "1: bad finger id 'x'"},
        {"0 0 press 1 2\n", "1: bad phase 'press'"},
        {"0 0 down 1 w:2\n", "1: y is in world units but x is not"},
        {"0 0 down w:a 2\n", "1: bad x 'w:a'"},
        {"0 0 down 1 2 3\n", "1: expected 5 fields"},
        // Never due: they would end no run and hold back every later event.
        {"inf 0 down 1 2\n", "1: bad time 'inf'"},
        {"0.5 0 down 1 2\nnan 0 up 1 2\n", "2: bad time 'nan'"},
        {"0 0 down nan 2\n", "1: bad x 'nan'"},
        {"0 0 down w:1 w:-inf\n", "1: bad y 'w:-inf'"},
        {"0 0 down w:inf 2\n", "1: bad x 'w:inf'"},
        {"0 0 move 1 -nan\n", "1: bad y '-nan'"},
        {"0.5 back 1\n", "1: expected 5 fields (time finger phase x y) or 2 (time back)"},
        {"0.5 0 back 1 2\n", "1: bad phase 'back'"},
        {"soon back\n", "1: bad time 'soon'"},
        // A run lasts until its last event: none may be later than a day.
        {"86400.001 0 down 1 2\n", "1: bad time '86400.001' (seconds, from 0 to 86400: a day)"},
        {"1e308 0 down 1 2\n", "1: bad time '1e308'"},
        // Bytes that are not text are escaped, never echoed raw.
        {"1\xff\x1b 0 down 1 2\n", "1: bad time '1\\xff\\x1b'"},
        {"0 0 down 1\xc3 2\n", "1: bad x '1\\xc3'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayScript::parse(c.text, error)) << c.text;
        // Compares only the beginning, so a row may leave out the explanation that follows the
        // reason.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ReplayScript, LoadRefusesMissingFilesFoldersAndHugeFilesBeforeReadingThem) {
    const fs::path dir = fs::temp_directory_path() / ("bc_replay_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path huge = dir / "huge.txt";
    std::ofstream(huge) << "0 0 down 1 2\n";
    // One byte past the limit is enough to be refused.
    fs::resize_file(huge, ReplayScript::kMaxFileBytes + 1);  // sparse: nothing is written
    const std::pair<fs::path, const char*> cases[] = {
        {"/nonexistent/replay.txt", ": cannot read"},
        {dir, ": is a folder"},
        {huge, ": is larger than 64 MiB"},
    };
    for (const auto& [file, why] : cases) {
        std::string error;
        EXPECT_FALSE(ReplayScript::load(file.string(), error)) << file;
        // The message starts with the file's name exactly as it was passed to load, followed by
        // the reason.
        EXPECT_EQ(error.rfind(file.string() + why, 0), 0u) << error;
    }
    fs::remove_all(dir);
}

using ReplayFeedTest = EngineTest;

TEST_F(ReplayFeedTest, FeedsDueEventsAndMapsWorldPointsThroughTheMainCamera) {
    engine().setScreenSize({200, 100});
    Object* cam = Object::create("Camera");
    // World points in the script are mapped through the main camera, which this tag marks.
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->setOrthographicSize(5);  // 10 pixels per unit, centre (100, 50)

    std::string error;
    auto script =
        ReplayScript::parse("0.1 7 down w:1 -2\n0.2 7 move 30 40\n0.3 7 up 30 40\n", error);
    ASSERT_TRUE(script);
    Input& input = engine().input();
    input.beginFrame();
    script->feedUntil(0.05, input);
    EXPECT_TRUE(input.frameTouches().empty());
    // An event is due once the time reaches it, so 0.1 delivers the event at 0.1, still within the
    // first frame.
    script->feedUntil(0.1, input);
    ASSERT_EQ(input.frameTouches().size(), 1u);
    EXPECT_EQ(input.frameTouches()[0].fingerId, 0);  // device id 7 is the first finger down
    // World (1, -2) at 10 pixels per unit from the centre (100, 50) gives x = 100 + 10 = 110 and y
    // = 50 - 20 = 30, so pixel y grows in the same direction as world y.
    EXPECT_EQ(input.frameTouches()[0].position, Vec2(110, 30));
    input.beginFrame();
    script->feedUntil(0.2, input);
    EXPECT_EQ(input.frameTouches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.frameTouches()[0].position, Vec2(30, 40));
    EXPECT_FALSE(script->finished());
    input.beginFrame();
    // A time far past the last event delivers what is left, which is the single up at 0.3.
    script->feedUntil(10, input);
    EXPECT_EQ(input.frameTouches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(script->finished());
}

TEST_F(ReplayFeedTest, ABackLinePressesTheBackKeyInTheFrameItComesDue) {
    std::string error;
    // A back line has two fields, time and word; the trailing comment is not counted as fields.
    auto script = ReplayScript::parse("0.1 0 down 5 5\n0.2 back   # the device's key\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 2u);
    EXPECT_EQ(script->events()[1].phase, ReplayScript::Phase::Back);
    Input& input = engine().input();
    input.beginFrame();
    script->feedUntil(0.1, input);
    EXPECT_FALSE(input.backDown());
    input.beginFrame();
    script->feedUntil(0.2, input);
    EXPECT_TRUE(input.backDown());
    EXPECT_EQ(input.frameTouches().size(), 1u);  // the finger is still down: no touch for it
    // Nothing in the script releases the key: starting the next frame is what ends the press.
    input.beginFrame();
    EXPECT_FALSE(input.backDown());
}
