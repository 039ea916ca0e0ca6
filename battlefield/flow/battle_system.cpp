/*
 * Runs the referee from bus events: creations fill unitList and the side counts, ink events raise
 * the flags, and each death updates list and counts before the winner rule reads them. The rule
 * keeps its verdict between calls. The first death that finds a verdict while canBattleOver is set
 * sends the final commands and then the battle-over event.
 */
#include "battlefield/flow/battle_system.h"

#include <algorithm>

#include "combat/unit/character.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/quillfray_events.h"
#include "engine/base/log.h"
#include "engine/object/object.h"

void DefendModeChecking::OnCharacterDead(BattleSystem& system, Character& deadUnit) {
    // A unit carrying LoseOnDead settles the matter by its own side: group 1 falling gives winner
    // 0, group 0 gives winner 1. The early return keeps the count rule out of such a death.
    if (deadUnit.object().Get<LoseOnDead>()) {
        if (deadUnit.group == 1) _winner = 0;
        else if (deadUnit.group == 0) _winner = 1;
        return;
    }
    if (system.playerInkOver && system.playerUnitCount == 0 && system.enemyUnitCount == 0) _winner = 1;
}

std::optional<int32_t> DefendModeChecking::HasWinner(BattleSystem&) { return _winner; }

void BattleSystem::OnStart() {
    auto& bus = EventManager::Instance();
    bus.AddListener(QuillfrayEvents::event_CreateUnit, EventManager::OnEventHandler(this, &BattleSystem::OnCreateUnit));
    bus.AddListener(QuillfrayEvents::event_PersonDeath,
                    EventManager::OnEventHandler(this, &BattleSystem::OnPersonDeath));
    bus.AddListener(EventDictionary::event_BattleStart,
                    EventManager::OnEventHandler(this, &BattleSystem::OnBattleStart));
    bus.AddListener(EventDictionary::event_InkOver, EventManager::OnEventHandler(this, &BattleSystem::OnInkOver));
    subscribed_ = true;
}

void BattleSystem::OnDestroyed() {
    if (subscribed_) {
        auto& bus = EventManager::Instance();
        bus.RemoveListener(QuillfrayEvents::event_CreateUnit,
                           EventManager::OnEventHandler(this, &BattleSystem::OnCreateUnit));
        bus.RemoveListener(QuillfrayEvents::event_PersonDeath,
                           EventManager::OnEventHandler(this, &BattleSystem::OnPersonDeath));
        bus.RemoveListener(EventDictionary::event_BattleStart,
                           EventManager::OnEventHandler(this, &BattleSystem::OnBattleStart));
        bus.RemoveListener(EventDictionary::event_InkOver,
                           EventManager::OnEventHandler(this, &BattleSystem::OnInkOver));
        subscribed_ = false;
    }
    // Stands outside the subscribed_ check, so it is broadcast even if OnStart never ran.
    EventDictionary::退出战斗.Broadcast();
}

// Null for a side other than 0 or 1, so callers must test it; such a unit is still listed but
// raises no count.
int32_t* BattleSystem::CountOf(int32_t side) {
    if (side == 1) return &enemyUnitCount;
    if (side == 0) return &playerUnitCount;
    return nullptr;
}

void BattleSystem::OnCreateUnit(const EventDesc<>&, const EventArgs& arguments) {
    Character* unit = QuillfrayEvents::event_CreateUnit.GetArg1(arguments).tryGet();
    if (!unit) {
        qf::Log::Error("有一个错误的对象被产生");
        return;
    }
    // Bases stay out of unitList, so they are neither counted nor given a final command; their
    // death still reaches the winner rule.
    if (CharacterUtils::IsBase(*unit)) return;
    // A unit that died before its announcement, or one announced again, is not counted (again).
    if (unit->Dead()) return;
    const bool listed = std::any_of(unitList.begin(), unitList.end(),
                                    [unit](const qf::Ref<Character>& r) { return r.tryGet() == unit; });
    if (listed) return;
    if (int32_t* count = CountOf(unit->group)) *count += 1;
    unitList.push_back(qf::Ref<Character>(unit));
}

void BattleSystem::OnInkOver(const EventDesc<>&, const EventArgs& arguments) {
    const int32_t side = static_cast<int32_t>(EventDictionary::event_InkOver.GetArg1(arguments));
    if (side == 1) enemyInkOver = true;
    else if (side == 0) playerInkOver = true;
}

void BattleSystem::OnBattleStart(const EventDesc<>&, const EventArgs&) {}

void BattleSystem::OnPersonDeath(const EventDesc<>&, const EventArgs& arguments) {
    Character* unit = QuillfrayEvents::event_PersonDeath.GetArg1(arguments).tryGet();
    if (!unit) {
        qf::Log::Error("有一个错误的对象发出了单位死亡事件");
        return;
    }
    // Only a unit that was counted lowers its side's count, and no count goes below zero.
    auto it = std::find_if(unitList.begin(), unitList.end(),
                           [unit](const qf::Ref<Character>& r) { return r.tryGet() == unit; });
    if (it != unitList.end()) {
        unitList.erase(it);
        if (int32_t* count = CountOf(unit->group)) *count = std::max(0, *count - 1);
    }
    // Runs after the count is lowered, and for unlisted units too. With the player's ink over, 0
    // player units and 1 enemy unit, that enemy's death makes both counts 0 and the winner 1.
    completeChecking->OnCharacterDead(*this, *unit);
    const std::optional<int32_t> winner = completeChecking->HasWinner(*this);
    // Once the battle is over, later deaths still update the counts and the rule but stop here.
    if (!winner || !canBattleOver) return;
    // A listed unit may be gone (returned to its pool and destroyed with the scene); it gets no command.
    const std::vector<qf::Ref<Character>> living = unitList;
    // Walking a copy keeps the iteration valid if a command leads to a change of unitList.
    for (const qf::Ref<Character>& ref : living) {
        Character* c = ref.tryGet();
        if (!c || c->Dead()) continue;
        c->GiveCommand(c->group == *winner ? CharacterCommands::Win : CharacterCommands::Standby);
    }
    EventManager::Instance().DispatchEvent(EventDictionary::event_BattleOver, EventArgs{BoxedValue(*winner)});
    canBattleOver = false;
}
