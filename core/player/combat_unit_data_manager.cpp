/*
 * Combines the configuration tables with the player's stored progress to price, gate and rate a
 * unit. Table rows are found by linear scans over ConfigData; level, star, fragments and unlock
 * state live in PrefsDataManager, gold in PlayerAssetsManager and gate countdowns in TimerManager.
 * The methods that spend something check the table's top and the price before they write. Stats
 * flow from a base row through enemy scaling, then the star multiplier and the breakthrough
 * addition in FinalStat. Several steps are virtual, so a derived class can supply other levels,
 * prices or base stats while the shared rules stay here.
 */
#include "core/player/combat_unit_data_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/config/config_data.h"
#include "core/player/currency.h"
#include "core/framework/event_dictionary.h"
#include "core/player/player_assets_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/framework/timer_manager.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace {

// Upper bound that ObtainChip clamps to.
constexpr int32_t kChipCap = 9999;

// Null means the table has no such star, which IsTopStar takes as the end of the table and the
// coefficient methods as "no bonus". The pointer refers into the configuration table and owns
// nothing.
const UpStarData* FirstStarRow(const std::string& itemId, int32_t starLevel) {
    for (const auto& [key, row] : ConfigData::Instance().upStarDatas) {
        if (row.starLevel == starLevel && row.target == itemId) return &row;
    }
    return nullptr;
}

const UpCostData* FirstUpCostRow(const std::string& itemId, int32_t level) {
    for (const auto& [key, row] : ConfigData::Instance().upCostDatas) {
        if (row.level == level && row.item_id == itemId) return &row;
    }
    return nullptr;
}

// Stricter than FirstUpCostRow: base stats must come from exactly one row, so zero matches and
// duplicates both throw. The scan goes on past the first match to report the full count.
const UpCostData& SingleUpCostRow(const std::string& itemId, int32_t level) {
    const UpCostData* found = nullptr;
    int32_t matches = 0;
    for (const auto& [key, row] : ConfigData::Instance().upCostDatas) {
        if (row.level == level && row.item_id == itemId) {
            if (!found) found = &row;
            ++matches;
        }
    }
    if (matches != 1) {
        throw qf::InvalidOperationError(
            qf::Format("{2} rows of 升级消耗表 match {0} at level {1}, expected one", itemId, level, matches));
    }
    return *found;
}

}  // namespace

// Gates default to not passed until BreakThrough stores true under their key.
CombatUnitDataManager::CombatUnitDataManager()
    : breakThroughRecord("CombatUnitDataManager.breakThroughRecord", false) {}

// ---- stored values ----

int32_t CombatUnitDataManager::GetLevel(const std::string& itemId) const {
    return PrefsDataManager::Instance().GetItemLevel(itemId);
}

int32_t CombatUnitDataManager::GetStarLevel(const std::string& itemId) const {
    return PrefsDataManager::Instance().GetItemStarLevel(itemId);
}

void CombatUnitDataManager::SetStarLevel(const std::string& itemId, int32_t level) {
    PrefsDataManager::Instance().SetItemStarLevel(itemId, level);
}

void CombatUnitDataManager::SetLevel(const std::string& itemId, int32_t level) {
    PrefsDataManager::Instance().SetItemLevel(itemId, level);
}

bool CombatUnitDataManager::IsItemUnlocked(const std::string& itemId) const {
    return PrefsDataManager::Instance().IsItemUnlocked(itemId);
}

// ---- top of the tables ----

bool CombatUnitDataManager::HasLevelRow(const std::string& itemId, int32_t level) const {
    return FirstUpCostRow(itemId, level) != nullptr;
}

bool CombatUnitDataManager::IsTopLevel(const std::string& itemId) const {
    const int32_t level = GetLevel(itemId);
    // level + 1 would overflow at the largest int32_t, so that level counts as the top.
    if (level == std::numeric_limits<int32_t>::max()) return true;
    return !HasLevelRow(itemId, level + 1);
}

bool CombatUnitDataManager::IsTopStar(const std::string& itemId) const {
    const int32_t star = GetStarLevel(itemId);
    // Same overflow guard as in IsTopLevel.
    if (star == std::numeric_limits<int32_t>::max()) return true;
    return FirstStarRow(itemId, star + 1) == nullptr;
}

// ---- fragments, unlock, star ----

int32_t CombatUnitDataManager::GetUnlockNeed(const std::string& itemId) const {
    const auto& config = ConfigData::Instance();
    for (const auto& [key, row] : config.unlockDatas) {
        // Two lookups: the unlock row names a condition, and that condition's row holds the
        // number.
        if (row.item_ID == itemId) return config.unlockConditionDatas.At(row.Condition).value;
    }
    throw qf::InvalidOperationError("解锁表: no row for " + itemId);
}

void CombatUnitDataManager::GetChipCountNeedRatio(const std::string& itemId, int32_t& count, int32_t& need) const {
    count = PrefsDataManager::Instance().GetChip(itemId);
    // The meaning of `need` changes with the unlock flag. For an unlocked unit it is the star
    // row's price, and a missing row for the current star throws.
    need = IsItemUnlocked(itemId) ? GetCostStarUp(itemId) : GetUnlockNeed(itemId);
}

bool CombatUnitDataManager::UnlockOfChip(const std::string& itemId) {
    int32_t count = 0;
    int32_t need = 0;
    GetChipCountNeedRatio(itemId, count, need);
    if (count < need) return false;
    // `need` was read before this write; once the flag is set, the same query would return the
    // star-up price instead.
    PrefsDataManager::Instance().SetUnlockPercentage(itemId, 1);
    // A negative amount spends: 30 held with a need of 20 leaves 10.
    ObtainChip(itemId, -need);
    return true;
}

void CombatUnitDataManager::Lock(const std::string& itemId) {
    PrefsDataManager::Instance().SetUnlockPercentage(itemId, 0);
}

void CombatUnitDataManager::ObtainChip(const std::string& itemId, int32_t count) {
    auto& prefs = PrefsDataManager::Instance();
    // Summed in 64 bits so that the addition cannot overflow before the clamp. 9990 + 50 gives
    // 10040 and is stored as 9999; 5 - 8 gives -3 and is stored as 0.
    const int64_t sum = static_cast<int64_t>(prefs.GetChip(itemId)) + count;
    prefs.SetChip(itemId, static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kChipCap)));
}

int32_t CombatUnitDataManager::GetCostStarUp(int32_t starLevel, const std::string& itemId) const {
    const UpStarData* row = FirstStarRow(itemId, starLevel);
    if (!row) throw qf::InvalidOperationError(qf::Format("升星表: no row for {0} at star {1}", itemId, starLevel));
    return row->fragment;
}

int32_t CombatUnitDataManager::GetCostStarUp(const std::string& itemId) const {
    return GetCostStarUp(GetStarLevel(itemId), itemId);
}

UpResult CombatUnitDataManager::StarLevelUp(const std::string& itemId) {
    // The top star gives the same result as a shortage of fragments, so a caller that must tell
    // them apart has to ask IsTopStar.
    if (IsTopStar(itemId)) return UpResult::MoneyNotEnough;
    int32_t count = 0;
    int32_t need = 0;
    GetChipCountNeedRatio(itemId, count, need);
    if (count < need) return UpResult::MoneyNotEnough;
    auto& prefs = PrefsDataManager::Instance();
    // The check above keeps the difference at zero or more. `need` belongs to the star being left,
    // so it is taken before the star rises.
    prefs.SetChip(itemId, count - need);
    prefs.ItemStarLevelUp(itemId);
    // Sent after both writes, so a listener that reads the store finds the new star and the
    // reduced fragments.
    EventDictionary::消耗了物品.Broadcast(itemId, static_cast<int64_t>(need), std::string("升星"));
    return UpResult::Success;
}

// ---- level ----

int32_t CombatUnitDataManager::GetCostLevelUp(int32_t currentLevel, const std::string& itemId) const {
    // The price stands in the row of the level being left: going from 4 to 5 reads row 4.
    const UpCostData* row = FirstUpCostRow(itemId, currentLevel);
    if (!row)
        throw qf::InvalidOperationError(qf::Format("升级消耗表: no row for {0} at level {1}", itemId, currentLevel));
    return row->goldCost;
}

int32_t CombatUnitDataManager::GetCostLevelUp(const std::string& itemId) const {
    return GetCostLevelUp(GetLevel(itemId), itemId);
}

