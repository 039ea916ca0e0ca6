#pragma once
// Progression rules of a unit card, addressed by the unit's item id: level and its gold price, star and its
// fragment price, unlock by fragments, breakthrough gates (a level at which growth waits behind a countdown that a
// watched ad cuts short), and the attack, hit-point and fighting-capacity numbers that follow from them.
// Soldiers and heroes share every rule; they differ only in where base stats and level prices come from.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/config/character_group_dict.h"
#include "core/config/config_records.h"
#include "core/framework/pref_value.h"
#include "core/player/up_result.h"

class CombatUnitDataManager {
public:
    static constexpr std::string_view kTypeName = "CombatUnitDataManager";

    CombatUnitDataManager();
    virtual ~CombatUnitDataManager() = default;
    CombatUnitDataManager(const CombatUnitDataManager&) = delete;
    CombatUnitDataManager& operator=(const CombatUnitDataManager&) = delete;

    // ---- stored values ----
    virtual int32_t GetLevel(const std::string& itemId) const;
    virtual int32_t GetStarLevel(const std::string& itemId) const;
    virtual void SetStarLevel(const std::string& itemId, int32_t level);
    void SetLevel(const std::string& itemId, int32_t level);
    bool IsItemUnlocked(const std::string& itemId) const;

    // ---- top of the tables ----
    // True when the level table has no row for the next level (level-up is then refused).
    bool IsTopLevel(const std::string& itemId) const;
    // True when the star table has no row for the next star (star-up is then refused).
    bool IsTopStar(const std::string& itemId) const;

    // ---- fragments, unlock, star ----
    // Fragments needed to unlock: the condition value named by the unit's first unlock row.
    int32_t GetUnlockNeed(const std::string& itemId) const;
    // count = fragments held; need = the star-up price at the current star while unlocked, else the unlock need.
    void GetChipCountNeedRatio(const std::string& itemId, int32_t& count, int32_t& need) const;
    // Unlocks with fragments; false (nothing changed) when too few are held.
    bool UnlockOfChip(const std::string& itemId);
    // Unlock flag 0; raises nothing.
    void Lock(const std::string& itemId);
    // Fragments become clamp(held + count, 0, 9999).
    void ObtainChip(const std::string& itemId, int32_t count);
    int32_t GetCostStarUp(int32_t starLevel, const std::string& itemId) const;
    int32_t GetCostStarUp(const std::string& itemId) const;
    UpResult StarLevelUp(const std::string& itemId);

    // ---- level ----
    // Gold price of the step from `currentLevel`.
    virtual int32_t GetCostLevelUp(int32_t currentLevel, const std::string& itemId) const;
    int32_t GetCostLevelUp(const std::string& itemId) const;
    // Pays the price (reason "升级"), starts the countdown of a gate at the next level, raises the level.
    UpResult LevelUp(const std::string& itemId);

    // ---- stats ----
    virtual int64_t GetBaseAttack(const std::string& itemId, CharacterGroupDict group, int32_t level) const;
    virtual int64_t GetBaseHp(const std::string& itemId, CharacterGroupDict group, int32_t level) const;
    // Enemy scaling: enemyMod / 100 x value, with the configuration's enemyMod of the persisted level (the same
    // rule as its own enemy stats).
    float ComputeEnemyCoefficient(float value) const;
    float GetStarAttackCoefficient(const std::string& itemId, int32_t starLevel) const;
    float GetStarHpCoefficient(const std::string& itemId, int32_t starLevel) const;
    int64_t GetAttack(const std::string& itemId, CharacterGroupDict group, int32_t level, int32_t starLevel) const;
    int64_t GetHp(const std::string& itemId, CharacterGroupDict group, int32_t level, int32_t starLevel) const;
    // The player's own unit at its stored level and star.
    int64_t GetAttack(const std::string& itemId) const;
    int64_t GetHp(const std::string& itemId) const;
    // 4 x attack + hit points, both on the player side.
    int64_t GetFightingCapacity(const std::string& itemId, int32_t level, int32_t starLevel) const;
    int64_t GetFightingCapacity(const std::string& itemId) const;

    // ---- breakthrough gates ----
    // True when a gate row stands at exactly `level` and is not yet passed; `row` is the first gate row at that
    // level, or null, either way.
    bool NeedBreakThrough(const std::string& itemId, int32_t level, const AdBreakthroughData*& row) const;
    bool NeedBreakThrough(const std::string& itemId, int32_t level) const;
    bool HasBreakThrough(const std::string& itemId, int32_t level) const;
    // True when a gate at the stored level is pending; seconds = its countdown (-1 when the timer is missing).
    // False and 0 otherwise.
    bool TryGetBreakThroughRemainingTime(const std::string& itemId, float& seconds) const;
    // Passes the pending gate at the stored level; false with an error log when there is none.
    bool BreakThrough(const std::string& itemId);
    // The highest passed gate at or below the stored level (its promotion applies), or null.
    const AdBreakthroughData* GetBreakthrough(const std::string& itemId) const;
    float GetBreakthroughAttackCoefficient(const std::string& itemId) const;
    float GetBreakthroughHpCoefficient(const std::string& itemId) const;

    // Name of the countdown of the gate at `level`: item id, "_", level.
    static std::string GateTimerKey(const std::string& itemId, int32_t level);

protected:
    // Whether the unit's level table has a row for `level` (soldiers: "升级消耗表", heroes: "英雄升级表").
    virtual bool HasLevelRow(const std::string& itemId, int32_t level) const;
    // `att` / `hp` scaled for the enemy side, rounded half to even.
    int64_t ScaleForGroup(int32_t value, CharacterGroupDict group) const;

    PrefBool breakThroughRecord;
};
