#pragma once
// The soldier-card face of the unit progression rules: speaks DrawItem values, lists the enabled soldiers by unlock
// state, keeps the formation of deployed soldiers and prices a drawn unit in ink. Every operation of the shared
// rules is also available with the soldier's item id.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/player/combat_unit_data_manager.h"
#include "core/config/draw_item.h"
#include "core/framework/singleton_not_mount.h"

class SoldierDataManager : public CombatUnitDataManager, public SingletonBaseNotMount<SoldierDataManager> {
public:
    static constexpr std::string_view kTypeName = "SoldierDataManager";

    SoldierDataManager() = default;

    // The soldier-table row keyed by the item's id, enabled or not; null when there is none.
    const SoldierData* GetSoldierUnitData(DrawItem item) const;
    int32_t GetSoldierLevel(DrawItem item) const;
    UpResult LevelUp(DrawItem item);
    using CombatUnitDataManager::LevelUp;
    int32_t GetSoldierStarLevel(DrawItem item) const;
    UpResult SoldierStarLevelUp(DrawItem item);
    bool IsSoldierUnlocked(DrawItem item) const;
    void GetSoldierChipCountNeedRatio(DrawItem item, int32_t& count, int32_t& need) const;
    bool UnlockSoldierOfChip(DrawItem item);

    // Enabled soldiers in table order: unlocked, locked, all. A new list per call.
    std::vector<DrawItem> GetUnlockSoldiers() const;
    std::vector<DrawItem> GetLockSoldiers() const;
    std::vector<DrawItem> GetAllSoldiers() const;

    std::vector<DrawItem> GetFormationSoldiers() const;
    void SetFormationSoldiers(const std::vector<DrawItem>& inputList);

    int64_t GetFightingCapacity(DrawItem item, int32_t level, int32_t starLevel) const;
    int64_t GetFightingCapacity(DrawItem item) const;
    using CombatUnitDataManager::GetFightingCapacity;

    // Ink price of one drawn unit at that level.
    float GetInkCost(int32_t level, DrawItem item) const;
    float GetInkCost(DrawItem item) const;

    // Unlock flag 1 for every enabled soldier (announced once per soldier).
    void UnlockAllSoldiers();
};
