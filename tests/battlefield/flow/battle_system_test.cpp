// The referee on a bare field with two bases: units announced by hand, deaths injected through damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefield/flow/battle_system.h"
#include "combat/unit/character.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/quillfray_events.h"
#include "engine/ai/blackboard.h"
#include "engine/base/log.h"
#include "engine/frame/testing.h"
#include "support/combat_field.h"

namespace {

std::string Command(Character& unit) {
    std::string s;
    if (auto* board = unit.object().Get<qf::Blackboard>()) board->TryGet("state", s);
    return s;
}

void Kill(Character& unit) {
    unit.TakeDamage(unit.Blood());
    qf::RunFrames(1);
}

// Records every battle-over with whether it came inside a death's dispatch.
struct Referee {
    BattleSystem* system = nullptr;
    std::vector<int32_t> winners;
    std::vector<bool> insideDeath;
    int exits = 0;
    bool inDeath = false;
    EventManager::OnEventHandler enter = EventManager::OnEventHandler::FromClosure(
        [this](const EventDesc<>&, const EventArgs&) { inDeath = true; });
    EventManager::OnEventHandler leave = EventManager::OnEventHandler::FromClosure(
        [this](const EventDesc<>&, const EventArgs&) { inDeath = false; });
    EventManager::OnEventHandler over = EventManager::OnEventHandler::FromClosure(
        [this](const EventDesc<>&, const EventArgs& a) {
            winners.push_back(a.at(0).AsInt32());
            insideDeath.push_back(inDeath);
        });
    EventManager::OnEventHandler exit = EventManager::OnEventHandler::FromClosure(
        [this](const EventDesc<>&, const EventArgs&) { ++exits; });

    Referee() {
        auto& bus = EventManager::Instance();
        bus.AddListener(QuillfrayEvents::event_PersonDeath, enter);
        system = &qf::Object::Create("Controller").AddComponent<BattleSystem>();
        qf::RunFrames(1);  // the referee subscribes when it starts
        bus.AddListener(QuillfrayEvents::event_PersonDeath, leave);
        bus.AddListener(EventDictionary::event_BattleOver, over);
        bus.AddListener(EventDictionary::退出战斗, exit);
    }
};

Character* Unit(int side, float x) {
    return CombatField::Spawn("Units/MeleeSoldier", side, {x, 0, side == 0 ? -10.0f : 10.0f});
}

TEST(BattleSystemTest, AFallenEnemyBaseWinsForThePlayerInsideTheDeathsDispatch) {
    qf::ScopedLogCapture log;
    CombatField field;
    Referee ref;
    Character* p1 = Unit(0, 0);
    Character* p2 = Unit(0, 2);
    Character* e1 = Unit(1, 0);
    EXPECT_EQ(ref.system->playerUnitCount, 2);
    EXPECT_EQ(ref.system->enemyUnitCount, 1);
    EXPECT_EQ(ref.system->unitList.size(), 3u) << "bases are announced but never counted";

    Kill(*field.enemyBase);
    ASSERT_EQ(ref.winners, std::vector<int32_t>{0});
    EXPECT_TRUE(ref.insideDeath.at(0));
    EXPECT_EQ(Command(*p1), "Win");
    EXPECT_EQ(Command(*p2), "Win");
    EXPECT_EQ(Command(*e1), "Standby");
    EXPECT_FALSE(ref.system->canBattleOver);

    // Later deaths, the other base included, change counts and the stored winner but announce nothing.
    Kill(*field.playerBase);
    Kill(*e1);
    EXPECT_EQ(ref.winners.size(), 1u);
    EXPECT_EQ(ref.system->enemyUnitCount, 0);
    EXPECT_EQ(ref.system->completeChecking->HasWinner(*ref.system), 1) << "the rule keeps the last winner";

    qf::Destroy(ref.system->object());
    qf::RunFrames(1);
    EXPECT_EQ(ref.exits, 1);
    EXPECT_FALSE(EventManager::Instance().HasChannel(EventDictionary::event_InkOver));
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u);
}

