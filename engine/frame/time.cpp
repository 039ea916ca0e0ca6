/*
 * Answers every timing query from one shared clock record, kept in double and narrowed to float
 * only on return, so rounding does not build up in the stored values. Inside a fixed step, delta
 * and time switch to the step's own values, while the unscaled and real readings stay the same.
 * The setters check their argument first, so a rejected value leaves the clock unchanged.
 */
#include "engine/frame/time.h"

#include <cmath>
#include <string>

#include "engine/base/errors.h"
#include "engine/frame/clock.h"

namespace qf {

namespace detail {
ClockState& Clock() {
    static ClockState clock;
    return clock;
}
// Replaces the whole record, so a fixed step or time scale set earlier is lost along with the
// elapsed times.
void ClockReset() {
    Clock() = ClockState();
}
}  // namespace detail

using detail::Clock;

float Time::delta() {
    return static_cast<float>(Clock().inFixedStep ? Clock().fixedStep : Clock().delta);
}
float Time::unscaledDelta() {
    return static_cast<float>(Clock().unscaledDelta);
}
float Time::time() {
    return static_cast<float>(timeDouble());
}
double Time::timeDouble() {
    return Clock().inFixedStep ? Clock().fixedTime : Clock().time;
}
float Time::unscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float Time::realTime() {
    return static_cast<float>(Clock().realTime);
}
double Time::realTimeDouble() {
    return Clock().realTime;
}
int64_t Time::frameCount() {
    return Clock().frameCount;
}
float Time::fixedStep() {
    return static_cast<float>(Clock().fixedStep);
}
void Time::SetFixedStep(float seconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw ArgumentError("fixed step must be a positive number of seconds, not " + std::to_string(seconds));
    Clock().fixedStep = seconds;
}
float Time::timeScale() {
    return static_cast<float>(Clock().timeScale);
}
void Time::SetTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale))
        throw ArgumentError("time scale must be a finite number >= 0, not " + std::to_string(scale));
    Clock().timeScale = scale;
}
float Time::maximumDelta() {
    return static_cast<float>(detail::kMaxFrameDelta);
}
bool Time::inFixedStep() {
    return Clock().inFixedStep;
}

}  // namespace qf
