// Melee attacks: the swing's speed from the clip, the hit at "AttackOn", busy until the swing ends or the attack
// state is left.
#include <gtest/gtest.h>

#include "combat/attack/attack_behaviour.h"
#include "combat/expression/expression.h"
#include "combat/movement/third_person_controller.h"
#include "combat/state/state_behaviour.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "engine/animation/animator.h"
#include "engine/frame/testing.h"
#include "support/combat_field.h"

namespace {

class CountingExpression : public IExpression {
public:
    int runs = 0;
    void Expression(Character&) override { ++runs; }
};

class Melee : public ::testing::Test {
protected:
    CombatField field;
    Character& attacker = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    Character& victim = *CombatField::Spawn("Units/MeleeSoldier", 1, {0, 0, 1});
    MeleeAttack& melee = *attacker.object().Get<MeleeAttack>();
};

TEST_F(Melee, TheSwingPlaysInOneOverTheFrequency) {
    qf::RunFrames(1);  // the attack starts: it finds the "Attack" clip
    EXPECT_FLOAT_EQ(melee.animationTime, 1.5f);
    melee.attackFrequency = 2;
    qf::Animator& animator = *attacker.thirdPersonController->animator;
    AttackAnimationBehaviour handler;
    handler.OnAnimStateEntered(animator, animator.state());
    EXPECT_FLOAT_EQ(animator.GetFloat("AttackSpeedMultiplier"), 3);
    EXPECT_EQ(handler.attackBehaviour.tryGet(), &melee);

    // Played by the graph: the attack state's handler sets the same value.
    melee.attackFrequency = 4;
    melee.Perform();
    qf::RunFrames(2);
    EXPECT_FLOAT_EQ(animator.GetFloat("AttackSpeedMultiplier"), 6);
}

TEST_F(Melee, AttackOnWithoutATargetRunsOnlyTheEffects) {
    auto& effect = attacker.object().AddComponent<CountingExpression>();
    melee.attackOnEffects = {qf::Ref<IExpression>(&effect)};
    int64_t before = victim.Blood();
    attacker.combatContext->target = {};
    melee.OnAnimatorEvent("AttackOn");
    EXPECT_EQ(effect.runs, 1);
    EXPECT_EQ(victim.Blood(), before);
    attacker.combatContext->target = qf::Ref<qf::Object>(victim.Model());
    qf::SendNamed(attacker.object(), "OnAnimatorEvent", "AttackOn");  // as the model bridge relays it
    EXPECT_EQ(effect.runs, 2);
    EXPECT_EQ(victim.Blood(), before - melee.damage);
}

TEST_F(Melee, BusyUntilTheSwingEndsOrTheAttackStateIsLeft) {
    attacker.combatContext->target = qf::Ref<qf::Object>(victim.Model());
    melee.Perform();
    EXPECT_TRUE(melee.InCoolDown());
    melee.OnAnimatorEvent("SkillOn");
    EXPECT_TRUE(melee.InCoolDown()) << "other names are ignored";
    melee.OnAnimatorEvent("AttackOff");
    EXPECT_FALSE(melee.InCoolDown());
    melee.Perform();
    melee.OnAnimatorEvent("SkillOff");
    EXPECT_FALSE(melee.InCoolDown());

    // Without "AttackOff": busy until the state is left, which also clears disabled attacks and the trigger.
    ASSERT_TRUE(attacker.SetState<AttackState>());
    melee.Perform();
    auto& second = attacker.object().AddComponent<MeleeAttack>();
    second._animating = true;
    second.SetEnabled(false);
    qf::RunFrames(10);
    EXPECT_TRUE(melee.InCoolDown());
    qf::Animator& animator = *attacker.thirdPersonController->animator;
    animator.SetTrigger("MeleeAttack");
    ASSERT_TRUE(attacker.SetState<IdleState>());
    EXPECT_FALSE(melee.InCoolDown());
    EXPECT_FALSE(second.InCoolDown());
    EXPECT_FALSE(animator.IsTriggerSet("MeleeAttack"));
}

TEST_F(Melee, TheAttackStatePerformsTheFirstReadyAttackInRange) {
    qf::RunFrames(3);  // sensors see the victim
    attacker.combatContext->target = qf::Ref<qf::Object>(victim.Model());
    ASSERT_TRUE(melee.InRange());
    ASSERT_TRUE(attacker.SetState<AttackState>());
    qf::RunFrames(1);
    EXPECT_TRUE(melee._animating);
}

}  // namespace
