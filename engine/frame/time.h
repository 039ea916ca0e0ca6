#pragma once
// The engine's clocks, advanced once per frame by Engine::Step. Kept in double precision, read as float.
#include <cstdint>

namespace qf {

class Time {
public:
    // Scaled seconds of this frame; inside a fixed step, the fixed step.
    static float delta();
    // Seconds of this frame, unscaled (capped at maximumDelta).
    static float unscaledDelta();
    // Scaled seconds since start; inside a fixed step, the time of that step.
    static float time();
    // Unscaled seconds since start.
    static float unscaledTime();
    // Real seconds since start (not capped, not scaled).
    static float realTime();
    static int64_t frameCount();
    static float fixedStep();
    // > 0; ArgumentError otherwise.
    static void SetFixedStep(float seconds);
    static float timeScale();
    // >= 0 and finite; ArgumentError otherwise. 0 stops game time, fixed steps, WaitSeconds and CallAfter.
    static void SetTimeScale(float scale);
    // The cap of one frame's real delta: 1/3 s.
    static float maximumDelta();
    static bool inFixedStep();

    // Double-precision reads for the engine's own bookkeeping.
    static double timeDouble();
    static double realTimeDouble();
};

}  // namespace qf
