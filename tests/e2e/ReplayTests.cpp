// Whole screens played through the real executable, headless. Each case is two files in this
// folder: NAME.replay (touches, docs/running.md) and NAME.json, what the run must show:
//
//   {"about": "what the child does",
//    "args": ["--seed", "3", "--screen", "2"],
//    "checks": [{"at": 12.5,
//                "objects": {"Game/Hub": {"active": false},
//                            "Game/Insects/Counter": {"state.TextMesh.text": "2"}},
//                "children": {"Game/Hamster/Hamsters": {"min": 1}}}]}
//
// The executable plays the case once, headless, with a scene dump after the frame at each
// check's time (the dump a run ending there would write), and each dump must match: every object
// at an "objects" path has each dotted field (into its dump entry) equal to the value, numbers to
// 1e-4, or within {"min", "max"}; "children" counts the objects directly under a path. The run
// may not exit with an error or log a warning, an error or a sanitizer report, and it reaches no
// network. Adding a case is adding its two files (CMake picks them up).
#include "platform/services/TempDir.h"
#include "support/RunBramblecove.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kCases = BC_E2E_CASES_DIR;
const fs::path kRemoteConfig = kCases / "../../tools/publisher-server/sample/remote-config.json";
std::string dumpName(std::size_t check) { return "scene-" + std::to_string(check) + ".json"; }

/// Every run's first arguments, from common.args (one place for all cases).
std::vector<std::string> commonArgs() {
    std::vector<std::string> args;
    std::ifstream in(kCases / "common.args");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        for (std::string word; words >> word;) args.push_back(word);
    }
    return args;
}

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    std::istringstream list(BC_E2E_CASES);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

/// The lines of a run's stderr that say something went wrong.
std::vector<std::string> troubleLines(const std::string& err) {
    static const std::regex trouble(R"(\[(warning|error|critical)\]|Sanitizer|runtime error:)");
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, trouble)) lines.push_back(line);
    }
    return lines;
}

/// The entry's value at a dotted key ("state.TextMesh.text", "position.1"), or nullptr.
const json* field(const json& entry, const std::string& key) {
    const json* at = &entry;
    std::istringstream parts(key);
    for (std::string part; std::getline(parts, part, '.');) {
        if (at->is_object() && at->contains(part)) {
            at = &(*at)[part];
        } else if (at->is_array() && !part.empty() &&
                   std::all_of(part.begin(), part.end(), ::isdigit) &&
                   std::stoul(part) < at->size()) {
            at = &(*at)[std::stoul(part)];
        } else {
            return nullptr;
        }
    }
    return at;
}

/// Whether `actual` is what `expected` asks: a {"min", "max"} range, else equal.
bool matches(const json& actual, const json& expected) {
    if (expected.is_object() && (expected.contains("min") || expected.contains("max"))) {
        if (!actual.is_number()) return false;
        const double v = actual.get<double>();
        return (!expected.contains("min") || v >= expected["min"].get<double>()) &&
               (!expected.contains("max") || v <= expected["max"].get<double>());
    }
    if (actual.is_number() && expected.is_number())
        return std::abs(actual.get<double>() - expected.get<double>()) < 1e-4;
    return actual == expected;
}

/// What the dump shows against what the check asks, one line per difference.
std::vector<std::string> differences(const json& dump, const json& check) {
    std::vector<std::string> out;
    const json& objects = dump["objects"];
    const json wanted = check.value("objects", json::object());
    const json counts = check.value("children", json::object());
    for (const auto& [path, fields] : wanted.items()) {
        int found = 0;
        for (const json& entry : objects) {
            if (entry["path"] != path) continue;
            ++found;
            for (const auto& [key, expected] : fields.items()) {
                const json* actual = field(entry, key);
                if (!actual || !matches(*actual, expected)) {
                    out.push_back(path + ": " + key + " is " +
                                  (actual ? actual->dump() : "missing") + ", expected " +
                                  expected.dump());
                }
            }
        }
        if (!found) out.push_back(path + ": no such object");
    }
    for (const auto& [path, expected] : counts.items()) {
        const std::string prefix = path + "/";
        const auto count = std::count_if(objects.begin(), objects.end(), [&](const json& e) {
            const std::string p = e["path"];
            return p.rfind(prefix, 0) == 0 && p.find('/', prefix.size()) == std::string::npos;
        });
        if (!matches(json(count), expected))
            out.push_back(path + ": " + std::to_string(count) + " children, expected " +
                          expected.dump());
    }
    return out;
}

/// A loopback port that refuses every connection while it lives: bound, never listening.
struct RefusedPort {
    RefusedPort() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~RefusedPort() { ::close(fd); }
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;
    int fd = -1;
    int port = 0;
};

/// Plays a case once, with a scene dump at each check's time, and says what was wrong.
std::vector<std::string> play(const std::string& name, const json& args, const json& checks) {
    TempDir dir;
    std::vector<std::string> argv = commonArgs();
    for (const json& a : args) argv.push_back(a.get<std::string>());
    // Nothing here reaches the network, so no case depends on the machine's: the remote
    // configuration comes from the sample file, and the connectivity probe is refused at once.
    const RefusedPort probe;
    const fs::path settings = dir.write(
        "settings.json",
        json{{"remote_config", {{"source", "file://" + kRemoteConfig.string()}}},
             {"probe", {{"address", "http://127.0.0.1:" + std::to_string(probe.port) + "/"}}}}
            .dump());
    double end = 0;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        end = std::max(end, checks[i]["at"].get<double>());
        argv.insert(argv.end(), {"--dump-scene-at", json(checks[i]["at"]).dump() + ":" +
                                                        (dir / dumpName(i)).string()});
    }
    argv.insert(argv.end(),
                {"--data-dir", (dir / "data").string(), "--settings", settings.string(), "--input",
                 (kCases / (name + ".replay")).string(), "--seconds", json(end).dump()});
    const RunOutcome outcome =
        finishBramblecove(startBramblecove(argv, dir.path()), dir.path(), 300);
    std::vector<std::string> out;
    if (outcome.exitCode != 0) out.push_back("exit code " + std::to_string(outcome.exitCode));
    for (const std::string& line : troubleLines(outcome.err)) out.push_back("log: " + line);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const std::string at = "at " + json(checks[i]["at"]).dump() + " s: ";
        std::ifstream in(dir / dumpName(i));
        const json dump = json::parse(in, nullptr, false);
        if (dump.is_discarded() || !dump.contains("objects")) {
            out.push_back(at + "no scene dump");
            continue;
        }
        for (const std::string& d : differences(dump, checks[i])) out.push_back(at + d);
    }
    return out;
}

class Replay : public testing::TestWithParam<std::string> {};

TEST_P(Replay, ShowsWhatItsChecksExpect) {
    const std::string name = GetParam();
    std::ifstream in(kCases / (name + ".json"));
    const json expected = json::parse(in, nullptr, false);
    ASSERT_FALSE(expected.is_discarded()) << name << ".json is not JSON";
    ASSERT_TRUE(fs::exists(kCases / (name + ".replay"))) << name << ".replay is missing";
    const json checks = expected.value("checks", json::array());
    ASSERT_FALSE(checks.empty()) << name << ".json has no checks";
    for (const json& check : checks) {
        ASSERT_TRUE(check.contains("at") && check["at"].is_number())
            << name << ".json: a check without its time (\"at\", seconds)";
    }
    for (const std::string& p : play(name, expected.value("args", json::array()), checks))
        ADD_FAILURE() << name << " " << p;
}

INSTANTIATE_TEST_SUITE_P(Cases, Replay, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string id = info.param;
                             std::replace_if(
                                 id.begin(), id.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return id;
                         });

}  // namespace
