// Targeting: the sensor list, the target choice in its two forms, the alert range and the pending skill hit.
#include <gtest/gtest.h>

#include <vector>

#include "combat/targeting/combat_context.h"
#include "engine/ai/sensor.h"
#include "combat/unit/character.h"
#include "core/framework/gm.h"
#include "engine/frame/testing.h"
#include "engine/physics/collider.h"
#include "support/combat_field.h"

namespace {

class Targeting : public ::testing::Test {
protected:
    CombatField field;
    Character& Unit(int side, qf::Vector3 at) { return *CombatField::Spawn("Units/MeleeSoldier", side, at); }
};

TEST_F(Targeting, AUnitSeenThroughTwoCollidersIsListedTwiceUntilBothAreLost) {
    Character& me = Unit(0, {0, 0, 0});
    Character& enemy = Unit(1, {0, 0, 30});
    CombatContext& ctx = *me.combatContext;
    // Starts from a known empty list, so the sizes below count only the reports made by hand.
    ctx.GetTargetsInSensor().clear();
    // Root and model both resolve to the same unit, and each report adds an entry. Merging them
    // would drop the unit from the list as soon as one of its two colliders left the sensor.
    ctx.OnSensorDetected(&enemy.object());
    ctx.OnSensorDetected(enemy.Model());
    ctx.OnSensorDetected(&field.groundObject->root());  // no unit in its ancestry: ignored
    ASSERT_EQ(ctx.GetTargetsInSensor().size(), 2u);
    // One loss removes one entry, 2 to 1, whichever collider it came from.
    ctx.OnSensorLost(enemy.Model());
    ASSERT_EQ(ctx.GetTargetsInSensor().size(), 1u);
    // Set by hand, as no frame runs here and an enemy that is not grounded is no candidate.
    enemy.groundedChecker->grounded = true;
    EXPECT_TRUE(ctx.FindTargetInSensor()) << "still a candidate";
    ctx.OnSensorLost(&enemy.object());
    EXPECT_TRUE(ctx.GetTargetsInSensor().empty());
}

TEST_F(Targeting, TheNearestLivingGroundedEnemyWinsAndTiesGoToTheFirstReported) {
    Character& me = Unit(0, {0, 0, 0});
    Character& friendUnit = Unit(0, {0, 0, 1});
    // Left and right are equally far from the origin, sqrt(9 + 900) or about 30.15, which makes
    // the tie exact; `far` is at 36 and the friend at 1, nearest of all but on the same side.
    Character& left = Unit(1, {-3, 0, 30});
    Character& right = Unit(1, {3, 0, 30});
    Character& far = Unit(1, {0, 0, 36});
    for (Character* c : {&friendUnit, &left, &right, &far}) c->groundedChecker->grounded = true;
    CombatContext& ctx = *me.combatContext;
    // Rebuilds the sensor list in the order given, because that order is what settles a tie.
    auto choose = [&](std::vector<Character*> listed) {
        ctx.GetTargetsInSensor().clear();
        for (Character* c : listed) ctx.OnSensorDetected(&c->object());
        return ctx.FindTargetInSensor();
    };
    // The farthest enemy is listed first, so simply taking the first entry would fail, and right
    // stands before left to win the tie.
    ASSERT_TRUE(choose({&far, &right, &friendUnit, &left}));
    EXPECT_EQ(ctx.target.tryGet(), right.Model()) << "a tie goes to the earlier entry";
    ASSERT_TRUE(choose({&far, &left, &right}));
    EXPECT_EQ(ctx.target.tryGet(), left.Model());

    // Dead or falling enemies are never chosen; without a candidate the target stays.
    left.TakeDamage(left.Blood());
    // Now every listed unit is ruled out for its own reason: left is dead, right and far are off
    // the ground, and the friend is on the same side.
    right.groundedChecker->grounded = false;
    far.groundedChecker->grounded = false;
    EXPECT_FALSE(choose({&left, &right, &far, &friendUnit}));
    // A failed search leaves the earlier choice in place, even though that unit has died; callers
    // must go by the returned bool.
    EXPECT_EQ(ctx.target.tryGet(), left.Model());
}

TEST(TargetingSphere, SeesOnlyTheFirstHundredCollidersReported) {
    // The overlap reports colliders by ascending id, so colliders made earlier come first. The enemy's model
    // collider comes right after its root's; with `decoys` boxes made before the enemy it is reported at position
    // already + decoys + 2, and is seen only while that is within the first 100.
    for (int shift : {0, 1}) {
        SCOPED_TRACE(shift);
        CombatField field;
        Character& self = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -5});
        qf::Physics::SyncTransforms();
        // Room for 400, well above the limit under test, so this count is not cut short itself.
        std::vector<qf::Ref<qf::Collider>> probe(400);
        int already = qf::Physics::OverlapSphere(self.Model()->position(), 3, probe, ~0u);
        // Shift 0 puts the enemy's model collider at already + (98 - already) + 2 = 100, the last
        // place seen; shift 1 puts it at 101, just past the end.
        int decoys = 98 - already + shift;
        for (int i = 0; i < decoys; ++i) {
            auto& o = qf::Object::Create("Decoy");
            // Steps of 0.01 spread the boxes over about one unit, so all of them stay inside the
            // radius of 3.
            o.SetPosition({0.0f, 0.5f, -5.0f + 0.01f * static_cast<float>(i)});
            o.AddComponent<qf::BoxCollider>();
        }
        Character& enemy = *CombatField::Spawn("Units/MeleeSoldier", 1, {1, 0, -5});
        for (int i = 0; i < 50; ++i) qf::Object::Create("Late").AddComponent<qf::BoxCollider>().object().SetPosition({0, 0.5f, -5});
        // Without this the enemy would be no candidate in either round, and the miss at shift 1
        // would prove nothing about the limit.
        enemy.groundedChecker->grounded = true;
        qf::Physics::SyncTransforms();
        EXPECT_GT(qf::Physics::OverlapSphere(self.Model()->position(), 3, probe, ~0u), 150);
        EXPECT_EQ(self.combatContext->FindNearestCharacter(3, ~0u), shift == 0);
    }
}

