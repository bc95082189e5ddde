#pragma once
// Scripted touches and back-key presses for headless runs. One event per line:
//   <time s> <finger> <down|move|hold|up|cancel> <x> <y>
//   <time s> back
// Times are from 0 to a day (RunOptions::kMaxSeconds); x and y are finite screen pixels
// (bottom-left origin), or world units of the main camera when x carries a "w:" prefix (y may carry
// it too). '#' starts a comment; blank lines are skipped.
//   0.5  0 down w:1.25 -2
//   0.75 0 move 640 360     # pixels
// Events are kept in time order (equal times keep file order). "hold" says the finger stays
// down (its position is ignored); finger ids are the device's, mapped by Input like real ones.
// "back" presses the device's back key (Escape on desktop) in the frame it comes due.
#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Input;

class ReplayScript {
public:
    /// Back is the back key's press, not a finger's.
    enum class Phase { Down, Move, Hold, Up, Cancel, Back };
    struct Event {
        double time = 0;
        std::int64_t finger = 0;
        Phase phase = Phase::Down;
        Vec2 position{0.f};
        bool world = false;
        int line = 0;
    };

    /// Parses a whole script; on failure returns nothing and sets `error` to "<line>: <why>".
    static std::optional<ReplayScript> parse(std::string_view text, std::string& error);
    /// Larger replay files are refused before they are read.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024 * 1024;

    /// Reads and parses a file; errors read "<path>:<line>: <why>" or "<path>: <why>" (cannot
    /// read, a folder, too large).
    static std::optional<ReplayScript> load(const std::string& path, std::string& error);

    const std::vector<Event>& events() const { return events_; }
    bool empty() const { return events_.empty(); }
    double endTime() const { return events_.empty() ? 0 : events_.back().time; }

    /// Feeds every event not yet fed whose time is at most `time` (unscaled seconds) to input.
    /// World positions go through the main camera as it is now.
    void feedUntil(double time, Input& input);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
};
