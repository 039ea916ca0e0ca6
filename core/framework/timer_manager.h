#pragma once
// Named timers that run with game time and survive restarts: countdowns (breakthrough gates, box timers, ad
// speed-ups) and count-ups. A snapshot of every timer is written whenever a timer is added, removed or changed
// and whenever the application loses focus; the next start rebuilds them with the wall-clock time spent away
// credited. Time in the background without a restart is not credited.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/framework/initialize.h"
#include "core/framework/singleton_base.h"
#include "core/framework/timer_base.h"
#include "engine/base/wall_clock.h"

class TimerManager : public SingletonBase<TimerManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "TimerManager";

    enum class Mode : int32_t { Remaining = 0, Cumulative = 1 };

    // Creates a count-up for Cumulative and a countdown for any other mode, starting at `startTiming`, in place of
    // any timer under `key`.
    void AddTimer(const std::string& key, float startTiming, Mode mode);
    // An unknown key is ignored.
    void RemoveTimer(const std::string& key);
    // The timer's seconds, or -1 when there is no timer under `key`.
    float GetTiming(const std::string& key) const;
    // Adds seconds; KeyNotFoundError for an unknown key.
    void ChangeTime(const std::string& key, float seconds);
    // KeyNotFoundError for an unknown key. The handle keeps the timer's memory alive; a timer replaced or removed
    // meanwhile no longer runs.
    std::shared_ptr<TimerBase> GetTimer(const std::string& key) const;
    // Forgets every timer (the snapshot is left until the next save).
    void ClearAll();
    size_t Count() const { return timers.size(); }

    // Seconds from the last snapshot (or the one loaded at start) to now.
    double GetStopTimeDistance() const;
    // True when the last snapshot was taken today (local date).
    bool StopIsToday() const;
    const qf::LocalDateTime& StopTime() const { return _stopTime; }

    // Start-up: LoadTimer, then the log "计时器管理器启动".
    void Initialize() override;
    // Rebuilds the timers from the snapshot, crediting the time since it was taken.
    void LoadTimer();
    // Writes the snapshot: "StopTime" = now, "RemainingTimer" and "CumulativeTimer" = key -> seconds.
    void SaveTimer();

    // One frame: every timer advances by `deltaTime` game seconds, in the order the timers were added.
    void Tick(float deltaTime);

    void OnUpdate() override;
    void OnFocusChanged(bool hasFocus) override;

private:
    std::vector<std::shared_ptr<TimerBase>>::const_iterator Find(const std::string& key) const;

    std::vector<std::shared_ptr<TimerBase>> timers;
    qf::LocalDateTime _stopTime = qf::LocalDateTime::bigBang();
};
