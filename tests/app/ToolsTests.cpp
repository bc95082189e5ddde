#include "support/EngineTest.h"

#include "app/Tools.h"
#include "platform/render/Texture.h"
#include "platform/services/Platform.h"

#include <httplib.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

using Helpers::Tools;

TEST(ToolsTest, HexToColorAcceptsItsForms) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Six digits give full alpha and eight carry their own, with "#", "0x" or no prefix. Hex 80 is
    // 128.
    const Case cases[] = {
        {"#FF000080", Color::rgba8(255, 0, 0, 128)},
        {"00ff00", Color::rgba8(0, 255, 0, 255)},
        {"0x0000FF", Color::rgba8(0, 0, 255, 255)},
        {"0x336699cc", Color::rgba8(0x33, 0x66, 0x99, 0xcc)},
        {"1234567", Color::rgba8(0x12, 0x34, 0x56, 255)},  // 7 characters: full alpha
    };
    for (const Case& c : cases) EXPECT_EQ(Tools::hexToColor(c.text), c.expected) << c.text;
}

TEST(ToolsTest, HexToColorRefusesBadText) {
    // Only one prefix is stripped: a doubled or interleaved one is not a colour.
    for (const char* bad : {"0XFF0000", "#12345", "GG0000", "", "#-10000", "00xx112233",
                            "0x0x112233", "##112233", "#0x112233"}) {
        EXPECT_THROW(Tools::hexToColor(bad), std::invalid_argument) << bad;
    }
}

// The start is included and the end is not, in both directions: 5 to 2 gives 5, 4, 3. Equal bounds
// give an empty list.
TEST(ToolsTest, ConsecutiveNumbersRunBothWays) {
    EXPECT_EQ(Tools::GenerateConsecutiveNumbers(0, 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Tools::GenerateConsecutiveNumbers(5, 2), (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(Tools::GenerateConsecutiveNumbers(2, -1), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(Tools::GenerateConsecutiveNumbers(3, 3).empty());
}

TEST(ToolsTest, AnglesAndTextHelpers) {
    EXPECT_NEAR(Tools::AngleBetweenVector2({0, 0}, {0, -1}), -90.f, 1e-4f);
    EXPECT_NEAR(Tools::AngleBetweenVector2({0, 0}, {-1, 0}), 180.f, 1e-4f);
    EXPECT_NEAR(Tools::AngleBetweenVector2({1, 1}, {2, 2}), 45.f, 1e-4f);
    const std::pair<const char*, const char*> upper[] = {
        {"hamster", "Hamster"},   {"a", "A"},   {"", ""},     {"été", "Été"}, {"é", "É"},
        {"ñandú ñu", "Ñandú ñu"}, {"øl", "Øl"}, {"1a", "1a"},
    };
    for (const auto& [text, expected] : upper) {
        EXPECT_EQ(Tools::FirstLetterToUpper(text), expected) << text;
    }
    EXPECT_EQ(Tools::FirstLetterToUpper("\xff\xfe"
                                        "ab"),
              "\xff\xfe"
              "ab");  // not UTF-8: kept
    // Only non-spacing marks go; what has no canonical decomposition stays as it is.
    const std::pair<const char*, const char*> stripped[] = {
        {"canción ó", "cancion o"},
        {"ø", "ø"},
        {"Ångström Ça", "Angstrom Ca"},
        {"e\u0301", "e"},                  // an already decomposed accent
        {"\uFB01", "\uFB01"},              // a compatibility ligature is not canonical
        {"\u0915\u093E", "\u0915\u093E"},  // a spacing mark (Mc) is kept
        {"", ""},
        {"\xff"
         "ab",
         "\xff"
         "ab"},  // not UTF-8: kept
    };
    for (const auto& [text, expected] : stripped) {
        EXPECT_EQ(Tools::RemoveDiacritics(text), expected) << text;
    }
}

TEST(ToolsTest, LineIntersection) {
    // A value that no intersection here can produce. It is restored before the later calls, so the
    // final check shows that a false result leaves the output untouched.
    Vec2 at{-9, -9};
    EXPECT_TRUE(Tools::lineIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, at));
    EXPECT_NEAR(at.x, 1.f, 1e-5f);
    EXPECT_NEAR(at.y, 1.f, 1e-5f);
    at = {-9, -9};
    EXPECT_TRUE(Tools::lineIntersection({0, 0}, {1, 1}, {1, 1}, {2, 0}, at));  // touching ends
    EXPECT_NEAR(at.x, 1.f, 1e-5f);
    at = {-9, -9};
    EXPECT_FALSE(Tools::lineIntersection({0, 0}, {2, 2}, {1, 1}, {3, 3}, at));  // collinear
    EXPECT_FALSE(Tools::lineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}, at));  // parallel
    EXPECT_EQ(at, Vec2(-9, -9));
}

TEST(ToolsTest, ScaleTextureSamplesFromTheEdgeWithoutAHalfPixelOffset) {
    // 2x2 to 4x4: column c samples u = c / 4, i.e. source x = 2u - 0.5 clamped, so the columns
    // weigh the right-hand source pixel 0, 0, 1/2, 1 (with an offset it would be 0, 1/4, 3/4, 1).
    // Rows likewise.
    const Color32 source[4] = {{0, 0, 0}, {200, 0, 0}, {0, 100, 0}, {0, 0, 240}};
    auto texture = Texture::fromPixels(2, 2, source, Texture::Format::RGB24);
    auto scaled = Tools::ScaleTexture(*texture, 4, 4);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->size(), Vec2i(4, 4));
    EXPECT_EQ(scaled->format(), Texture::Format::RGB24);
    const float weight[4] = {0.f, 0.f, 0.5f, 1.f};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Column and row weights multiply, as in bilinear filtering. At c = r = 2 both are
            // 1/2, which gives red 200/4 = 50, green 100/4 = 25 and blue 240/4 = 60. The tolerance
            // of 1 leaves room for rounding to bytes.
            const float wx = weight[c], wy = weight[r];
            const Color32 got = scaled->getPixel(c, r);
            EXPECT_NEAR(got.r, 200 * wx * (1 - wy), 1) << c << "," << r;
            EXPECT_NEAR(got.g, 100 * (1 - wx) * wy, 1) << c << "," << r;
            EXPECT_NEAR(got.b, 240 * wx * wy, 1) << c << "," << r;
            EXPECT_EQ(got.a, 255);
        }
    }
    EXPECT_EQ(Tools::ScaleTexture(*texture, 0, 4), nullptr);
}

