// A trap field: a saw, a spring board and a hook between two rows of melee units in a running battle.
#include <gtest/gtest.h>

#include "combat/trap/obstacle_traps.h"
#include "combat/unit/character.h"
#include "engine/base/log.h"
#include "engine/frame/testing.h"
#include "engine/physics/collider.h"
#include "support/combat_field.h"

namespace {

// Counts a side's units that are still in play. A unit put back in the pool is inactive and drops
// out, and bases are left out so that a standing base cannot pass for a surviving soldier.
int Alive(int side) {
    int n = 0;
    for (Character* c : qf::FindAll<Character>())
        if (c->object().activeInTree() && !c->Dead() && c->group == side && !CharacterUtils::IsBase(*c)) ++n;
    return n;
}

// Unlike a hand-filled list, this one sits beside a trigger box, so walking units enter it through
// physics. The centre is raised by 1, so a box 2 high reaches from the trap's ground level up to
// 2.
TriggerTargetList& Range(qf::Object& trap, qf::Vector3 size) {
    qf::Object& r = qf::Object::Create("Range", trap);
    auto& box = r.AddComponent<qf::BoxCollider>();
    box.SetSize(size);
    box.SetCenter({0, 1, 0});
    box.SetTrigger(true);
    return r.AddComponent<TriggerTargetList>();
}

// Returns the driver with its holder still inactive. The caller sets the remaining fields and must
// then activate the child named "Driver", otherwise the trap never runs.
template <class Run>
Run& Driver(qf::Object& trap, qf::Object& moving, BaseObstacleSkill& skill) {
    qf::Object& holder = qf::Object::Create("Driver", trap);
    holder.SetActive(false);
    auto& run = holder.AddComponent<Run>();
    run.operateObj = qf::Ref<qf::Object>(&moving);
    run.obstacleSkill = qf::Ref<BaseObstacleSkill>(&skill);
    return run;
}

// The traps lie along z = 0, between rows that start at z = -10 and z = 10, so units meet them on
// the way to each other. On x the saw covers -7 to -3, the board -2 to 2 and the hook 2 to 8.
TEST(TrapField, ASawASpringBoardAndAHookActAmongTwoRowsOfFightingUnits) {
    qf::ScopedLogCapture log;
    CombatField field;
    CombatField::AddAiMode(CombatMode::Normal);
    qf::RunFrames(1, 1.0 / 60);

    qf::Object& saw = qf::Object::Create("Saw");
    saw.SetPosition({-5, 0, 0});
    auto& sawSkill = saw.AddComponent<SawObstacleSkill>();
    sawSkill.damageNum = 20;
    sawSkill.skillAttackRange = qf::Ref<qf::Component>(&Range(saw, {4, 2, 4}));
    qf::Object& blade = qf::Object::Create("Blade", saw);
    auto& sawRun = Driver<SawRun>(saw, blade, sawSkill);
    sawRun.min = -1.5f;
    sawRun.max = 1.5f;
    sawRun.rotationSpeed = 360;
    sawRun.damagePeriod = 0.5f;

    qf::Object& board = qf::Object::Create("Board");
    auto& boardSkill = board.AddComponent<SpringBoardObstacleSkill>();
    boardSkill.skillAttackRange = qf::Ref<qf::Component>(&Range(board, {4, 2, 4}));
    boardSkill.minX = -9;
    boardSkill.maxX = 9;
    boardSkill.rangeMinY = 1;
    boardSkill.rangeMaxY = 2;
    boardSkill.rangeMinXZ = 1;
    boardSkill.rangeMaxXZ = 3;
    boardSkill.runTime = 0.8f;
    qf::Object& plate = qf::Object::Create("Plate", board);
    auto& boardRun = Driver<SpringBoardRun>(board, plate, boardSkill);
    boardRun.minScale = 0.2f;

    qf::Object& hook = qf::Object::Create("Hook");
    hook.SetPosition({5, 0, 0});
    auto& hookSkill = hook.AddComponent<HookObstacleSkill>();
    hookSkill.skillAttackRange = qf::Ref<qf::Component>(&Range(hook, {6, 2, 6}));
    hookSkill.dis = 1;
    hookSkill.time = 0.5f;
    auto& claws = hook.AddComponent<HookClawAnim>();
    claws.leftClaw = qf::Ref<qf::Object>(&qf::Object::Create("Left", hook));
    claws.rightClaw = qf::Ref<qf::Object>(&qf::Object::Create("Right", hook));
    claws.leftLocalEndAngle = {0, 0, 30};
    claws.rightLocalEndAngle = {0, 0, 330};
    hookSkill.hookClawAnim = qf::Ref<HookClawAnim>(&claws);
    qf::Object& arm = qf::Object::Create("Arm", hook);
    auto& armRun = Driver<SpringBoardRun>(hook, arm, hookSkill);
    hookSkill.springBoardRun = qf::Ref<SpringBoardRun>(&armRun);
    // Activation waits until all three traps are wired, including the hook's link back to its
    // driver.
    for (qf::Object* trap : {&saw, &board, &hook}) trap->Find("Driver")->SetActive(true);

    for (int i = 0; i < 10; ++i) {
        CombatField::Spawn("Units/MeleeSoldier", 0, {-9.0f + 2.0f * static_cast<float>(i), 0, -10});
        CombatField::Spawn("Units/MeleeSoldier", 1, {-9.0f + 2.0f * static_cast<float>(i), 0, 10});
    }
    // Twenty seconds of battle among the traps: each trap acts, and nothing logs an error.
    bool sawCut = false, hookPulled = false;
    const double dt = 1.0 / 60;
    for (double t = 0; t < 20; t += dt) {
        qf::RunFrames(1, dt);
        // A saw with nothing in range keeps its flag open, so a closed flag means it cut. It opens
        // again later, so each frame is looked at and the result is kept.
        sawCut = sawCut || !sawSkill.canSkillDetection;
        // The left claw rests at 0 and closes towards 30, then opens again, so this too is
        // remembered once seen.
        hookPulled = hookPulled || claws.leftClaw->localEulerAngles().z > 1.0f;
    }
    EXPECT_TRUE(sawCut);
    // The board's flag would prove nothing, because it also closes when a cycle restarts without a
    // throw. A sequence that differs from an empty Tween is the sign of a throw.
    EXPECT_TRUE(boardSkill.sequence != qf::Tween{}) << "the board threw something";
    EXPECT_TRUE(hookPulled);
    EXPECT_GT(Alive(0) + Alive(1), 0);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

}  // namespace