UpResult CombatUnitDataManager::LevelUp(const std::string& itemId) {
    // Tested before payment, so no gold is taken when there is no next level.
    if (IsTopLevel(itemId)) return UpResult::MoneyNotEnough;
    const int32_t level = GetLevel(itemId);
    const int32_t price = GetCostLevelUp(level, itemId);
    const Currency cost{static_cast<int32_t>(CurrencyId::Gold), price};
    // A negative answer means the payment was refused; nothing else has changed by then.
    if (PlayerAssetsManager::Instance().ChangeFinancial(cost.Inverted(), "升级") < 0) return UpResult::MoneyNotEnough;
    const AdBreakthroughData* gate = nullptr;
    // The countdown is filed under the level about to be reached. Going from 9 to 10 starts the
    // timer "<id>_10", the key that TryGetBreakThroughRemainingTime and BreakThrough build once
    // the stored level is 10. A true answer also guarantees that `gate` is set.
    if (NeedBreakThrough(itemId, level + 1, gate)) {
        TimerManager::Instance().AddTimer(GateTimerKey(itemId, level + 1), static_cast<float>(gate->ADTime),
                                          TimerManager::Mode::Remaining);
    }
    PrefsDataManager::Instance().ItemLevelUp(itemId);
    return UpResult::Success;
}

// ---- stats ----

int64_t CombatUnitDataManager::ScaleForGroup(int32_t value, CharacterGroupDict group) const {
    // Only the enemy side is scaled; other groups keep the table value unrounded.
    if (group != CharacterGroupDict::Enemy) return value;
    // With an enemy modifier of 150, a value of 203 becomes 304.5 and rounds to the even 304.
    return qf::RoundToInt(ComputeEnemyCoefficient(static_cast<float>(value)));
}

int64_t CombatUnitDataManager::GetBaseAttack(const std::string& itemId, CharacterGroupDict group, int32_t level) const {
    return ScaleForGroup(SingleUpCostRow(itemId, level).att, group);
}

int64_t CombatUnitDataManager::GetBaseHp(const std::string& itemId, CharacterGroupDict group, int32_t level) const {
    return ScaleForGroup(SingleUpCostRow(itemId, level).hp, group);
}

float CombatUnitDataManager::ComputeEnemyCoefficient(float value) const {
    // The modifier is a percentage, so 100 leaves the value unchanged. Dividing as float keeps the
    // fraction that integer division would drop.
    return static_cast<float>(ConfigData::Instance().EnemyModOfPersistedLevel()) / 100.0f * value;
}

float CombatUnitDataManager::GetStarAttackCoefficient(const std::string& itemId, int32_t starLevel) const {
    const UpStarData* row = FirstStarRow(itemId, starLevel);
    // attPromotion is a percentage on top of the base: 25 gives 1.25. A star without a row gives
    // the neutral factor 1.
    return row ? 1.0f + static_cast<float>(row->attPromotion) / 100.0f : 1.0f;
}

float CombatUnitDataManager::GetStarHpCoefficient(const std::string& itemId, int32_t starLevel) const {
    const UpStarData* row = FirstStarRow(itemId, starLevel);
    return row ? 1.0f + static_cast<float>(row->hpPromotion) / 100.0f : 1.0f;
}

namespace {
int64_t FinalStat(float promotion, float multiplier, int64_t base) {
    // The star multiplier applies to the base alone; the breakthrough promotion is added
    // afterwards as a flat amount. With promotion 5, multiplier 1.25 and base 101 the sum is
    // 131.25, which rounds up to 132.
    const float value = promotion + multiplier * static_cast<float>(base);
    return qf::CheckedToInt64(static_cast<double>(std::ceil(value)));
}
}  // namespace

int64_t CombatUnitDataManager::GetAttack(const std::string& itemId, CharacterGroupDict group, int32_t level,
                                         int32_t starLevel) const {
    // Level and star come from the arguments, but the breakthrough part follows the unit's stored
    // level, as GetBreakthrough looks it up by item id alone.
    return FinalStat(GetBreakthroughAttackCoefficient(itemId), GetStarAttackCoefficient(itemId, starLevel),
                     GetBaseAttack(itemId, group, level));
}

int64_t CombatUnitDataManager::GetHp(const std::string& itemId, CharacterGroupDict group, int32_t level,
                                     int32_t starLevel) const {
    return FinalStat(GetBreakthroughHpCoefficient(itemId), GetStarHpCoefficient(itemId, starLevel),
                     GetBaseHp(itemId, group, level));
}

int64_t CombatUnitDataManager::GetAttack(const std::string& itemId) const {
    return GetAttack(itemId, CharacterGroupDict::Player, GetLevel(itemId), GetStarLevel(itemId));
}

int64_t CombatUnitDataManager::GetHp(const std::string& itemId) const {
    return GetHp(itemId, CharacterGroupDict::Player, GetLevel(itemId), GetStarLevel(itemId));
}

