// Obstacle traps: detection flag, saw cuts, spring board throws and cycle, hook pulls and claws.
#include "combat/trap/obstacle_traps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "combat/unit/character.h"
#include "combat/unit/register.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "engine/world_modules.h"

namespace {

// Shared ground for the trap tests. The base constructor registers the combat components before
// the derived fixtures' members are initialised, and those members create objects and add
// components. Tests fill the trap's target list by hand, start a driver, then step the world by
// frames or seconds and read blood, positions and the skill's canSkillDetection flag.
class Traps : public ::testing::Test {
protected:
    Traps() {
        qf::InstallWorldModules();
        RegisterCombatComponents();
        // The layer is named only when no layer has the name yet. The tests look it up by name, so
        // the index 21 matters nowhere else here.
        if (qf::Layers::NameToLayer("Dead") < 0) qf::Layers::SetName(21, "Dead");
    }
    qf::TestWorld world;
    qf::ScopedLogCapture log;

    // A bare object with just a Character on it, not a template. Passing true to SetMax also fills
    // the blood, so a unit made with 100 starts at 100.
    Character& Unit(const std::string& name, int64_t maxBlood, qf::Vector3 at = {}) {
        qf::Object& o = qf::Object::Create(name);
        o.SetPosition(at);
        auto& c = o.AddComponent<Character>();
        c.blood.SetMax(maxBlood, true);
        return c;
    }
    // This list has no collider beside it: nothing enters by physics, and a test calls Enter and
    // Exit itself, so it alone decides who is in range and in what order.
    TriggerTargetList& Range(qf::Object& trap) { return qf::Object::Create("Range", trap).AddComponent<TriggerTargetList>(); }
};

// ---------------------------------------------------------------- saw

TEST(SawDamage, SinglePrecisionPercentRoundedUpPast32Bits) {
    // The share is rounded up to a whole point: 10% of 95 is 9.5 and cuts 10, and 33% of 1 cuts 1.
    // An exact result must stay as it is, so 10% of 100 is 10, and 10% of 40'000'000'000 gains no
    // stray point from float error. Zero percent cuts nothing.
    const struct {
        float percent;
        int64_t maxBlood;
        int64_t cut;
    } cases[] = {{10, 95, 10}, {10, 100, 10}, {10, 40'000'000'000LL, 4'000'000'000LL}, {0, 100, 0}, {33, 1, 1}};
    for (auto c : cases) EXPECT_EQ(SawObstacleSkill::CutDamage(c.percent, c.maxBlood), c.cut) << c.maxBlood;
}

// Members are initialised in the order they are declared, so trap has to stay above the children
// and the skill built on it.
class SawTrap : public Traps {
protected:
    qf::Object& trap = qf::Object::Create("Saw");
    qf::Object& blade = qf::Object::Create("Blade", trap);
    TriggerTargetList& range = Range(trap);
    SawObstacleSkill& skill = trap.AddComponent<SawObstacleSkill>();
    SawRun* run = nullptr;

