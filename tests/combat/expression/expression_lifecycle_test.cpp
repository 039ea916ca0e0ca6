// Expressions on real pooled units: dead-state shrinking, the explosion body across respawns, side looks at spawn.
#include <gtest/gtest.h>

#include "combat/expression/unit_expressions.h"
#include "combat/state/state_behaviour.h"
#include "combat/vfx/visual_effects.h"
#include "core/media/effect_manager.h"
#include "support/combat_field.h"

namespace {

// Kills units spawned through CombatField and follows their death expressions into the pool and
// out again. Each test attaches an expression to a unit, deals damage equal to its blood, runs a
// frame for the death processing and then enters DeadState by hand. The checks cover what outlives
// the unit's time on the field: a shrink still running on a deactivated object, and a hidden model
// that the next spawn has to show again.
class ExpressionLifecycle : public ::testing::Test {
protected:
    CombatField field{false};
    Character* Soldier(int side, qf::Vector3 at) { return CombatField::Spawn("Units/MeleeSoldier", side, at); }
};

TEST_F(ExpressionLifecycle, AShrinkingDeadExpressionDespawnsAtOnceWhileTheShrinkRuns) {
    Character* unit = Soldier(0, {2, 0, 0});
    qf::Object& root = unit->object();
    qf::Object& part = qf::Object::Create("Banner", root);
    auto& shrink = root.AddComponent<ComponentShrinkExpressions>();
    shrink.components = {qf::Ref<qf::Object>(&part)};
    root.Get<DeadState>()->deadExpression = qf::Ref<IExpression>(&shrink);
    unit->TakeDamage(unit->Blood());
    qf::RunFrames(1);  // death processing
    ASSERT_TRUE(unit->SetState<DeadState>());
    qf::RunFrames(1);
    EXPECT_FALSE(root.activeOwn()) << "back in the pool one routine step after entering";
    EXPECT_GT(part.localScale().x, 0.0f) << "the shrink is still running";
    qf::RunSeconds(0.4);
    EXPECT_EQ(part.localScale(), qf::Vector3::zero()) << "and ends on the pooled object";
}

TEST_F(ExpressionLifecycle, ExplodingHidesTheModelUntilTheNextSpawn) {
    EffectManager::Instance();
    qf::RunFrames(1);
    Character* unit = Soldier(1, {0, 0, 4});
    qf::Object& root = unit->object();
    auto& explode = root.AddComponent<ExplodeExpression>();
    // The expression joins the unit's own death list, so the death processing fires it; the test
    // never calls it directly.
    unit->characterExpression->deathExpressions.emplace_back(&explode);
    unit->TakeDamage(unit->Blood());
    qf::RunFrames(1);
    qf::Object* fx = qf::Object::FindNamed("paodan_effect(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->position(), root.position());
    // Checked before DeadState is entered, which ties the hiding to the death processing and not
    // to the state.
    EXPECT_FALSE(unit->Model()->activeOwn());
    ASSERT_TRUE(unit->SetState<DeadState>());
    qf::RunFrames(3);
    Character* again = Soldier(1, {1, 0, 4});
    // Only a reused unit proves anything about the model, since a fresh one would not carry the
    // hidden model over.
    ASSERT_EQ(again, unit);
    EXPECT_TRUE(again->Model()->activeOwn());
}

}  // namespace
