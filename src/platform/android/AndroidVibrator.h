#pragma once
// The "vibrator" system service.
#include <cstdint>

class AndroidVibrator {
public:
    virtual ~AndroidVibrator() = default;
    /// Vibrates for `milliseconds`; returns at once. Main thread.
    virtual void vibrate(std::int64_t milliseconds) = 0;
};
