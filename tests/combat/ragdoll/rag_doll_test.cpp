// The ragdoll switch and the expressions' base behaviour.
#include <gtest/gtest.h>

#include <vector>

#include "combat/expression/expression.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/unit/character.h"
#include "engine/animation/animator.h"
#include "engine/frame/testing.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "support/combat_field.h"

namespace {

TEST(RagDollTest, GathersItsPartsOnceAndSwitchesBodiesCollidersAndTheAnimator) {
    CombatField field(false);
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    qf::RunFrames(1);
    RagDoll& doll = *unit.Model()->Get<RagDoll>();
    ASSERT_TRUE(doll.gathered());
    ASSERT_EQ(doll.Parts().size(), 1u) << "the bone; the model's own body collider is not a part";
    ASSERT_EQ(doll._colliders.size(), 1u);
    qf::RigidBody& bone = *doll.Parts()[0];
    qf::Collider& boneCollider = *doll._colliders[0];
    EXPECT_FALSE(doll._ragDollEnabled);
    // While the ragdoll is off the bone is kinematic and its collider a trigger, so physics
    // neither moves it nor lets it block other bodies.
    EXPECT_TRUE(bone.kinematic());
    EXPECT_TRUE(boneCollider.isTrigger());
    EXPECT_FLOAT_EQ(doll.TotalMass(), 2);

    doll.SetRagDollEnable(true);
    // The repeated call must change nothing. A single call with false below undoes both, so the
    // state is a switch and not a counter.
    doll.SetRagDollEnable(true);
    EXPECT_FALSE(bone.kinematic());
    EXPECT_FALSE(boneCollider.isTrigger());
    // The animator has to stop, or it would keep writing the pose that physics now drives.
    EXPECT_FALSE(doll.animator->enabled());
    doll.SetSpeed({0, 3, 0});
    EXPECT_FLOAT_EQ(bone.velocity().y, 3);

    doll.SetRagDollEnable(false);
    EXPECT_TRUE(bone.kinematic());
    EXPECT_TRUE(boneCollider.isTrigger());
    EXPECT_TRUE(doll.animator->enabled());
}

TEST(Expressions, DeathActionsRunInTheOrderAddedAndPerformEndsAtOnce) {
    CombatField field(false);
    Character& unit = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    auto& death = unit.object().AddComponent<DeathExpression>();
    std::vector<int> order;
    // With no actions added yet the expression runs through without effect.
    death.Expression(unit);
    EXPECT_TRUE(order.empty());
    death.AddAction([&] { order.push_back(1); });
    death.AddAction([&] { order.push_back(2); });
    unit.characterExpression->deathExpressions.emplace_back(&death);
    // Damage equal to the full blood kills the unit, and the frame that follows gives the death
    // expressions in its list time to run.
    unit.TakeDamage(unit.Blood());
    qf::RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // A disabled expression is skipped.
    death.SetEnabled(false);
    // The list still holds the expression, so the unchanged size of 2 shows that it was passed
    // over.
    unit.characterExpression->DeathExpressionsPerform();
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace
