/*
 * Turns replay text into a list of events in time order and hands them to Input as the run reaches
 * their times. Loading checks the file first, reads it whole and passes the text to the parser,
 * which splits each line into fields and gives up the whole script at the first bad one. Feeding
 * then walks the sorted list with a cursor that only moves forward, so each event is taken once
 * and the walk can stop at the first one not yet due.
 */
#include "platform/backend/ReplayScript.h"

#include "platform/backend/InputFile.h"
#include "platform/backend/NumberText.h"
#include "platform/backend/RunOptions.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace {
// Splits on blanks, tabs and carriage returns, so files with CRLF line ends parse the same. The
// views point into the caller's text and are valid only as long as it is.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Trailing blanks bring i to the end of the line with j equal to it; without this test
        // they would add an empty field.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole field must be used up: "12px" stops at the p and is refused, as is "1.5" for an
// integer finger id. On failure `out` may already have been changed.
template <class T>
bool number(std::string_view s, T& out) {
    auto [end, ec] = fromChars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    // "nan" and "inf" parse too; a NaN time breaks the sort and a NaN position every ray cast.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// "back" is missing from the table because it has its own two-field form; in a five-field line it
// is refused as a bad phase.
bool phaseOf(std::string_view s, ReplayScript::Phase& out) {
    using P = ReplayScript::Phase;
    static constexpr std::pair<std::string_view, P> names[] = {{"down", P::Down},
                                                               {"move", P::Move},
                                                               {"hold", P::Hold},
                                                               {"up", P::Up},
                                                               {"cancel", P::Cancel}};
    for (auto& [name, p] : names) {
        if (s == name) {
            out = p;
            return true;
        }
    }
    return false;
}
}  // namespace

std::optional<ReplayScript> ReplayScript::parse(std::string_view text, std::string& error) {
    ReplayScript script;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Without the npos case, nl + 1 would wrap to 0 and the last line would be read again
        // forever.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto f = fields(line);
        if (f.empty()) continue;
        auto fail = [&](std::string why) {
            error = fmt::format("{}: {}", lineNo, why);
            return std::nullopt;
        };
        const bool back = f.size() == 2 && f[1] == "back";
        if (f.size() != 5 && !back) {
            return fail(fmt::format(
                "expected 5 fields (time finger phase x y) or 2 (time back), got {}", f.size()));
        }
        Event e;
        e.line = lineNo;
        // Infinite or NaN times would never come due and would hold back every later event; a
        // run lasts until its last event, so none may be later than a run may last.
        if (!number(f[0], e.time) || !std::isfinite(e.time) || e.time < 0 ||
            e.time > RunOptions::kMaxSeconds) {
            return fail(fmt::format("bad time '{}' (seconds, from 0 to {}: a day)", safeText(f[0]),
                                    RunOptions::kMaxSeconds));
        }
        // A back press keeps the default finger and position, which feeding does not use for it.
        if (back) {
            e.phase = Phase::Back;
            script.events_.push_back(e);
            continue;
        }
        if (!number(f[1], e.finger) || e.finger < 0)
            return fail(fmt::format("bad finger id '{}'", safeText(f[1])));
        if (!phaseOf(f[2], e.phase)) {
            return fail(
                fmt::format("bad phase '{}' (down, move, hold, up or cancel)", safeText(f[2])));
        }
        std::string_view x = f[3], y = f[4];
        // The prefix on x decides for both coordinates: "w:1.25 -2" is a world position, while
        // "1.25 w:-2" is refused. A bare "w:" leaves an empty number, which fails below.
        e.world = x.starts_with("w:");
        if (e.world) x.remove_prefix(2);
        if (y.starts_with("w:")) {
            if (!e.world) return fail("y is in world units but x is not");
            y.remove_prefix(2);
        }
        if (!number(x, e.position.x) || !std::isfinite(e.position.x))
            return fail(fmt::format("bad x '{}'", safeText(f[3])));
        if (!number(y, e.position.y) || !std::isfinite(e.position.y))
            return fail(fmt::format("bad y '{}'", safeText(f[4])));
        script.events_.push_back(e);
    }
    // Stable, so a down and an up written for the same time still reach Input in that order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return script;
}

std::optional<ReplayScript> ReplayScript::load(const std::string& path, std::string& error) {
    if (std::string why = InputFile::problem(path, kMaxFileBytes); !why.empty()) {
        error = fmt::format("{}: {}", path, why);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto script = parse(text.str(), error);
    // The parser's message starts with the line number, so the result reads like "tap.txt:3: bad x
    // 'a'".
    if (!script) error = fmt::format("{}:{}", path, error);
    return script;
}

void ReplayScript::feedUntil(double time, Input& input) {
    constexpr double kSlack = 1e-6;  // frame times are sums of floats
    while (next_ < events_.size() && events_[next_].time <= time + kSlack) {
        // The cursor moves on before the event is handled, so one skipped for want of a camera is
        // not tried again.
        const Event& e = events_[next_++];
        Vec2 p = e.position;
        if (e.world) {
            const Camera* cam = Camera::main();
            if (!cam) {
                Log::error("replay line {}: world position without a main camera; skipped", e.line);
                continue;
            }
            // The point is taken on the z = 0 plane and projected only now, so a camera that moved
            // since the last event changes where this one lands.
            p = Vec2(cam->worldToScreen(Vec3(p, 0.f)));
        }
        switch (e.phase) {
            case Phase::Down:
                input.fingerDown(e.finger, p);
                break;
            case Phase::Move:
                input.fingerMove(e.finger, p);
                break;
            case Phase::Hold:
                break;  // a finger that stays down reports stationary by itself
            case Phase::Up:
                input.fingerUp(e.finger, p);
                break;
            case Phase::Cancel:
                input.fingerCancel(e.finger);
                break;
            case Phase::Back:
                input.backKey();
                break;
        }
    }
}
