#pragma once
// The hero-card face of the unit progression rules: speaks HeroItem values, takes base stats and level prices from
// the hero upgrade table, keeps the one deployed hero and lists a hero's skills at a star level. Every operation of
// the shared rules is also available with the hero's item id (and then uses the hero tables).
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/player/combat_unit_data_manager.h"
#include "core/config/hero_item.h"
#include "core/framework/singleton_not_mount.h"

class HeroDataManager : public CombatUnitDataManager, public SingletonBaseNotMount<HeroDataManager> {
public:
    static constexpr std::string_view kTypeName = "HeroDataManager";

    HeroDataManager() = default;

    // The hero-table row keyed by the hero's item id; null when there is none.
    const HeroData* GetHeroUnitData(HeroItem item) const;
    // Every hero of the hero table in table order (no enabled filter); unlocked; locked.
    std::vector<HeroItem> GetAllHeros() const;
    std::vector<HeroItem> GetUnlockHeros() const;
    std::vector<HeroItem> GetLockHeros() const;

    int32_t GetHeroLevel(HeroItem item) const;
    void SetHeroLevel(HeroItem item, int32_t level);
    UpResult HeroLevelUp(HeroItem item);
    int32_t GetCostHeroLevelUp(int32_t currentLevel, HeroItem item) const;
    int32_t GetCostHeroLevelUp(HeroItem item) const;
    int32_t GetHeroStarLevel(HeroItem item) const;
    void SetHeroStarLevel(HeroItem item, int32_t level);
    UpResult HeroStarLevelUp(HeroItem item);
    bool IsHeroUnlocked(HeroItem item) const;
    void GetHeroChipCountNeedRatio(HeroItem item, int32_t& count, int32_t& need) const;
    bool UnlockHeroOfChip(HeroItem item);
    void LockHero(HeroItem item);
    void ObtainHeroChip(HeroItem item, int32_t count);

    // The deployed hero (None when none); stored as given.
    HeroItem GetFormationHero() const;
    void SetFormationHero(HeroItem item);

    int64_t GetFightingCapacity(HeroItem item, int32_t level, int32_t starLevel) const;
    int64_t GetFightingCapacity(HeroItem item) const;
    using CombatUnitDataManager::GetFightingCapacity;

    // Skills of the first star row of the hero at that star: passive, then the three active slots, empty slots
    // skipped, each looked up in the skill table. A missing star row or skill is a configuration fault.
    std::vector<SkillData> GetSkills(HeroItem item, int32_t starLevel) const;

    // Priced and based on "英雄升级表".
    int32_t GetCostLevelUp(int32_t currentLevel, const std::string& itemId) const override;
    using CombatUnitDataManager::GetCostLevelUp;
    int64_t GetBaseAttack(const std::string& itemId, CharacterGroupDict group, int32_t level) const override;
    int64_t GetBaseHp(const std::string& itemId, CharacterGroupDict group, int32_t level) const override;

protected:
    bool HasLevelRow(const std::string& itemId, int32_t level) const override;
};
