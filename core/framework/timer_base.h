#pragma once
// Named timers advanced by game time: countdowns and count-ups.
#include <string>
#include <string_view>

class TimerBase {
public:
    static constexpr std::string_view kTypeName = "TimerBase";

    explicit TimerBase(std::string timerKey) : key(std::move(timerKey)) {}
    virtual ~TimerBase() = default;

    // Seconds left (countdown) or counted (count-up).
    virtual float GetTiming() const = 0;
    // Advances by one frame of `deltaTime` game seconds.
    virtual void UpdateTiming(float deltaTime) = 0;
    // Adds `seconds` (negative shortens).
    virtual void ChangeTime(float seconds) = 0;

    std::string key;
};

// A countdown. It runs only while its value is 0 or more, so a finished countdown rests a little below 0 (by less
// than one frame). ChangeTime is not clamped: a positive change can restart a finished countdown.
class RemainingTimer : public TimerBase {
public:
    static constexpr std::string_view kTypeName = "RemainingTimer";

    RemainingTimer(std::string timerKey, float timing) : TimerBase(std::move(timerKey)), _timing(timing) {}
    float GetTiming() const override { return _timing; }
    void UpdateTiming(float deltaTime) override {
        if (_timing >= 0) _timing -= deltaTime;
    }
    void ChangeTime(float seconds) override { _timing += seconds; }

private:
    float _timing;
};

// A count-up.
class CumulativeTimer : public TimerBase {
public:
    static constexpr std::string_view kTypeName = "CumulativeTimer";

    CumulativeTimer(std::string timerKey, float timing) : TimerBase(std::move(timerKey)), _timing(timing) {}
    float GetTiming() const override { return _timing; }
    void UpdateTiming(float deltaTime) override { _timing += deltaTime; }
    void ChangeTime(float seconds) override { _timing += seconds; }

private:
    float _timing;
};
