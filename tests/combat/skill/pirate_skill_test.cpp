// The hook skill: the path, the throw out and back, catching, dragging, the sensor range after the skill, and a
// despawn in the middle of it.
#include <gtest/gtest.h>

#include <vector>

#include "combat/skill/pirate_skill_expression.h"
#include "combat/targeting/combat_context.h"
#include "engine/animation/animator.h"
#include "engine/frame/testing.h"
#include "engine/pool/pools.h"
#include "skill_test_support.h"

namespace {

// Caster and target stand 25 units apart on the z axis while the hook reaches 20, so an
// undisturbed throw goes out and back in full. The tests act as the animation themselves: they arm
// the skill, send the clip event, then advance frames and read the hook's state after each one.
class Hook : public ::testing::Test {
protected:
    CombatField field;
    Character& caster = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10});
    Character& target = *CombatField::Spawn("Units/MeleeSoldier", 1, {0, 0, 15});  // beyond the hook's reach
    // The 9 is the damage of one hit, so the tests below expect a victim's blood to drop by
    // exactly 9.
    FixedProvider& provider = UseFixedProvider(caster, 9);
    PirateSkillExpression* skill = nullptr;
    qf::Object* startPoint = nullptr;
    qf::Object* hookInHand = nullptr;
    qf::Object* flyingHook = nullptr;
    qf::Animator* animator = nullptr;

    void SetUp() override {
        qf::Object& root = caster.object();
        startPoint = &qf::Object::Create("StartPoint", root);
        startPoint->SetLocalPosition({0, 1, 0.5f});
        hookInHand = &qf::Object::Create("Hook", root);
        flyingHook = &qf::Object::Create("MoveHook", root);
        flyingHook->SetLocalPosition({0, 1, 0.3f});
        // The catch volume sits on the flying hook and travels with it. It is separate from the
        // caster's range sensor, which the skill holds in its own field.
        SkillAttackRange& catchVolume = AddArea(*flyingHook, {}, {0.2f, 0.2f, 0.2f}, "Catch");
        flyingHook->SetActive(false);
        animator = caster.thirdPersonController->animator.tryGet();
        skill = &root.AddComponent<PirateSkillExpression>();
        skill->skillAttackRange = qf::Ref<SkillAttackRange>(&catchVolume);
        skill->rangeSensor = caster.combatContext->sensor;
        skill->startPoint = qf::Ref<qf::Object>(startPoint);
        skill->hook = qf::Ref<qf::Object>(hookInHand);
        skill->moveHook = qf::Ref<qf::Object>(flyingHook);
        skill->anim = qf::Ref<qf::Animator>(animator);
        // These two values fix the path: 0.5 s at 0.02 s a step gives 25 points, and 20 units over
        // 25 steps gives 0.8 between neighbouring points.
        skill->skillTime = 0.5f;
        skill->hookDis = 20;
        caster.combatContext->target = qf::Ref<qf::Object>(target.Model());
    }
    SkillAttackRange& Catch() { return *skill->skillAttackRange; }
    // The order matters: a frame lets the component start, Expression arms it, and only an armed
    // skill answers "SkillOn". The path exists as soon as this returns; the hook takes its first
    // step on the next frame.
    void Throw() {
        qf::RunFrames(1);  // the skill starts
        skill->Expression(caster);
        skill->OnAnimatorEvent("SkillOn");
    }
    // The state that every way of ending a throw must restore: a full flight, a catch carried
    // home, or a return to the pool. The local position is compared with the one given in SetUp,
    // so a hook left where it flew would show here.
    void ExpectHome() {
        EXPECT_FALSE(skill->isOpenSkill);
        EXPECT_EQ(animator->speed(), 1.0f);
        EXPECT_TRUE(hookInHand->activeOwn());
        EXPECT_FALSE(flyingHook->activeOwn());
        EXPECT_TRUE(qf::Vector3::Approximately(flyingHook->localPosition(), {0, 1, 0.3f}));
        EXPECT_EQ(skill->lineRenderer->positionCount(), 0);
        EXPECT_FALSE(skill->target.alive());
    }
};