TEST(TargetingAlert, TheAlertRangeComesFromTheProviderAndTheGmScalesOnlyTheSensor) {
    CombatField field(false);
    GM::Instance().SensorRangeScale = 1.5f;
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    qf::RunFrames(1);
    auto* sensor = unit.object().Find("Sensor")->Get<qf::RangeSensor>();
    // The context keeps the plain 8 from the table; only the sensor's radius is scaled, 8 * 1.5 =
    // 12.
    EXPECT_EQ(unit.combatContext->sensorRange, 8) << "the soldier table's alert range";
    EXPECT_FLOAT_EQ(sensor->radius(), 12);
}

TEST_F(Targeting, ASecondSkillHitWhilePendingKeepsTheFirstAndBasesTakeNone) {
    Character& me = Unit(0, {0, 0, 0});
    Character& a = Unit(1, {0, 0, 5});
    Character& b = Unit(1, {0, 0, 6});
    // The first hit raises the flag and records its attacker. While the flag is up, the second
    // call must not replace a with b.
    me.combatContext->SetBeHitFlyParam(&a, nullptr);
    me.combatContext->SetBeHitFlyParam(&b, nullptr);
    EXPECT_TRUE(me.combatContext->beHitFly);
    EXPECT_EQ(me.combatContext->attacker.tryGet(), &a);
    field.playerBase->combatContext->SetBeHitFlyParam(&a, nullptr);
    EXPECT_FALSE(field.playerBase->combatContext->beHitFly);
}

TEST_F(Targeting, EnemyBasesAnnouncedLaterAreImportantUntilTheyDie) {
    Character& me = Unit(0, {0, 0, 0});
    qf::RunFrames(1);  // the context subscribes in its first frame
    Character* base = CombatField::Spawn("Units/Base", 1, {5, 0, 25});
    CombatField::Spawn("Units/Base", 0, {5, 0, -25});  // own side: ignored
    ASSERT_EQ(me.combatContext->importantTargets.size(), 1u);
    // Announces the same base a second time; the list has to recognise it and stay at one entry.
    QuillfrayEvents::event_CreateUnit.Broadcast(qf::Ref<Character>(base));
    EXPECT_EQ(me.combatContext->importantTargets.size(), 1u) << "listed once";
    base->TakeDamage(base->Blood());
    qf::RunFrames(1);
    EXPECT_TRUE(me.combatContext->importantTargets.empty());
}

// Being a component lets it be assigned to the lure's `field`, and the interface supplies the
// units, so the test decides who is inside without any physics.
struct FakeField : qf::Component, IUnitField {
    std::vector<qf::Ref<Character>> units;
    const std::vector<qf::Ref<Character>>& Characters() const override { return units; }
};

TEST_F(Targeting, SetTargetToMeTurnsOpposingUnitsInItsFieldOnly) {
    Character& me = Unit(0, {0, 0, 0});
    Character& enemy = Unit(1, {0, 0, 5});
    Character& mate = Unit(0, {0, 0, 1});
    auto& volume = qf::Object::Create("Volume").AddComponent<FakeField>();
    volume.units = {qf::Ref<Character>(&enemy), qf::Ref<Character>(&mate)};
    auto& lure = me.object().AddComponent<SetTargetToMe>();
    lure.field = qf::Ref<qf::Component>(&volume);
    qf::RunFrames(2);
    // The lure sets its root object as the target, whereas FindTargetInSensor sets the chosen
    // unit's model.
    EXPECT_EQ(enemy.combatContext->target.tryGet(), &me.object());
    EXPECT_NE(mate.combatContext->target.tryGet(), &me.object());
    // Root-to-root targets are cleared both ways when either dies.
    me.combatContext->target = qf::Ref<qf::Object>(&enemy.object());
    enemy.TakeDamage(enemy.Blood());
    qf::RunFrames(1);
    EXPECT_EQ(me.combatContext->target.tryGet(), nullptr);
}

}  // namespace
