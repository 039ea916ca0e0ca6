// The shipped unit trees: which state each command text leads to, by where the nearest enemy stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/unit/character.h"
#include "engine/base/log.h"
#include "template_field.h"

namespace {

struct Row {
    const char* command;
    float enemyDistance;  // between the two units' centres; 0: no enemy on the field
    const char* state;    // the state the unit is in after a second
};

TEST(ShippedUnitTrees, EachCommandLeadsToItsStateByWhereTheEnemyIs) {
    // An infantryman: reach 1.2, alert 6.
    const std::vector<Row> rows = {
        {"Standby", 3, "StandbyState"},     {"Win", 3, "WinState"},
        {"Sleep", 3, "SleepState"},         {"MoveForward", 1.0f, "AttackState"},
        {"MoveForward", 4, "ChaseState"},   {"MoveForward", 0, "MarchState"},
        {"", 1.0f, "AttackState"},          {"", 4, "ChaseState"},
        {"", 0, "StandbyState"},  // no march: it stays as it was
        {"Rushing", 1.0f, "AttackState"},   {"Rushing", 4, "RushingState"},
        {"Rushing", 30, "RushingState"},  // out of sight: the nearest enemy anywhere
    };
    for (CombatMode mode : {CombatMode::Normal, CombatMode::Boss}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(qf::EnumName(mode)) + " \"" + row.command + "\" at " +
                         std::to_string(row.enemyDistance));
            qf::ScopedLogCapture log;
            TemplateField field(TemplateField::Options{.bases = false});
            TemplateField::AddAiMode(mode);
            Character& unit = *TemplateField::Spawn("Units/Infantry", 0, {0, 0, -10});
            if (row.enemyDistance > 0) {
                TemplateField::Spawn("Units/IronFist", 1, {0, 0, -10 + row.enemyDistance})
                    ->GiveCommand(CharacterCommands::Sleep);
            }
            qf::RunFrames(5, 1.0 / 60);
            unit.GiveCommand(row.command);
            qf::RunFrames(20, 1.0 / 60);
            StateBehaviour* state = unit.CurrentState();
            ASSERT_NE(state, nullptr);
            EXPECT_EQ(state->typeName(), row.state);
            EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
        }
    }
}

// Death and the skill hit come before any command.
TEST(ShippedUnitTrees, ADeadUnitGoesToItsDeadStateWhateverItWasTold) {
    qf::ScopedLogCapture log;
    TemplateField field(TemplateField::Options{.bases = false});
    TemplateField::AddAiMode(CombatMode::Normal);
    Character& unit = *TemplateField::Spawn("Units/Infantry", 0, {0, 0, -10});
    unit.GiveCommand("MoveForward");
    qf::RunFrames(5, 1.0 / 60);
    unit.TakeDamage(unit.Blood());
    bool dead = false;
    for (int i = 0; i < 10 && !dead; ++i) {
        qf::RunFrames(1, 1.0 / 60);
        dead = unit.CurrentState() != nullptr && unit.CurrentState()->typeName() == "DeadState";
    }
    EXPECT_TRUE(dead);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

}  // namespace