TEST(BattleSystemTest, BothBasesInOneFrameAnnounceOnlyTheFirst) {
    CombatField field;
    Referee ref;
    field.playerBase->TakeDamage(field.playerBase->Blood());
    field.enemyBase->TakeDamage(field.enemyBase->Blood());
    qf::RunFrames(1);
    ASSERT_EQ(ref.winners.size(), 1u);
}

TEST(BattleSystemTest, TheEnemyWinsWhenThePlayersInkIsOverAndTheLastUnitDies) {
    CombatField field;
    Referee ref;
    Character* p = Unit(0, 0);
    Character* e = Unit(1, 0);
    Character* e2 = Unit(1, 2);
    // The last player unit dies before the ink is over: nothing yet.
    Kill(*p);
    EventDictionary::event_InkOver.Broadcast(CharacterGroupDict::Enemy);
    Kill(*e);
    EXPECT_TRUE(ref.system->enemyInkOver);
    EXPECT_TRUE(ref.winners.empty()) << "the enemy's ink being over ends nothing";
    EventDictionary::event_InkOver.Broadcast(CharacterGroupDict::Player);
    EXPECT_TRUE(ref.winners.empty()) << "the rule runs only on deaths";
    Kill(*e2);
    EXPECT_EQ(ref.winners, std::vector<int32_t>{1});
}

TEST(BattleSystemTest, CountsFollowTheAnnouncedUnits) {
    qf::ScopedLogCapture log;
    CombatField field;
    Referee ref;
    Character* p = Unit(0, 0);
    // Announced again (a second unit-created for the same unit): counted once.
    QuillfrayEvents::event_CreateUnit.Broadcast(qf::Ref<Character>(p));
    EXPECT_EQ(ref.system->playerUnitCount, 1);

    // A unit that dies before it was ever announced (in its drop-in, or a waiting hero) leaves the counts alone.
    Character* e = Unit(1, 0);
    ref.system->unitList.pop_back();  // e is not announced
    ref.system->enemyUnitCount = 0;
    Kill(*e);
    EXPECT_EQ(ref.system->enemyUnitCount, 0) << "never below zero";
    // A base's death would have lowered the count too; with the counts intact the enemy win still comes.
    EventDictionary::event_InkOver.Broadcast(CharacterGroupDict::Player);
    Kill(*p);
    EXPECT_EQ(ref.winners, std::vector<int32_t>{1});

    // A unit already dead when announced is not counted; null units are logged and ignored.
    EXPECT_EQ(ref.system->playerUnitCount, 0);
    QuillfrayEvents::event_CreateUnit.Broadcast(qf::Ref<Character>());
    QuillfrayEvents::event_PersonDeath.Broadcast(qf::Ref<Character>());
    QuillfrayEvents::event_CreateUnit.Broadcast(qf::Ref<Character>(p));
    EXPECT_EQ(ref.system->playerUnitCount, 0);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 2u);
    EXPECT_TRUE(log->Contains("有一个错误的对象被产生"));
    EXPECT_TRUE(log->Contains("有一个错误的对象发出了单位死亡事件"));
}

TEST(BattleSystemTest, AUnitInItsDropInAtTheEndGetsNoCommandAndIsCountedOnItsAnnouncement) {
    CombatField field;
    Referee ref;
    Character* p = Unit(0, 0);
    ref.system->unitList.clear();  // p is still dropping in: not announced yet
    ref.system->playerUnitCount = 0;
    Kill(*field.enemyBase);
    ASSERT_EQ(ref.winners, std::vector<int32_t>{0});
    EXPECT_EQ(Command(*p), "Standby") << "no Win: the command is still the spawn's";
    QuillfrayEvents::event_CreateUnit.Broadcast(qf::Ref<Character>(p));
    EXPECT_EQ(ref.system->playerUnitCount, 1);
}

}  // namespace
