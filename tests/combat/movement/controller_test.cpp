// The movement controller: the speed value along the facing, the smoothed animation parameter, the strategies.
#include <gtest/gtest.h>

#include "combat/movement/move_strategy.h"
#include "combat/movement/third_person_controller.h"
#include "combat/unit/character.h"
#include "engine/animation/animator.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "support/combat_field.h"

namespace {

// Answers a fixed velocity.
class FixedVelocity : public MoveStrategy {
public:
    // Tests write this before an update. Move does nothing here, so a measured speed can come only
    // from this value.
    qf::Vector3 velocity;
    void SetUpNavMesh(qf::NavAgent*) override {}
    void Move(qf::RigidBody&, qf::Vector3, float) override {}
    qf::Vector3 GetVelocity(qf::RigidBody&) override { return velocity; }
};

class Controller : public ::testing::Test {
protected:
    // Declared first because the spawn below needs the field to be standing; the controller is
    // then taken from the spawned unit.
    CombatField field;
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    ThirdPersonController& controller = *unit.thirdPersonController;
};

TEST_F(Controller, TheSpeedValueIsTheVelocityAlongTheFacingOverTheMaximum) {
    qf::RunFrames(1);
    auto& fixed = unit.object().AddComponent<FixedVelocity>();
    controller.SetMoveStrategy(&fixed);
    controller.maxSpeed = 6;
    qf::Vector3 forward = unit.Model()->forward();
    qf::Vector3 side = unit.Model()->right();
    struct Case {
        qf::Vector3 v;
        float expected;
    } cases[] = {{forward * 3.0f, 0.5f}, {side * 3.0f, 0}, {forward * -3.0f, -0.5f}};
    for (const Case& c : cases) {
        fixed.velocity = c.v;
        controller.OnUpdate();
        EXPECT_NEAR(controller._speedValue, c.expected, 1e-6);
        // Speed turns the ratio back into units by the maximum: 0.5 x 6 = 3.
        EXPECT_NEAR(controller.Speed(), c.expected * 6, 1e-5);
    }
}

TEST_F(Controller, MoveSpeedFollowsTheSpeedValueBySmoothSteps) {
    qf::RunFrames(1);
    auto& fixed = unit.object().AddComponent<FixedVelocity>();
    controller.SetMoveStrategy(&fixed);
    // Moving at full speed along the facing makes the speed value 1, the target of the smoothing
    // below.
    fixed.velocity = unit.Model()->forward() * controller.maxSpeed;
    controller.SetAnimatorSpeed(0);
    controller.OnUpdate();
    EXPECT_NEAR(controller.AnimatorSpeed(), 0.028f, 1e-6);
    controller.OnUpdate();
    // Each update closes 0.028 of the remaining gap: 0.028 + (1 - 0.028) x 0.028 = 0.055216.
    EXPECT_NEAR(controller.AnimatorSpeed(), 0.055216f, 1e-6);
}

TEST_F(Controller, WithNoMaximumSpeedTheValueIsZeroNotNan) {
    controller.maxSpeed = 0;
    // A plain division by the maximum would give infinity here, and 0 / 0 in the update would give
    // NaN.
    controller.SetSpeed(3);
    EXPECT_EQ(controller._speedValue, 0);
    controller.OnUpdate();
    EXPECT_EQ(controller._speedValue, 0);
    // NaN is unequal to itself, so comparing the value with itself detects it.
    EXPECT_EQ(controller.AnimatorSpeed(), controller.AnimatorSpeed()) << "not NaN";
}

TEST_F(Controller, AStuckVelocityMoveKeepsOnlyTheVerticalVelocity) {
    qf::RunFrames(2);
    auto* strategy = unit.object().Get<NavMeshAgentVelocityMove>();
    controller.SetMoveStrategy(strategy);
    controller.BeginMove();
    qf::RigidBody& body = *unit.rigidbody;
    body.SetVelocity({1, -2, 1});
    controller.MoveToward(unit.object().position(), 3);  // already there: nothing to advance
    qf::Vector3 v = body.velocity();
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.z, 0);
    // Only the horizontal part is stopped; clearing y as well would halt a falling unit in
    // mid-air.
    EXPECT_FLOAT_EQ(v.y, -2);

    // A reachable point: the agent plans in the navigation step, and the next move follows its wish.
    qf::Vector3 goal = unit.object().position() + qf::Vector3(0, 0, 5);
    controller.MoveToward(goal, 3);
    // The frame is given the length of one fixed step so that the navigation step runs between the
    // two moves.
    qf::RunFrames(1, qf::Time::fixedStep());
    controller.MoveToward(goal, 3);
    EXPECT_GT(body.velocity().z, 0) << "a reachable point moves the body";
}

TEST_F(Controller, TriggersAndFlags) {
    qf::RunFrames(1);
    qf::Animator& a = *controller.animator;
    controller.SkillAttack(2);
    EXPECT_FALSE(a.IsTriggerSet("Skill1"));
    EXPECT_FALSE(a.IsTriggerSet("MeleeAttack"));
    controller.RangeAttack();
    EXPECT_TRUE(a.IsTriggerSet("MeleeAttack")) << "one trigger for both attack kinds";
    // MeleeAttack is still set by the range attack above, so this shows that skill 0 clears it.
    controller.SkillAttack(0);
    EXPECT_FALSE(a.IsTriggerSet("MeleeAttack"));
    controller.SkillAttack(1);
    EXPECT_TRUE(a.IsTriggerSet("Skill1"));
    // Starts from a value other than zero so that the reset made by Win can be seen.
    controller._speedValue = 1;
    controller.Win();
    EXPECT_TRUE(a.GetFlag("Win"));
    EXPECT_EQ(controller._speedValue, 0);
}

TEST_F(Controller, RectilinearMotionFollowsTheFacingAndNotMoveIsTheDefault) {
    qf::RunFrames(1);
    auto& line = unit.object().AddComponent<RectilinearMotion>();
    controller.SetMoveStrategy(&line);
    // The goal lies well off the facing to show that it is ignored: the velocity is the unit's
    // forward direction times the speed of 2.
    controller.MoveToward({50, 0, -50}, 2);
    qf::Vector3 v = unit.rigidbody->velocity();
    qf::Vector3 f = unit.object().forward() * 2.0f;
    EXPECT_NEAR(v.x, f.x, 1e-5);
    EXPECT_NEAR(v.z, f.z, 1e-5);

    // A controller without a strategy takes a NotMove in its first frame.
    auto& bare = qf::Object::Create("Bare");
    bare.AddComponent<qf::RigidBody>();
    auto& c = bare.AddComponent<ThirdPersonController>();
    // The body is linked by hand because this object is not spawned from a unit template.
    c.rigidBody = qf::Ref<qf::RigidBody>(bare.Get<qf::RigidBody>());
    qf::RunFrames(1);
    EXPECT_NE(dynamic_cast<NotMove*>(c.GetMoveStrategy()), nullptr);
    qf::Vector3 before = bare.position();
    c.MoveToward({10, 0, 10}, 5);
    EXPECT_EQ(bare.position(), before);
}

}  // namespace