TEST_F(Hook, WithNothingCaughtItGoesOutAndBackAlongTwentyFivePoints) {
    Throw();
    ASSERT_EQ(skill->points.size(), 25u);
    const qf::Vector3 start = startPoint->position();
    // Point 0 is the start point itself, so the last one, index 24, lies at 24 * 0.8 = 19.2, one
    // spacing short of the full 20.
    for (size_t i = 0; i < 25; ++i) {
        EXPECT_TRUE(qf::Vector3::Approximately(skill->points[i], start + qf::Vector3{0, 0, 0.8f * static_cast<float>(i)}))
            << i;
        EXPECT_EQ(skill->points[i].y, start.y);
    }
    EXPECT_EQ(animator->speed(), 0.0f);
    EXPECT_FALSE(hookInHand->activeOwn());
    EXPECT_TRUE(flyingHook->activeOwn());
    std::vector<qf::Vector3> path;
    // 25 steps go out and 25 come back. The far point is visited twice in a row, as path[24] and
    // path[25], and path[49] is the start again, which is why the way back is read as 49 - i.
    for (int step = 1; step <= 50; ++step) {
        qf::RunFrames(1);
        ASSERT_TRUE(skill->isOpenSkill) << step;
        path.push_back(flyingHook->position());
        EXPECT_EQ(skill->lineRenderer->positionCount(), 2);
    }
    for (int i = 0; i < 25; ++i) {
        EXPECT_TRUE(qf::Vector3::Approximately(path[static_cast<size_t>(i)], skill->points[static_cast<size_t>(i)])) << "out " << i;
        EXPECT_TRUE(qf::Vector3::Approximately(path[static_cast<size_t>(49 - i)], skill->points[static_cast<size_t>(i)]))
            << "back " << i;
    }
    EXPECT_EQ(animator->speed(), 0.0f);
    qf::RunFrames(1);  // step 51 ends the throw
    ExpectHome();
    EXPECT_EQ(skill->skillDistance, 7.0f) << "no attack range: the default";
}

TEST_F(Hook, ACatchTurnsTheHookTakesTheDamageOnceAndIsCarriedHome) {
    // The victim stands 6 units to the side of the path, so the flying hook does not touch it. The
    // test enters it into the catch volume by hand and so chooses the exact step of the catch.
    Character& caught = *CombatField::Spawn("Units/MeleeSoldier", 1, {6, 0, 0});
    const int64_t blood = caught.Blood();
    Throw();
    // These frames put the hook on points 0 and 1, so the catch entered next is noticed on arrival
    // at point 2.
    qf::RunFrames(2);
    Catch().Enter(*caught.Model());
    qf::RunFrames(1);  // the hook reaches the third point with the catch: it turns there
    EXPECT_EQ(skill->target.tryGet(), caught.Model());
    EXPECT_FALSE(skill->isLeave);
    EXPECT_TRUE(qf::Vector3::Approximately(flyingHook->position(), skill->points[2]));
    // The step that turns the hook only records the catch; the damage belongs to the following
    // step.
    EXPECT_EQ(caught.Blood(), blood);
    // The way back starts at the turning point itself: points 2, 1 and 0 take three frames, and a
    // fourth ends the throw.
    for (int back = 2; back >= 0; --back) {
        qf::RunFrames(1);
        EXPECT_EQ(caught.Blood(), blood - 9) << "damaged once, on the first step back";
        // Bodies may push the catch a little once it is close to the caster.
        EXPECT_LT((caught.Model()->position() - skill->points[static_cast<size_t>(back)]).magnitude(), 0.3f) << back;
    }
    qf::RunFrames(1);
    ExpectHome();
}

TEST_F(Hook, ABaseIsDamagedButNotMovedAndFriendsOrPlainObjectsAreNeverCaught) {
    Character& base = *field.enemyBase;
    Throw();
    const qf::Vector3 at = base.Model()->position();
    const int64_t blood = base.Blood();
    // The base is listed before the first step, so frame one reaches point 0 and turns there, and
    // frame two is the first step back, which deals the damage.
    Catch().Enter(*base.Model());
    qf::RunFrames(2);
    EXPECT_EQ(base.Blood(), blood - 9);
    EXPECT_EQ(base.Model()->position(), at);

    Character& friendly = *CombatField::Spawn("Units/MeleeSoldier", 0, {6, 0, 0});
    qf::Object& plain = qf::Object::Create("Crate");
    plain.SetTag("Enemy");
    qf::RunFrames(5);
    // The second throw has to begin with an empty catch list; a base still listed would turn the
    // hook on its first step and spoil the count of 51.
    Catch()._inRange.clear();
    skill->Expression(caster);
    skill->OnAnimatorEvent("SkillOn");
    // Three things that must not count as a catch: the model of a unit on the caster's side, that
    // unit's root object, and an object with the tag "Enemy" but no unit behind it.
    Catch().Enter(*friendly.Model());
    Catch().Enter(friendly.object());
    Catch().Enter(plain);
    int steps = 0;
    // The limit of 100 keeps a hook that never comes home from hanging the test. The expected 51
    // is 25 out, 25 back and one step to finish.
    while (skill->isOpenSkill && steps < 100) {
        qf::RunFrames(1);
        ++steps;
    }
    EXPECT_EQ(steps, 51) << "nothing caught: the whole reach and back";
    EXPECT_EQ(friendly.Blood(), friendly.MaxBlood());
}

