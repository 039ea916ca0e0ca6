/*
 * Measures the time since the last collection and turns seconds into gold and diamonds.
 * OnRewardsApplied restarts that clock, so it belongs after the income is credited; without it the
 * same span would be counted again.
 */
#include "economy/offline/offline_bonus_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/framework/singleton_registry.h"
#include "core/framework/time_utils.h"

// The header names this struct a friend, which lets it reach the private constructor.
struct OfflineBonusManagerMaker {
    static OfflineBonusManager* Make() { return new OfflineBonusManager(); }
};

namespace {

// The stored timestamps are 32-bit; a clock beyond their range is clamped rather than wrapped.
int32_t NowSeconds() {
    const int64_t now = TimeUtils::GetTimestampSeconds();
    return static_cast<int32_t>(std::clamp<int64_t>(now, 0, std::numeric_limits<int32_t>::max()));
}

int64_t RoundedIncome(float hours, int32_t perHour) {
    const float value = hours * static_cast<float>(perHour);
    if (!(value > 0)) return 0;  // also NaN: nothing is ever taken away
    // 9.2e18 lies just below the int64 maximum of about 9.223e18; casting a float beyond that
    // maximum would be undefined.
    if (value >= 9.2e18f) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(std::nearbyint(value));  // the default rounding mode: halves to even
}

}  // namespace

OfflineBonusManager& OfflineBonusManager::Instance() {
    return SingletonSlot<OfflineBonusManager>::Get(&OfflineBonusManagerMaker::Make);
}

int32_t OfflineBonusManager::GetOfflineTime(int32_t offlineTimeMax) {
    const int32_t now = NowSeconds();
    if (GotRewardsTimestamp.Get() == 0) GotRewardsTimestamp.Set(now);
    if (ApplicationLeftTimestamp.Get() == 0) ApplicationLeftTimestamp.Set(now);
    // With a maximum of 7200, 10000 seconds away count as 7200. A clock set back by 50 gives -50,
    // which RoundedIncome later turns into 0.
    const int64_t away = static_cast<int64_t>(now) - GotRewardsTimestamp.Get();
    return static_cast<int32_t>(std::min<int64_t>(offlineTimeMax, away));
}

void OfflineBonusManager::OnRewardsApplied() {
    const int32_t now = NowSeconds();
    GotRewardsTimestamp.Set(now);
    ApplicationLeftTimestamp.Set(now);
}

void OfflineBonusManager::OnLeftApplication() { ApplicationLeftTimestamp.Set(NowSeconds()); }

OfflineIncome OfflineIncome::For(int32_t seconds, int32_t goldPerHour, int32_t diamondsPerHour) {
    // 5400 seconds are 1.5 hours: a rate of 99 gives 148.5, rounded to 148, and a rate of 101
    // gives 151.5, rounded to 152.
    const float hours = static_cast<float>(seconds) / 3600.0f;
    return OfflineIncome{RoundedIncome(hours, goldPerHour), RoundedIncome(hours, diamondsPerHour)};
}
