#pragma once
// The frame clocks' state, advanced by the frame loop and read by Time (engine sources only).
#include <cstdint>

namespace qf::detail {

// The longest real frame the clocks advance by; a longer pause counts as this much.
inline constexpr double kMaxFrameDelta = 1.0 / 3.0;

struct ClockState {
    double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, realTime = 0;
    double fixedTime = 0, fixedAccumulator = 0;
    double fixedStep = 0.02;
    double timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};
ClockState& Clock();
void ClockReset();

}  // namespace qf::detail
