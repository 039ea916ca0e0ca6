/*
 * Connects game state to badges. Start-up adds two managers to this object and registers a
 * condition for each badge; the conditions read the player, unit and config managers afresh
 * whenever a badge is checked. The soldier and hero tabs hold no rule about units of their own:
 * they ask the per-unit manager and light up when one of their units does. The static tests are
 * shared by those conditions.
 */
#include "ui/quillfray_red_dot_manager.h"

#include <vector>

#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/config/lookup_managers.h"
#include "core/player/hero_data_manager.h"
#include "core/player/player_assets_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "economy/box/main_box_manager.h"

namespace {

using UnitManagerGetter = const CombatUnitDataManager& (*)();
// Passed on as a function pointer, so the singleton is looked up at each check and no reference
// from start-up is kept.
const CombatUnitDataManager& Soldiers() {
    return SoldierDataManager::Instance();
}
const CombatUnitDataManager& Heroes() {
    return HeroDataManager::Instance();
}

// The five badges of one unit, evaluated with that unit's own data manager.
void RegisterUnit(RedDotManager<std::string>& dynamic, const std::string& unit, UnitManagerGetter manager) {
    using Q = QuillfrayRedDotManager;
    // The lambdas use the captured unit and ignore their argument, because for the suffixed badges
    // the argument is the whole dot id, which the unit managers would not know as an item.
    dynamic.Register(unit,
                     [unit, manager](const std::string&) { return Q::CanShowSoldierOrHeroRedDot(manager(), unit); });
    // CanLevelUpUnit does not ask whether the unit is unlocked, so the condition does.
    dynamic.Register(unit + "_升级", [unit, manager](const std::string&) {
        return manager().IsItemUnlocked(unit) && Q::CanLevelUpUnit(manager(), unit);
    });
    dynamic.Register(unit + "_突破", [](const std::string&) { return true; });
    // The unlocked check narrows the shared fragment test to its next-star case.
    dynamic.Register(unit + "_觉醒", [unit, manager](const std::string&) {
        return manager().IsItemUnlocked(unit) && Q::CanUnlockOrUpgradeUnit(manager(), unit);
    });
    dynamic.Register(unit + "_解锁",
                     [unit, manager](const std::string&) { return Q::CanUnlockOrUpgradeUnit(manager(), unit); });
}

// Strictly greater: with a configured level of 5, level 5 still answers false and level 6 true.
bool LevelUnlock(ComprehensiveConfigData::Id id) {
    return ConfigData::Instance().GetCommonConfig(id).value < LevelDataManager::Instance().GetLevelData().level;
}

}  // namespace

bool QuillfrayRedDotManager::CanUnlockOrUpgradeUnit(const CombatUnitDataManager& manager, const std::string& itemId) {
    // A locked unit skips the top-star test and goes straight to the fragment count. Holding
    // exactly the needed number is enough: 20 of 20 answers true.
    if (manager.IsItemUnlocked(itemId) && manager.IsTopStar(itemId)) return false;
    int32_t count = 0, need = 0;
    manager.GetChipCountNeedRatio(itemId, count, need);
    return count >= need;
}

bool QuillfrayRedDotManager::CanLevelUpUnit(const CombatUnitDataManager& manager, const std::string& itemId) {
    // Comes before the cost lookup, so no cost is requested for a unit that has no next level.
    if (manager.IsTopLevel(itemId)) return false;
    int64_t gold = PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold);
    return gold >= static_cast<int64_t>(manager.GetCostLevelUp(itemId));
}

bool QuillfrayRedDotManager::CanShowSoldierOrHeroRedDot(const CombatUnitDataManager& manager,
                                                        const std::string& itemId) {
    // Fragments count for locked and unlocked units alike, gold for unlocked ones alone.
    return CanUnlockOrUpgradeUnit(manager, itemId) ||
           (manager.IsItemUnlocked(itemId) && CanLevelUpUnit(manager, itemId));
}

void QuillfrayRedDotManager::Initialize() {
    static_ = qf::Ref<StaticRedDotsManager>(&object().AddComponent<StaticRedDotsManager>());
    dynamic_ = qf::Ref<DynamicRedDotsManager>(&object().AddComponent<DynamicRedDotsManager>());
    RedDotManager<StaticRedDots>& statics = *static_.get();
    RedDotManager<std::string>& dynamic = *dynamic_.get();

    // The ids are gathered once and copied into the tab conditions, so the set of units is fixed
    // at start-up.
    std::vector<std::string> soldiers, heroes;
    for (DrawItem item : SoldierDataManager::Instance().GetAllSoldiers())
        soldiers.push_back(ItemMapper::GetItemId(item));
    for (HeroItem item : HeroDataManager::Instance().GetAllHeros()) heroes.push_back(ItemMapper::GetItemId(item));

    qf::Ref<DynamicRedDotsManager> dynamicRef = dynamic_;
    // Stops at the first unit that shows. The weak reference makes the tab answer false if the
    // per-unit manager is destroyed first.
    statics.Register(StaticRedDots::士兵, [soldiers, dynamicRef](const StaticRedDots&) {
        if (!dynamicRef.alive()) return false;
        for (const std::string& id : soldiers)
            if (dynamicRef.get()->CanShow(id)) return true;
        return false;
    });
    statics.Register(StaticRedDots::英雄, [heroes, dynamicRef](const StaticRedDots&) {
        // The level gate applies to the tab; the badges of the single heroes are registered
        // without it.
        if (!dynamicRef.alive() || !LevelUnlock(ComprehensiveConfigData::Id::英雄系统解锁关卡)) return false;
        for (const std::string& id : heroes)
            if (dynamicRef.get()->CanShow(id)) return true;
        return false;
    });
    // May follow the tab conditions that query these ids, since Register merely stores a condition
    // and evaluates nothing.
    for (const std::string& id : soldiers) RegisterUnit(dynamic, id, &Soldiers);
    for (const std::string& id : heroes) RegisterUnit(dynamic, id, &Heroes);
    statics.Register(StaticRedDots::主界面宝箱,
                     [](const StaticRedDots&) { return !MainBoxManager::Instance().GetMainBox().empty(); });
    statics.Register(StaticRedDots::等级奖励, [](const StaticRedDots&) {
        PrefsDataManager& prefs = PrefsDataManager::Instance();
        // The reward states are keyed by the stage id as decimal text; one stage in state 2 is
        // enough.
        for (const auto& [key, stage] : ConfigData::Instance().stageDatas)
            if (prefs.StageRewardState.Get(std::to_string(stage.stageID)) == 2) return true;
        return false;
    });
}
