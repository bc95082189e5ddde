// Plays one board of the nail game through the real executable, headless, from a touch replay.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunBramblecove.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the program twice with the same seed. The first run only dumps the scene to learn where the
// nails lie; the second replays taps at those places and dumps again, to show that the boards have
// changed. The plan depends on both runs dealing the same nails.
const std::string kNails = "Game/Toolbox/Boards/Board0/Nails/Nail";

class ToolboxRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("bc_toolbox_run_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    nlohmann::json dump() const {
        // Both runs write the same file name, so this reads the latest run only.
        std::ifstream in(dir_ / "s.json");
        return nlohmann::json::parse(in).at("objects");
    }
    /// World positions of the nails of board 0 in the last dump.
    std::vector<nlohmann::json> nails() const {
        std::vector<nlohmann::json> out;
        for (const auto& o : dump()) {
            // The nails of a board share one path, so a single comparison collects them all.
            if (o["path"] == kNails) out.push_back(o["position"]);
        }
        return out;
    }
    // Returns a reference into the list passed in, so the caller must keep that list alive.
    const nlohmann::json& object(const nlohmann::json& objects, const std::string& path) const {
        for (const auto& o : objects) {
            if (o["path"] == path) return o;
        }
        static const nlohmann::json none;
        ADD_FAILURE() << "no " << path;
        return none;
    }

    fs::path dir_;
};

TEST_F(ToolboxRunTest, AReplayThatHammersEveryNailFlushBringsTheNextBoard) {
    const std::vector<std::string> common = {
        "--headless", "--skip-intro", "--seed", "11", "--screen", "6", "--dump-scene", "s.json"};
    auto first = common;
    first.insert(first.end(), {"--seconds", "0.5"});
    RunOutcome r = runBramblecove(first, dir_);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<nlohmann::json> positions = nails();
    ASSERT_GE(positions.size(), 3u);

    // Three taps on each nail where it is drawn, each after the hammer is back.
    std::ofstream replay(dir_ / "hammer.txt");
    double t = 0.5;
    // Taps start half a second apart. Three nails take nine taps, from 0.5 s to 4.5 s, and leave t
    // at 5.0.
    for (const auto& p : positions) {
        const std::string at = "w:" + p[0].dump() + " " + p[1].dump();
        for (int k = 0; k < 3; ++k, t += 0.5)
            replay << t << " 0 down " << at << "\n" << t + 0.05 << " 0 up " << at << "\n";
    }
    // Closing writes out the buffered lines before the program reads them.
    replay.close();
    auto second = common;
    // The extra 3 s give the boards time to wait and slide after the last tap.
    second.insert(second.end(), {"--input", "hammer.txt", "--seconds", std::to_string(t + 3.0)});
    r = runBramblecove(second, dir_);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const nlohmann::json objects = dump();
    EXPECT_EQ(object(objects, "Game/Toolbox/Boards/Board1")["position"][1], 0.0);
    EXPECT_EQ(object(objects, "Game/Toolbox/Boards/Board0")["position"][1], -15.0);
    EXPECT_TRUE(nails().empty());
    int fresh = 0;
    for (const auto& o : objects) {
        // An active first stage marks a nail not yet struck, so these belong to the new board,
        // which holds at least three.
        if (o["path"] == "Game/Toolbox/Boards/Board1/Nails/Nail/Stage1" && o["active"]) ++fresh;
    }
    EXPECT_GE(fresh, 3);
}

}  // namespace
