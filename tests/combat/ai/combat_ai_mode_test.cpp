// The battle mode's tree and first command for new units, and the tasks the trees are built from.
#include <gtest/gtest.h>

#include <string>

#include "combat/ai/combat_ai_mode.h"
#include "combat/ai/combat_tasks.h"
#include "combat/state/state_behaviour.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "core/config/config_manager.h"
#include "engine/ai/blackboard.h"
#include "engine/ai/tree_owner.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/frame/testing.h"
#include "support/combat_field.h"

namespace {

// Reads the string under "state" on the unit's blackboard. It is separate from the state component
// that CurrentState() returns, so the tests can check the command a unit was given without waiting
// for the unit to act on it.
std::string State(Character& c) { return c.object().Get<qf::Blackboard>()->Get<std::string>("state"); }

TEST(CombatAIModeTest, NormalModeGivesSoldiersTheTreeAndMoveForwardButSkipsBases) {
    CombatField field;
    CombatField::AddAiMode(CombatMode::Normal);
    qf::RunFrames(1);
    // A base spawned after the mode has had its frame, so it is announced like the soldier below,
    // yet it keeps its own tree and stays on Standby.
    Character* base = CombatField::Spawn("Units/Base", 1, {5, 0, 25});
    EXPECT_EQ(State(*base), "Standby");
    EXPECT_EQ(base->object().Get<qf::TreeOwner>()->treeName(), "Base");

    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10});
    auto* owner = unit.object().Get<qf::TreeOwner>();
    EXPECT_EQ(owner->treeName(), "SoldierNormal");
    EXPECT_TRUE(owner->isRunning());
    EXPECT_EQ(State(unit), "MoveForward");

    // Announced again while running the mode's tree: the command again, no restart.
    auto tasks = owner->tasks();
    // Standby overwrites the first command. Otherwise the "MoveForward" left from the spawn would
    // satisfy the check even if the second announcement did nothing.
    unit.GiveCommand(CharacterCommands::Standby);
    QuillfrayEvents::event_CreateUnit.Broadcast(qf::Ref<Character>(&unit));
    EXPECT_EQ(State(unit), "MoveForward");
    // The lists hold task pointers, so equality means the very same task objects are still in use,
    // not merely an equal tree.
    EXPECT_EQ(owner->tasks(), tasks);
}

TEST(CombatAIModeTest, BossModeRushesBothSidesAtTheOpposingBase) {
    CombatField field;
    CombatField::AddAiMode(CombatMode::Boss);
    qf::RunFrames(1);
    Character& player = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10});
    Character& enemy = *CombatField::Spawn("Units/MeleeSoldier", 1, {0, 0, 10});
    // Each unit is paired with the other side's base: group 0 with enemyBase, group 1 with
    // playerBase. The blackboard's "Boss" entry must be that base's model object, not its root.
    for (auto [unit, base] : {std::pair{&player, field.enemyBase}, std::pair{&enemy, field.playerBase}}) {
        EXPECT_EQ(State(*unit), "Rushing");
        EXPECT_EQ(unit->object().Get<qf::TreeOwner>()->treeName(), "SoldierBoss");
        EXPECT_EQ(unit->object().Get<qf::Blackboard>()->Get<qf::Ref<qf::Object>>("Boss").tryGet(), base->Model());
    }
}

TEST(CombatAIModeTest, AMissingOrDuplicateModeIsAConfigurationFault) {
    CombatField field;
    auto& ai = CombatField::AddAiMode(CombatMode::Boss);
    qf::RunFrames(1);
    ai.combatAIModeDict.erase(CombatMode::Boss);
    // The mode is looked up while the unit is being created, so the missing entry surfaces as an
    // exception out of Spawn itself.
    EXPECT_THROW(CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10}), qf::KeyNotFoundError);

    // A copy, so the duplicate added below stays out of the configuration that ConfigManager hands
    // to other tests.
    AIConfig config = *ConfigManager::AiConfig();
    EXPECT_EQ(config.GetAIDictionary().size(), 2u);
    // Two entries become three, with the first mode listed twice. Building the dictionary must
    // refuse the repeated key rather than let one entry replace the other.
    config.combatAiModeItems.push_back(config.combatAiModeItems.front());
    EXPECT_THROW(config.GetAIDictionary(), qf::ArgumentError);
}

TEST(CombatTasks, ConditionsAndActions) {
    CombatField field;
    Character& me = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    Character& mate = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 2});
    auto tree = qf::BehaviourTree::Parse(qf::ParseJson(R"({"type":"BehaviourTree","root":{"node":"Selector",
        "children":[{"node":"Condition","task":"CharacterIsDead"},{"node":"Condition","task":"TargetInSensor"},
        {"node":"Action","task":"SetCharacterState","params":{"character":{"agent":"Character"},"state":"WinState"}},
        {"node":"Action","task":"SetCharacterState","params":{"state":"WinState"}}]}})"), "AI/Probe");
    auto* owner = me.object().Get<qf::TreeOwner>();
    // The spawned unit may already have a tree, so it is stopped before the swap. The tasks are
    // fetched after Start so that the pointers belong to the probe tree.
    owner->Stop();
    owner->SetTree(tree);
    owner->Start();
    auto tasks = owner->tasks();
    // Only the four leaves are listed, in the order of the JSON children; the Selector is not
    // among them. The casts below rely on that order.
    ASSERT_EQ(tasks.size(), 4u);
    auto* dead = dynamic_cast<CharacterIsDead*>(tasks[0]);
    auto* inSensor = dynamic_cast<TargetInSensor*>(tasks[1]);
    auto* setState = dynamic_cast<SetCharacterState*>(tasks[2]);
    auto* noUnit = dynamic_cast<SetCharacterState*>(tasks[3]);
    ASSERT_TRUE(dead && inSensor && setState && noUnit);
    EXPECT_TRUE(dead->Evaluate()) << "no target counts as a dead one";
    EXPECT_EQ(setState->Description(), "Set state: WinState");

    me.combatContext->GetTargetsInSensor().clear();
    EXPECT_FALSE(inSensor->Evaluate()) << "no target";
    // The target is the enemy base while the one sensed entry is the mate, so the condition does
    // not require the target itself to be sensed.
    me.combatContext->target = qf::Ref<qf::Object>(field.enemyBase->Model());
    me.combatContext->OnSensorDetected(&mate.object());
    EXPECT_TRUE(inSensor->Evaluate()) << "any entry counts, a friend too";
    EXPECT_FALSE(dead->Evaluate());

    EXPECT_EQ(setState->Execute(), qf::TaskStatus::Success);
    EXPECT_EQ(me.CurrentState(), me.object().Get<WinState>());
    EXPECT_EQ(noUnit->Execute(), qf::TaskStatus::Failure) << "no character given";
}

}  // namespace
