#pragma once
// The global skill clock: seconds of physics steps since it was created, starting at 100, so a cool-down that never
// fired (last time 0) is ready at once.
#include <string_view>

#include "core/framework/singleton_base.h"

class TimerTool : public SingletonBase<TimerTool> {
public:
    static constexpr std::string_view kTypeName = "TimerTool";
    float timer = 100;

    // Whether `num` seconds have passed since `lastTime`.
    bool GetTimeOut(float lastTime, float num) const { return num <= timer - lastTime; }
    float GetCurrentTimer() const { return timer; }
    // 1 right after firing, falling to 0 when the cool-down is over; 0 for a skill that never fired.
    float GetCoolDownImageFillAmount(float lastTime, float num) const;

    void OnFixedStep() override;
};
