#pragma once
// Offline income's clock: when income was last collected and when the application last lost focus, as stored
// 32-bit Unix seconds. Offline time counts from the collection, capped by the caller's maximum.
#include <cstdint>
#include <string_view>

#include "core/framework/pref_value.h"
#include "core/player/currency.h"

class OfflineBonusManager {
public:
    static constexpr std::string_view kTypeName = "OfflineBonusManager";

    static OfflineBonusManager& Instance();

    PrefInt GotRewardsTimestamp{"GotRewardsTimestamp", 0};
    PrefInt ApplicationLeftTimestamp{"ApplicationLeftTimestamp", 0};

    // Seconds since income was last collected, at most `offlineTimeMax`. A timestamp never stored (0) is stamped
    // with now first, so a first launch has no income. A clock set back gives a negative answer.
    int32_t GetOfflineTime(int32_t offlineTimeMax);
    // Income collected now: both timestamps become now.
    void OnRewardsApplied();
    void OnLeftApplication();

    OfflineBonusManager(const OfflineBonusManager&) = delete;
    OfflineBonusManager& operator=(const OfflineBonusManager&) = delete;

private:
    OfflineBonusManager() = default;
    friend struct OfflineBonusManagerMaker;
};

// The income of `seconds` away at the hourly rates: round(hours x rate) in single precision, halves to even,
// never below 0.
struct OfflineIncome {
    int64_t gold = 0;
    int64_t diamonds = 0;

    static OfflineIncome For(int32_t seconds, int32_t goldPerHour, int32_t diamondsPerHour);
};