int64_t CombatUnitDataManager::GetFightingCapacity(const std::string& itemId, int32_t level, int32_t starLevel) const {
    const int64_t attack = GetAttack(itemId, CharacterGroupDict::Player, level, starLevel);
    const int64_t hp = GetHp(itemId, CharacterGroupDict::Player, level, starLevel);
    // Checked arithmetic, so an overflow cannot wrap silently. Attack 120 and 900 hit points give
    // 4 x 120 + 900 = 1380.
    return qf::CheckedAdd64(qf::CheckedMul64(4, attack), hp);
}

int64_t CombatUnitDataManager::GetFightingCapacity(const std::string& itemId) const {
    return GetFightingCapacity(itemId, GetLevel(itemId), GetStarLevel(itemId));
}

// ---- breakthrough gates ----

std::string CombatUnitDataManager::GateTimerKey(const std::string& itemId, int32_t level) {
    // One key serves both the countdown and the stored passed flag; a changed format would no
    // longer find flags already saved.
    return itemId + "_" + std::to_string(level);
}

bool CombatUnitDataManager::NeedBreakThrough(const std::string& itemId, int32_t level,
                                             const AdBreakthroughData*& row) const {
    // Reset first, so the caller's pointer does not keep an earlier row when no gate matches.
    row = nullptr;
    for (const auto& [key, gate] : ConfigData::Instance().adBreakthroughDatas) {
        if (gate.level == level && gate.target == itemId) {
            row = &gate;
            break;
        }
    }
    return row != nullptr && !HasBreakThrough(itemId, level);
}

bool CombatUnitDataManager::NeedBreakThrough(const std::string& itemId, int32_t level) const {
    const AdBreakthroughData* row = nullptr;
    return NeedBreakThrough(itemId, level, row);
}

bool CombatUnitDataManager::HasBreakThrough(const std::string& itemId, int32_t level) const {
    return breakThroughRecord.Get(GateTimerKey(itemId, level));
}

bool CombatUnitDataManager::TryGetBreakThroughRemainingTime(const std::string& itemId, float& seconds) const {
    const int32_t level = GetLevel(itemId);
    // Only a gate at exactly the stored level counts; one at a lower level is not reported here.
    if (!NeedBreakThrough(itemId, level)) {
        seconds = 0;
        return false;
    }
    seconds = TimerManager::Instance().GetTiming(GateTimerKey(itemId, level));
    return true;
}

bool CombatUnitDataManager::BreakThrough(const std::string& itemId) {
    const int32_t level = GetLevel(itemId);
    if (!NeedBreakThrough(itemId, level)) {
        qf::Log::Error("对象无需突破，请检查突破限制条件");
        return false;
    }
    // The remaining time is not consulted: the gate passes whether or not the countdown has run
    // out, and its timer goes with it.
    TimerManager::Instance().RemoveTimer(GateTimerKey(itemId, level));
    breakThroughRecord.Set(GateTimerKey(itemId, level), true);
    // Broadcast after the flag is stored, so listeners that query the gate or the stats see it as
    // passed.
    EventDictionary::event_BreakThrough.Broadcast(itemId);
    return true;
}

const AdBreakthroughData* CombatUnitDataManager::GetBreakthrough(const std::string& itemId) const {
    const int32_t level = GetLevel(itemId);
    const AdBreakthroughData* best = nullptr;
    for (const auto& [key, gate] : ConfigData::Instance().adBreakthroughDatas) {
        // Keeps the highest passed gate within reach. With gates at 10, 20 and 30, a stored level
        // of 25 and the first two passed, 30 is skipped and 20 wins; if only 10 was passed, 10
        // wins. Table order does not affect which level is chosen.
        if (gate.target != itemId || gate.level > level) continue;
        // With two rows at one level the first is kept. Testing this before HasBreakThrough also
        // spares a stored-flag lookup for rows that could not win.
        if (best && gate.level <= best->level) continue;
        if (!HasBreakThrough(itemId, gate.level)) continue;
        best = &gate;
    }
    return best;
}

float CombatUnitDataManager::GetBreakthroughAttackCoefficient(const std::string& itemId) const {
    const AdBreakthroughData* row = GetBreakthrough(itemId);
    // Used as an addend in FinalStat, so no passed gate means 0 rather than 1.
    return row ? static_cast<float>(row->attPromotion) : 0.0f;
}

float CombatUnitDataManager::GetBreakthroughHpCoefficient(const std::string& itemId) const {
    const AdBreakthroughData* row = GetBreakthrough(itemId);
    return row ? static_cast<float>(row->hpPromotion) : 0.0f;
}