/// Awaits the probe from a sequence, as the game does.
struct Prober : Component {
    bool available = false;
    bool answered = false;
    Sequence run() {
        co_await Tools::internetNetworkAvailable(available);
        answered = true;
    }
};

class ToolsEngineTest : public EngineTest {
protected:
    /// The probe's answer, frames running until it comes.
    bool probe() {
        auto* prober = Object::create("Prober")->addComponent<Prober>();
        prober->startSequence("probe", prober->run());
        for (int i = 0; i < 5000 && !prober->answered; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        EXPECT_TRUE(prober->answered);
        const bool available = prober->available;
        Object::destroy(&prober->object());
        return available;
    }
    void onEngineCreated(Engine& engine) override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("bramblecove-tools-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        Platform::Parts parts = Platform::testParts(BC_TEST_ASSETS, dataDir);
        parts.settings.probeAddress = probeAddress;
        parts.settings.probeMarker = "schema.org/WebPage";
        engine.addSystem(std::make_unique<Platform>(std::move(parts)));
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(dataDir);
    }
    std::string probeAddress = "http://127.0.0.1:1/";
    std::filesystem::path dataDir;
};

TEST_F(ToolsEngineTest, ShuffleKeepsEveryElement) {
    std::vector<int> numbers = Tools::GenerateConsecutiveNumbers(0, 50);
    Tools::ShuffleNumbers(numbers);
    std::vector<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Tools::GenerateConsecutiveNumbers(0, 50));
    // Would fail as well if a shuffle happened to return the original order, but for 50 distinct
    // numbers that is one order in 50 factorial.
    EXPECT_NE(numbers, sorted);
    std::vector<int> one{7};
    Tools::ShuffleNumbers(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(ToolsEngineTest, ProbeWithTheServerDownIsFalse) { EXPECT_FALSE(probe()); }

class ProbeTest : public ToolsEngineTest {
protected:
    void SetUp() override {
        server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            if (splitAt == 0) {
                res.set_content(body, "text/html");
                return;
            }
            // Two chunks with a pause between them, so the client sees two reads. Not a text
            // type: the server would compress text and send it in one block at the end. The
            // second chunk goes after the probe has returned and the next case has begun, so it
            // is sent from copies.
            res.set_chunked_content_provider(
                "application/octet-stream",
                [body = body, split = splitAt](std::size_t, httplib::DataSink& sink) {
                    sink.write(body.data(), split);
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    sink.write(body.data() + split, body.size() - split);
                    sink.done();
                    return true;
                });
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        probeAddress = "http://127.0.0.1:" + std::to_string(port) + "/";
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        ToolsEngineTest::SetUp();
    }
    void TearDown() override {
        ToolsEngineTest::TearDown();
        server.stop();
        thread.join();
    }
    httplib::Server server;
    std::thread thread;
    int status = 200;
    std::string body;
    /// Non-zero: the body goes out in two chunks, split there.
    std::size_t splitAt = 0;
};

TEST_F(ProbeTest, AcceptsOnlyStatusesUpTo298WithTheMarkerInTheFirst80Characters) {
    const std::string page = R"(<html itemscope itemtype="http://schema.org/WebPage" lang="en">)";
    struct Case {
        int status;
        std::string body;
        bool expected;
        std::size_t splitAt = 0;
    };
    const Case cases[] = {
        {200, page, true},
        {298, page, true},
        {299, page, false},
        {404, page, false},
        {200, "<html><title>Sign in to the network</title></html>", false},
        {200, std::string(80, ' ') + page, false},  // marker beyond the first 80 characters
        {200, page, false, 16},  // one read: the marker only comes in the second chunk
        {200, page, true, 60},   // the marker is whole in the first chunk
    };
    for (const Case& c : cases) {
        status = c.status;
        body = c.body;
        splitAt = c.splitAt;
        EXPECT_EQ(probe(), c.expected)
            << c.status << " " << c.body.size() << " split at " << c.splitAt;
    }
}