    // The driver is built on an inactive object and switched on last, so SawRun finds its blade,
    // skill and periods set when it becomes active. The same order is used for the other traps.
    void Start(float period) {
        skill.skillAttackRange = qf::Ref<qf::Component>(&range);
        // A percentage of each victim's own maximum, not a number of points.
        skill.damageNum = 10;
        qf::Object& holder = qf::Object::Create("Driver", trap);
        holder.SetActive(false);
        run = &holder.AddComponent<SawRun>();
        run->operateObj = qf::Ref<qf::Object>(&blade);
        run->obstacleSkill = qf::Ref<BaseObstacleSkill>(&skill);
        run->min = -2;
        run->max = 2;
        run->movePeriod = 1;
        run->rotationSpeed = 90;
        run->damagePeriod = period;
        holder.SetActive(true);
    }
};

TEST_F(SawTrap, OpenWithNothingInRangeCutsTheFirstComerAtOnceThenWaitsItsPeriod) {
    Start(1.0f);
    world.Seconds(0.3);
    EXPECT_TRUE(skill.canSkillDetection) << "nothing in range: stays open";
    Character& u = Unit("U", 100);
    range.Enter(u.object());
    world.Frames(1);
    EXPECT_EQ(u.Blood(), 90);
    EXPECT_FALSE(skill.canSkillDetection);
    // About 0.9 s have now passed since Start, just short of the 1 s period.
    world.Seconds(0.6);
    EXPECT_EQ(u.Blood(), 90) << "the next cut waits for the period";
    // This cut comes only about 0.8 s after the first one, because the period is not counted from
    // the cut. It runs from the start: 0.3 s, a frame, 0.6 s and 0.2 s make about 1.1 s, which is
    // past the 1 s mark.
    world.Seconds(0.2);
    EXPECT_EQ(u.Blood(), 80);
    // The blade sweeps its local x between the bounds and spins about its down axis.
    EXPECT_GE(blade.localPosition().x, -2.0f);
    EXPECT_LE(blade.localPosition().x, 2.0f);
    EXPECT_NE(blade.localRotation(), qf::Quaternion::identity());
}

// The 5 s period leaves room for one cut only. A loses 9.5 rounded up to 10 and ends at 85, while
// B loses 4'000'000'000.
TEST_F(SawTrap, CutsEveryUnitInRangeByItsOwnShareAndSkipsTheDeadAndTheUnitless) {
    Character& a = Unit("A", 95);
    Character& b = Unit("B", 40'000'000'000LL);
    Character& dead = Unit("Dead", 100);
    // The layer alone marks this unit as dead here. Its blood stays at 100, so a skip that looked
    // at blood would still cut it.
    dead.object().SetLayer(qf::Layers::NameToLayer("Dead"));
    qf::Object& rock = qf::Object::Create("Rock");
    // B enters last, behind the rock without a Character and the dead unit, so it is cut only if
    // the loop passes over those two instead of stopping at them.
    for (qf::Object* o : {&a.object(), &rock, &dead.object(), &b.object()}) range.Enter(*o);
    Start(5.0f);
    world.Frames(1);
    EXPECT_EQ(a.Blood(), 85);
    EXPECT_EQ(b.Blood(), 36'000'000'000LL);
    EXPECT_EQ(dead.Blood(), 100);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u);
}

// ---------------------------------------------------------------- spring board

class SpringBoard : public Traps {
protected:
    qf::Object& trap = qf::Object::Create("Board");
    qf::Object& plate = qf::Object::Create("Plate", trap);
    TriggerTargetList& range = Range(trap);
    SpringBoardObstacleSkill& skill = trap.AddComponent<SpringBoardObstacleSkill>();
    SpringBoardRun* run = nullptr;

    // One cycle is upIntervalTime, upTime, downIntervalTime, then downTime. The plate's height
    // moves between minScale and maxScale.
    void Start() {
        skill.skillAttackRange = qf::Ref<qf::Component>(&range);
        qf::Object& holder = qf::Object::Create("Driver", trap);
        holder.SetActive(false);
        run = &holder.AddComponent<SpringBoardRun>();
        run->operateObj = qf::Ref<qf::Object>(&plate);
        run->obstacleSkill = qf::Ref<BaseObstacleSkill>(&skill);
        run->minScale = 0.2f;
        run->maxScale = 1;
        run->upTime = 0.2f;
        run->downTime = 0.2f;
        run->upIntervalTime = 1;
        run->downIntervalTime = 0.5f;
        holder.SetActive(true);
    }
};

// With both XZ bounds at 3, each throw moves a unit by exactly 3 along x and along z, and only the
// signs are random. Landing at x = 3 lies inside maxX = 10 and stays, while -3 is held at minX =
// -1.
TEST_F(SpringBoard, ThrowsLandDiagonallyWithXClampedAndZFree) {
    qf::ScopedRandomSeed seed(21);
    skill.minX = -1;
    skill.maxX = 10;
    skill.rangeMinY = 2;
    skill.rangeMaxY = 4;
    skill.rangeMinXZ = skill.rangeMaxXZ = 3;
    skill.runTime = 0.6f;
    std::vector<Character*> units;
    for (int i = 0; i < 8; ++i) {
        // Units stand 10 apart on z, so a landing 3 away can be matched to its own start and not
        // to a neighbour's.
        units.push_back(&Unit("U" + std::to_string(i), 100, {0, 0.5f, static_cast<float>(i) * 10}));
        range.Enter(units.back()->object());
    }
    Start();
    world.Frames(1);
    EXPECT_FALSE(skill.canSkillDetection) << "fired on everything in range and closed";
    float highest = 0;
    // The peak is sampled once a frame while the 0.6 s throw is in the air, so the bound below
    // sits a little under rangeMinY = 2.
    for (int f = 0; f < 20; ++f) {
        world.Frames(1);
        highest = std::max(highest, units[0]->object().position().y);
    }
    EXPECT_GE(highest, 1.9f);
    // Long enough for the throw to end, yet well before the board's next rise. The units are still
    // in the range list and would be thrown again by then.
    world.Seconds(0.5);
    int clamped = 0, right = 0;
    for (int i = 0; i < 8; ++i) {
        const qf::Vector3 p = units[static_cast<size_t>(i)]->object().position();
        EXPECT_NEAR(p.y, 0.5f, 1e-4f) << "back at the start height";
        EXPECT_NEAR(std::fabs(p.z - static_cast<float>(i) * 10), 3.0f, 1e-4f) << "z is never clamped";
        if (std::fabs(p.x + 1) < 1e-4f) {
            ++clamped;  // a landing at -3 stops on minX
        } else {
            EXPECT_NEAR(p.x, 3.0f, 1e-4f);
            ++right;
        }
    }
    // Both signs must turn up among the eight throws, otherwise one branch above was never
    // checked. The fixed seed makes that repeatable.
    EXPECT_GT(clamped, 0);
    EXPECT_GT(right, 0);
}

// The first cycle listens at once, but a later one listens only from its rise, after the 1 s wait.
TEST_F(SpringBoard, ACycleThatThrewNothingClosesAtItsRestartAndOpensAtTheNextRise) {
    Start();
    world.Frames(1);
    EXPECT_TRUE(skill.canSkillDetection) << "listens from the first run";
    EXPECT_NEAR(plate.localScale().y, 0.2f, 1e-4f);
    // Cycle: 1 s wait, 0.2 s rise, 0.5 s wait, 0.2 s fall = 1.9 s.
    world.Seconds(1.95);
    EXPECT_FALSE(skill.canSkillDetection) << "closed when the second cycle began";
    // 1.95 + 0.9 = 2.85 s, which is 0.95 s into the second cycle and still inside its 1 s wait.
    world.Seconds(0.9);
    EXPECT_FALSE(skill.canSkillDetection) << "still waiting for the second rise";
    // Now 3.25 s, or 1.35 s into the second cycle. The rise ended at 1.2 s and the fall starts at
    // 1.7 s, so the plate is held at full height.
    world.Seconds(0.4);
    EXPECT_TRUE(skill.canSkillDetection) << "open again on the second rise";
    EXPECT_NEAR(plate.localScale().y, 1.0f, 1e-4f);
}

// ---------------------------------------------------------------- hook

class HookTrap : public Traps {
protected:
    qf::Object& trap = qf::Object::Create("Hook");
    qf::Object& arm = qf::Object::Create("Arm", trap);
    qf::Object& left = qf::Object::Create("Left", trap);
    qf::Object& right = qf::Object::Create("Right", trap);
    TriggerTargetList& range = Range(trap);
    HookObstacleSkill& skill = trap.AddComponent<HookObstacleSkill>();
    HookClawAnim& claws = trap.AddComponent<HookClawAnim>();
    SpringBoardRun* run = nullptr;

    // Skill and driver refer to each other, so both links have to be set before the holder is
    // switched on.
    void Start() {
        claws.leftClaw = qf::Ref<qf::Object>(&left);
        claws.rightClaw = qf::Ref<qf::Object>(&right);
        claws.leftLocalEndAngle = {0, 0, 40};
        // 320 degrees is the same turn as -40, the mirror image of the left claw's 40.
        claws.rightLocalEndAngle = {0, 0, 320};
        claws.clawCloseTime = 0.2f;
        claws.clawOpenTime = 0.6f;
        skill.skillAttackRange = qf::Ref<qf::Component>(&range);
        skill.dis = 1;
        skill.time = 0.4f;
        skill.hookClawAnim = qf::Ref<HookClawAnim>(&claws);
        qf::Object& holder = qf::Object::Create("Driver", trap);
        holder.SetActive(false);
        run = &holder.AddComponent<SpringBoardRun>();
        run->operateObj = qf::Ref<qf::Object>(&arm);
        run->obstacleSkill = qf::Ref<BaseObstacleSkill>(&skill);
        run->upTime = 0.2f;
        run->downTime = 0.3f;
        run->upIntervalTime = 0.5f;
        run->downIntervalTime = 0.5f;
        skill.springBoardRun = qf::Ref<SpringBoardRun>(run);
        holder.SetActive(true);
    }
};

// Second stands 4 from the hook and First 5, so the choice goes by order of entry and not by
// distance.
TEST_F(HookTrap, PullsOnlyTheFirstComerToItsDistanceAndClosesThenOpensTheClaws) {
    Character& first = Unit("First", 100, {0, 0, 5});
    Character& second = Unit("Second", 100, {4, 0, 0});
    range.Enter(first.object());
    range.Enter(second.object());
    Start();
    world.Frames(1);
    EXPECT_FALSE(skill.canSkillDetection);
    world.Seconds(0.12);
    const float leftMid = left.localEulerAngles().z;
    EXPECT_GT(leftMid, 1.0f);
    EXPECT_LT(leftMid, 39.0f) << "closing over 0.2 s";
    // 0.46 s after the pull began, so the 0.4 s pull is over.
    world.Seconds(0.34);
    EXPECT_NEAR(first.object().position().z, 1.0f, 1e-3f) << "pulled to dis from the hook";
    EXPECT_EQ(second.object().position(), qf::Vector3(4, 0, 0));
    // Both leave before the hook listens again (it would take the first again where it hangs).
    range.Exit(first.object());
    range.Exit(second.object());
    // The claws were closed at the end of the pull and open over 0.6 s.
    world.Seconds(0.3);
    const float opening = left.localEulerAngles().z;
    EXPECT_GT(opening, 1.0f);
    EXPECT_LT(opening, 39.0f);
    world.Seconds(0.4);
    EXPECT_NEAR(left.localEulerAngles().z, 0.0f, 1e-3f);
}

// After a pull the hook listens again at downTime + upIntervalTime = 0.3 + 0.5 = 0.8 s. If the arm
// ran its rise and its upper wait as well, that would be 1.5 s, too late for the last check.
TEST_F(HookTrap, TheArmDropsBackAtOnceAndTheNextPullComesAfterDownAndInterval) {
    Character& first = Unit("First", 100, {0, 0, 5});
    range.Enter(first.object());
    Start();
    world.Frames(1);
    ASSERT_FALSE(skill.canSkillDetection) << "the first pull";
    range.Exit(first.object());
    Character& next = Unit("Next", 100, {0, 0, -5});
    range.Enter(next.object());
    // The checks fall at 0.7 s, before the hook listens, at 0.9 s, during the pull, and at 1.4 s,
    // after it has ended at about 1.2 s.
    world.Seconds(0.7);
    EXPECT_EQ(next.object().position(), qf::Vector3(0, 0, -5)) << "not before downTime + upIntervalTime";
    world.Seconds(0.2);
    EXPECT_GT(next.object().position().z, -4.99f) << "being pulled";
    world.Seconds(0.5);
    // Next came from negative z and stops 1 short of the hook on that same side.
    EXPECT_NEAR(next.object().position().z, -1.0f, 1e-3f) << "the second pull came";
}

}  // namespace
