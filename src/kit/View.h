#pragma once
// What every screen of the play scene can count on seeing. The main camera keeps kWidth world
// units across; from 4:3 to 21:9 the height follows the screen, and wider screens get bars.
namespace kit::view {

inline constexpr float kWidth = 18.f;
inline constexpr float kMinAspect = 4.f / 3.f;
inline constexpr float kMaxAspect = 21.f / 9.f;
/// The tallest view (4:3): backgrounds cover kWidth x kTallest.
inline constexpr float kTallest = kWidth / kMinAspect;
/// Half the height of the shortest view (21:9): whatever a child must reach keeps its y within
/// +-kSafeHalfHeight of the middle.
inline constexpr float kSafeHalfHeight = kWidth / kMaxAspect * 0.5f;
/// 48 dp on a 6-inch 2400x1080 phone showing kWidth units across, rounded up.
inline constexpr float kMinTouchTarget = 1.f;

}  // namespace kit::view
