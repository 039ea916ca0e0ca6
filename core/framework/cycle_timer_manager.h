#pragma once
// Cycle timers: wall-clock time cut into repeating periods of a fixed length, counting the periods
// that passed (daily limits, rotating offers), persisted as one JSON text under "LocalTimeSaver".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/wall_clock.h"

// One persisted cycle timer.
struct CycleTimer {
    static constexpr std::string_view kTypeName = "CycleTimer";

    std::string key;              // the timer's name (a product title, "PremiumStore", ...)
    qf::LocalDateTime startTime;  // local time up to which `timing` has been brought
    float cycle = 0;              // period length in seconds, always > 0
    int32_t cycleSpan = 0;        // periods completed and not yet acknowledged
    float timing = 0;             // seconds already run in the current period

    // Brings `timing` and `cycleSpan` up to `now` and moves `startTime` to it.
    void Update(const qf::LocalDateTime& now);

    qf::Json ToJson() const;
    // Nothing when the value is not a complete record with a positive cycle.
    static std::optional<CycleTimer> FromJson(const qf::Json& value);
};

class CycleTimerManager {
public:
    static constexpr std::string_view kTypeName = "CycleTimerManager";
    static constexpr const char* kStoreKey = "LocalTimeSaver";

    // The single instance, created (and read from the store) on first use.
    static CycleTimerManager& Instance();
    // Drops the instance so that the next use reads the store afresh (a restart, a save wipe).
    static void ForgetInstance();

    // Registers `key` or re-bases it: an existing timer is first brought up to now; then, new or
    // existing, it starts now with `timing` = the time since `startTime` modulo `cycle`, keeping its
    // unacknowledged periods. When `startTime` lies ahead, a new timer counts from it (`timing` = minus
    // the time until it) and an existing one ends its current period there. Saves.
    // A cycle of 0 or less is refused with an error log.
    void AddCycleTimer(const std::string& key, const qf::LocalDateTime& startTime, float cycle);
    // False when the key is unknown (nothing saved); otherwise removes it, saves and answers true.
    bool RemoveCycleTimer(const std::string& key);
    // -1 for an unknown key; otherwise brings the timer up to now and answers its period length.
    float GetCycle(const std::string& key);
    // -1 for an unknown key; otherwise seconds to the end of the current period.
    float GetTimeRemaining(const std::string& key);
    // -1 for an unknown key; otherwise the periods completed since the span was last reset.
    int32_t GetCycleSpan(const std::string& key);
    // Sets the span of a known key to 0; saves in any case.
    void ReSetCycleSpan(const std::string& key);
    // Stores every timer in "LocalTimeSaver".
    void SaveTimer();

    // The raw store text (empty when absent).
    std::string LocalTimeSaver() const;
    void LocalTimeSaver(const std::string& text);

    CycleTimerManager();

private:
    CycleTimer* Find(const std::string& key);
    CycleTimer* FindUpdated(const std::string& key);

    std::vector<CycleTimer> _cycleTimers;  // in registration order
};
