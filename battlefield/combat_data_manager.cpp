/*
 * Turns four bus events into the record of the current battle. A free handler forwards them to the
 * singleton's OnEvent, which tells them apart by the address of the descriptor. A scene start puts
 * a new record in place, filled from the player's data, and the later events add to it or are
 * ignored while there is no record. Nothing is recorded until the first call of Instance(),
 * because that call does the subscribing.
 */
#include "battlefield/combat_data_manager.h"

#include "combat/unit/character.h"
#include "combat/unit/draw_item_holder.h"
#include "core/config/item_mapper.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/quillfray_events.h"
#include "core/framework/singleton_registry.h"
#include "core/player/hero_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"

namespace {
// Looks the instance up on each event instead of holding a pointer, so the one registration serves
// whichever instance the slot currently has.
void Handle(const EventDesc<>& desc, const EventArgs& args) {
    CombatDataManager::Instance().OnEvent(desc, args);
}
}  // namespace

CombatDataManager& CombatDataManager::Instance() {
    return SingletonSlot<CombatDataManager>::Get([] {
        auto* manager = new CombatDataManager();
        manager->Subscribe();
        return manager;
    });
}

void CombatDataManager::Subscribe() {
    // One handler for the four events, told apart by the descriptor received; never removed. A fresh instance (after
    // the singletons were forgotten) replaces the registration instead of adding a second one.
    EventManager& bus = EventManager::Instance();
    for (const EventDesc<>* desc : {static_cast<const EventDesc<>*>(&EventDictionary::event_GameSceneStart),
                                    static_cast<const EventDesc<>*>(&EventDictionary::event_BattleOver),
                                    static_cast<const EventDesc<>*>(&QuillfrayEvents::event_CreateUnit),
                                    static_cast<const EventDesc<>*>(&QuillfrayEvents::event_UseSkill)}) {
        // Without the removal, a second registration of the same handler would count units and
        // skill uses twice.
        bus.RemoveListener(*desc, &Handle);
        bus.AddListener(*desc, &Handle);
    }
}

void CombatDataManager::OnEvent(const EventDesc<>& desc, const EventArgs& args) {
    // Descriptors are matched by identity, so a copy of one would fall through the branches
    // without effect.
    if (&desc == &EventDictionary::event_GameSceneStart) {
        auto record = std::make_shared<CombatData>();
        PrefsDataManager& prefs = PrefsDataManager::Instance();
        record->level = prefs.Level;
        record->arenaIndex = prefs.GetCurrentArenaLevelNo();
        record->playerStage = prefs.Stage;
        record->startTime = qf::WallClock::current().localNow();
        for (DrawItem soldier : SoldierDataManager::Instance().GetFormationSoldiers())
            record->playerRecord.上阵的士兵.push_back(ItemMapper::GetItemId(soldier));
        HeroItem hero = HeroDataManager::Instance().GetFormationHero();
        if (hero != HeroItem::None) record->playerRecord.heroId = ItemMapper::GetItemId(hero);
        // The pointer is replaced, not the contents: whoever still holds the previous battle's
        // record keeps it unchanged, and later events go to the new one.
        _lastCombatData = std::move(record);
    } else if (&desc == &EventDictionary::event_BattleOver) {
        if (_lastCombatData)
            _lastCombatData->winnerGroupId = static_cast<int32_t>(EventDictionary::event_BattleOver.GetArg1(args));
    } else if (&desc == &QuillfrayEvents::event_CreateUnit) {
        if (!_lastCombatData) return;
        Character* unit = QuillfrayEvents::event_CreateUnit.GetArg1(args).tryGet();
        // The reference may no longer lead to a unit, so null is tested first. Bases and units of
        // a side other than 0, the player's, are not counted, and heroes drop out two lines below.
        if (!unit || CharacterUtils::IsBase(*unit) || unit->group != 0) return;
        const DrawItemHolder* holder = unit->Get<DrawItemHolder>();
        if (!holder || holder->isHero) return;
        const SoldierData* data = SoldierDataManager::Instance().GetSoldierUnitData(holder->drawItem);
        if (!data) return;
        // A missing key starts at 0, so the first soldier of a kind gives 1. Both counters rise
        // together: three of one kind and two of another give entries of 3 and 2 and a unitCount
        // of 5.
        _lastCombatData->playerRecord.soldiersCount[data->soliderID] += 1;
        _lastCombatData->playerRecord.unitCount += 1;
    } else if (&desc == &QuillfrayEvents::event_UseSkill) {
        if (!_lastCombatData) return;
        // The event's arguments are not read; the use is credited to the hero who is in the
        // formation at this moment. The key is the skill's number written as text.
        HeroItem hero = HeroDataManager::Instance().GetFormationHero();
        if (hero == HeroItem::None) return;
        const HeroData* data = HeroDataManager::Instance().GetHeroUnitData(hero);
        if (!data) return;
        _lastCombatData->playerRecord.skillsData[std::to_string(data->skillID)] += 1;
    }
}
