// States: the march point, the line march's obstacle probe, the rush's stamina budget.
#include <gtest/gtest.h>

#include <string>

#include "combat/movement/move_strategy.h"
#include "combat/movement/third_person_controller.h"
#include "combat/state/state_behaviour.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "engine/ai/blackboard.h"
#include "engine/base/log.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "support/combat_field.h"

namespace {

// Records the moves asked of it.
class RecordingMove : public MoveStrategy {
public:
    int moves = 0;
    qf::Vector3 last;
    void SetUpNavMesh(qf::NavAgent*) override {}
    // Leaves the body where it is, so a test reads the request itself: `last` holds the latest
    // position asked for and `moves` counts the calls.
    void Move(qf::RigidBody&, qf::Vector3 position, float) override {
        ++moves;
        last = position;
    }
    qf::Vector3 GetVelocity(qf::RigidBody& body) override { return body.velocity(); }
};

// A given command shows up under the blackboard key "state"; an empty string there means the
// command was cleared.
std::string State(Character& c) { return c.object().Get<qf::Blackboard>()->Get<std::string>("state"); }

TEST(March, HeadsStraightForTheOpposingBasesDepth) {
    CombatField field;
    field.enemyBase->object().SetPosition({0, 0, 25});
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {3, 0, -10});
    auto& record = unit.object().AddComponent<RecordingMove>();
    unit.thirdPersonController->SetMoveStrategy(&record);
    ASSERT_TRUE(unit.SetState<MarchState>());
    // The target mixes two sources: x 3 is the unit's own, z 25 is the base's. Taking the base's x
    // 0 as well would make every rank converge on one point.
    EXPECT_EQ(*unit.object().Get<MarchState>()->_target, qf::Vector3(3, 0, 25));
    qf::RunFrames(1);
    EXPECT_GT(record.moves, 0);
    EXPECT_EQ(record.last, qf::Vector3(3, 0, 25));
}

TEST(March, WithoutAnOpposingBaseTheUnitSaysSoAndStands) {
    qf::ScopedLogCapture log;
    CombatField field;
    // Must come before SetState, because the target and the log line are checked right after it
    // with no frame in between.
    field.enemyBase->object().SetActive(false);
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {3, 0, -10});
    ASSERT_TRUE(unit.SetState<MarchState>());
    EXPECT_TRUE(log->Contains("没有老家，我要摸鱼了"));
    EXPECT_FALSE(unit.object().Get<MarchState>()->_target.has_value());
}

TEST(LineMarch, AnObstacleAheadClearsTheCommandAndLeavingRestoresTheStrategy) {
    CombatField field;
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    // Kept before the state swaps in its own strategy, so that the end of the test can compare the
    // very same pointer.
    MoveStrategy* own = unit.thirdPersonController->GetMoveStrategy();
    ASSERT_TRUE(unit.SetState<LineMarchState>());
    EXPECT_EQ(unit.thirdPersonController->GetMoveStrategy(), unit.object().Get<NavMeshNoOpMove>());
    unit.GiveCommand(std::string("MoveForward"));
    qf::RunFrames(1, qf::Time::fixedStep());
    EXPECT_EQ(State(unit), "MoveForward") << "nothing ahead";

    auto& block = qf::Object::Create("Block");
    block.SetLayer(qf::Layers::NameToLayer("Obstacle"));
    // Two units ahead along the model's facing and raised by 1, which puts the box in the probe's
    // way.
    block.SetPosition(unit.Model()->position() + unit.Model()->forward() * 2.0f + qf::Vector3(0, 1, 0));
    block.AddComponent<qf::BoxCollider>();
    // The block was only just placed and no frame runs before the probe, so the physics world has
    // to take over its position here.
    qf::Physics::SyncTransforms();
    // Called directly, so the cleared command can only come from this one step.
    unit.object().Get<LineMarchState>()->OnFixedStep();
    EXPECT_EQ(State(unit), "");
    ASSERT_TRUE(unit.SetState<IdleState>());
    EXPECT_EQ(unit.thirdPersonController->GetMoveStrategy(), own);
    EXPECT_TRUE(unit.rigidbody->kinematic());
}

TEST(Rushing, SpendsStaminaPerStepAndStopsWhenItCannotFallFurther) {
    CombatField field;
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    auto& record = unit.object().AddComponent<RecordingMove>();
    unit.thirdPersonController->SetMoveStrategy(&record);
    auto& rush = *unit.object().Get<RushingState>();
    rush.staminaCostPerSecond = 2;
    unit.stamina.min = -1;
    unit.combatContext->target = qf::Ref<qf::Object>(field.enemyBase->Model());
    ASSERT_TRUE(unit.SetState<RushingState>());
    // Exactly the steps a 0.02 s fixed step would run, one at a time.
    int lastMoving = 0;
    // Each step costs 2 * 0.02 = 0.04 stamina, so going from 0 down to the floor of -1 takes 1 /
    // 0.04 = 25 steps. The five steps beyond that show that the unit stays stopped.
    for (int step = 1; step <= 30; ++step) {
        int before = record.moves;
        qf::RunFrames(1, qf::Time::fixedStep());
        // Keeps the number of the latest step that moved, not a count, so a rush that paused and
        // resumed would show up as a number above 25.
        if (record.moves > before) lastMoving = step;
    }
    EXPECT_EQ(lastMoving, 25);
    EXPECT_FLOAT_EQ(unit.Stamina(), -1);
}

}  // namespace