TEST_F(Hook, AfterTheSkillTheSensorIsShortForTheCooldown) {
    struct Case {
        std::optional<float> param;
        std::optional<float> attackRange;
        float cd, restored;
    };
    // The first case has a provider with neither value, which leaves a cool-down of 3 s and a
    // range of 7. The second supplies both, and they must be used instead.
    for (const Case& c : {Case{std::nullopt, std::nullopt, 3, 7}, Case{2.0f, 4.5f, 2, 4.5f}}) {
        Character& u = *CombatField::Spawn("Units/MeleeSoldier", 0, {-6, 0, -10});
        FixedProvider& p = UseFixedProvider(u);
        p.skillParam = c.param;
        p.attackRange = c.attackRange;
        auto& s = u.object().AddComponent<PirateSkillExpression>();
        s.rangeSensor = u.combatContext->sensor;
        // No catch volume, hand hook or flying hook is assigned here, so the skill also has to get
        // through a throw without them.
        s.startPoint = qf::Ref<qf::Object>(u.Model());
        s.anim = u.thirdPersonController->animator;
        u.combatContext->target = qf::Ref<qf::Object>(target.Model());
        qf::RunFrames(1);
        EXPECT_EQ(s.skillCD, c.cd);
        s.Expression(u);
        s.OnAnimatorEvent("SkillOn");
        qf::RunFrames(60);
        s.OnAnimatorEvent("SkillOff");
        qf::RangeSensor& sensor = *u.combatContext->sensor;
        EXPECT_EQ(sensor.radius(), 5.0f);
        // The two checks bracket the end of the wait: for a cool-down of 3 s the radius is read at
        // about 2.9 s, still short, and at about 3.1 s, restored.
        qf::RunSeconds(c.cd - 0.1);
        EXPECT_EQ(sensor.radius(), 5.0f);
        qf::RunSeconds(0.2);
        EXPECT_EQ(sensor.radius(), c.restored);
    }
}

TEST_F(Hook, ADespawnMidThrowRestoresTheUnitAndOneMidWaitLeavesTheSensorShort) {
    Throw();
    qf::RunFrames(10);
    ASSERT_TRUE(skill->isOpenSkill);
    auto& pool = qf::Pools::Named("SoldierPool");
    // The hook is ten steps out when the unit goes back to the pool. No frame runs before the
    // checks, so the clean-up has to happen during the return itself.
    pool.Return(caster.object());
    ExpectHome();
    EXPECT_FALSE(skill->canTriggerEvent);

    Character& again = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10});
    // The rest of the test depends on this: because the pool hands out the same object, `caster`,
    // `skill` and the pointers from SetUp still refer to the living unit.
    ASSERT_EQ(&again, &caster);
    caster.combatContext->target = qf::Ref<qf::Object>(target.Model());
    skill->Expression(caster);
    skill->OnAnimatorEvent("SkillOn");
    qf::RunFrames(60);
    ASSERT_FALSE(skill->isOpenSkill);
    skill->OnAnimatorEvent("SkillOff");
    pool.Return(caster.object());
    // The provider gives no skill parameter, so the cool-down is 3 s and would have run out within
    // these 4 s. The radius is still 5 in the next life, so the pending restore ended with the
    // despawn.
    qf::RunSeconds(4);
    CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -10});
    qf::RunFrames(1);
    EXPECT_EQ(caster.combatContext->sensor->radius(), 5.0f);
}

TEST_F(Hook, APathShorterThanAStepIsNotThrown) {
    // Half a 0.02 s step leaves no whole step for a path. The throw must then be refused before
    // the animator is stopped, and the later frames check that it does not begin late.
    skill->skillTime = 0.01f;
    Throw();
    EXPECT_FALSE(skill->isOpenSkill);
    EXPECT_EQ(animator->speed(), 1.0f);
    qf::RunFrames(3);
    EXPECT_FALSE(skill->isOpenSkill);
}

}  // namespace
