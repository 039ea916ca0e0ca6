/*
 * Advances the skill clock by each fixed step and computes the remaining share of a cool-down.
 */
#include "combat/skill/timer_tool.h"

#include "engine/frame/time.h"

float TimerTool::GetCoolDownImageFillAmount(float lastTime, float num) const {
    if (lastTime == 0) return 0;
    const float passed = timer - lastTime;
    if (passed > num) return 0;
    // With an 8-second cool-down fired at 130, the clock at 132 gives (8 - 2) / 8 = 0.75.
    return (num - passed) / num;
}

void TimerTool::OnFixedStep() { timer += qf::Time::fixedStep(); }
