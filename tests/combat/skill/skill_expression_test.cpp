// Skill expressions: arming and clip events, the single, area, period and volley hits, the self expressions, the
// skill-hit state with its repel and squash, and the melee and skill attacks that fire skills.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/attack/attack_behaviour.h"
#include "combat/movement/move_strategy.h"
#include "combat/state/state_behaviour.h"
#include "combat/stats/q_resilience.h"
#include "combat/targeting/combat_context.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "core/player/soldier_data_manager.h"
#include "engine/pool/pools.h"
#include "skill_test_support.h"

namespace {

// The caster stands at the origin with two enemies and a friend around z = 2, on a field without
// bases. The provider fixes the damage at 7 a hit, so blood differences can be read as a number of
// hits.
class SkillFlow : public ::testing::Test {
protected:
    CombatField field{false};
    Character& caster = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    FixedProvider& provider = UseFixedProvider(caster, 7);
    Character& enemy = *CombatField::Spawn("Units/MeleeSoldier", 1, {0, 0, 2});
    Character& enemy2 = *CombatField::Spawn("Units/MeleeSoldier", 1, {2, 0, 2});
    Character& friendly = *CombatField::Spawn("Units/MeleeSoldier", 0, {-2, 0, 2});

    // A unit's target is the model of the other unit, not its root object, so the skills have to
    // find the unit from the model.
    void Target(Character& unit, Character& target) {
        unit.combatContext->target = qf::Ref<qf::Object>(target.Model());
    }
};

TEST_F(SkillFlow, EachSkillOnHitsAndEventsAfterSkillOffDoNothing) {
    auto& skill = caster.object().AddComponent<CountingSkill>();
    // The event goes out by name to the whole object, as a clip event would. Most other tests call
    // the skill's handler directly.
    qf::SendNamed(caster.object(), "OnAnimatorEvent", "SkillOn");
    EXPECT_EQ(skill.hits, 0) << "not armed";
    // Arming does three things at once: it opens the skill to clip events, takes the damage from
    // the provider, and sets the animator trigger that plays the clip.
    skill.Expression(caster);
    EXPECT_TRUE(skill.canTriggerEvent);
    EXPECT_EQ(skill.damageCount, 7);
    EXPECT_TRUE(caster.thirdPersonController->animator->IsTriggerSet("Skill1"));
    qf::SendNamed(caster.object(), "OnAnimatorEvent", "SkillOn");
    qf::SendNamed(caster.object(), "OnAnimatorEvent", "SkillOn");
    EXPECT_EQ(skill.hits, 2);
    qf::SendNamed(caster.object(), "OnAnimatorEvent", "SkillOff");
    EXPECT_EQ(skill.offs, 1);
    // "SkillOff" disarmed the skill, so a late event from the same clip counts neither as a hit
    // nor as a second end. Another Expression would be needed first.
    qf::SendNamed(caster.object(), "OnAnimatorEvent", "SkillOn");
    qf::SendNamed(caster.object(), "OnAnimatorEvent", "SkillOff");
    EXPECT_EQ(skill.hits, 2);
    EXPECT_EQ(skill.offs, 1);
}

TEST_F(SkillFlow, AnAreaHitsEveryEnemyEntryAndSparesItsOwnSide) {
    auto& skill = caster.object().AddComponent<SkillAttackRangeExpression>();
    SkillAttackRange& area = AddArea(caster.object(), {0, 1, 2}, {6, 2, 4});
    skill.skillAttackRange = qf::Ref<SkillAttackRange>(&area);
    skill.canHitFly = true;
    auto& repel = caster.object().AddComponent<BeRepelledBySkillExpression>();
    skill.beSkillAttackEffectExpression = qf::Ref<IBeSkillAttackEffectExpression>(&repel);
    // Entries are made by hand and no frame runs in this test, so the area holds exactly these.
    // `enemy` goes in twice, as a unit with two colliders would.
    for (Character* c : {&enemy, &enemy2, &friendly, &enemy}) area.Enter(*c->Model());
    area.Enter(enemy.object());  // a root: its parent holds no unit
    const int64_t e1 = enemy.Blood(), e2 = enemy2.Blood(), f = friendly.Blood();
    skill.Expression(caster);
    skill.OnAnimatorEvent("SkillOn");
    EXPECT_EQ(enemy.Blood(), e1 - 14) << "listed twice, hit twice";
    EXPECT_EQ(enemy2.Blood(), e2 - 7);
    EXPECT_EQ(friendly.Blood(), f);
    // With `canHitFly` set and an effect assigned, a hit also marks the victim for the skill-hit
    // state and records who caused it. The friend inside the area gets neither the damage nor the
    // mark.
    EXPECT_TRUE(enemy.combatContext->beHitFly);
    EXPECT_EQ(enemy.combatContext->attacker.tryGet(), &caster);
    EXPECT_FALSE(friendly.combatContext->beHitFly);
}

TEST_F(SkillFlow, TheTrajectoryEffectSpansTheAreasBox) {
    class Trajectory : public SkillTrajectoryEffect {
    public:
        int plays = 0;
        void Play() override { ++plays; }
    };
    auto& skill = caster.object().AddComponent<SkillAttackRangeExpression>();
    // The three sizes differ so that a mixed-up axis shows: the depth 5 becomes the distance, the
    // width 3 becomes the size, and the height 2 is used for neither.
    skill.skillAttackRange = qf::Ref<SkillAttackRange>(&AddArea(caster.object(), {0, 1, 2}, {3, 2, 5}));
    auto& effect = qf::Object::Create("Effect").AddComponent<Trajectory>();
    skill.SkillTrajectoryEffect(effect);
    EXPECT_EQ(effect.Distance, 5);
    EXPECT_EQ(effect.Size, 3);
    EXPECT_EQ(effect.plays, 1);
}

TEST_F(SkillFlow, ASingleHitTakesTheTargetAndABaseNeverGetsTheSkillHit) {
    // The fixture's own field has no bases, so this test builds a second one that has them.
    CombatField withBases;
    Character& a = *CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
    Character& b = *CombatField::Spawn("Units/MeleeSoldier", 0, {1, 0, 0});
    Character& victim = *CombatField::Spawn("Units/MeleeSoldier", 1, {0, 0, 2});
    UseFixedProvider(a, 5);
    UseFixedProvider(b, 9);
    auto& sa = a.object().AddComponent<SkillAttackSingleExpression>();
    auto& sb = b.object().AddComponent<SkillAttackSingleExpression>();
    // Both skills may start the skill hit, so the two attackers compete for one victim within the
    // same frame.
    for (auto* s : {&sa, &sb}) s->canHitFly = true;
    Target(a, victim);
    Target(b, victim);
    const int64_t before = victim.Blood();
    sa.Expression(a);
    sa.OnAnimatorEvent("SkillOn");
    sb.Expression(b);
    sb.OnAnimatorEvent("SkillOn");
    EXPECT_EQ(victim.combatContext->attacker.tryGet(), &a) << "the first attacker is kept";
    // 5 from the first attacker and 9 from the second make 14: being held by one skill hit does
    // not shield the victim from further damage.
    EXPECT_EQ(victim.Blood(), before - 14) << "but the second hit lands";

    Character& base = *withBases.enemyBase;
    a.combatContext->target = qf::Ref<qf::Object>(base.Model());
    const int64_t baseBlood = base.Blood();
    sa.Expression(a);
    sa.OnAnimatorEvent("SkillOn");
    // `sa` can still hit fly, as it did with the soldier, yet the base only loses the 5 blood and
    // is not marked.
    EXPECT_EQ(base.Blood(), baseBlood - 5);
    EXPECT_FALSE(base.combatContext->beHitFly);

    a.combatContext->target = {};
    sa.Expression(a);
    sa.OnAnimatorEvent("SkillOn");  // no target: nothing
    EXPECT_EQ(base.Blood(), baseBlood - 5);
}

TEST_F(SkillFlow, AVolleyLaunchesEveryBulletAtTheEnemiesOfItsArea) {
    auto& skill = caster.object().AddComponent<SkillLongRangeAttackFixedAmountExpression>();
    SkillAttackRange& area = AddArea(caster.object(), {0, 1, 2}, {6, 2, 4});
    skill.skillAttackRange = qf::Ref<SkillAttackRange>(&area);
    skill.shootPrefab = CombatField::Load("Bullets/Arrow");
    // There is one enemy in the area and three bullets to launch, so the amount does not depend on
    // how many enemies are inside.
    skill.maxAmount = 3;
    area.Enter(*enemy.Model());
    area.Enter(*friendly.Model());
    qf::Pool& pool = qf::Pools::Named("Combat");
    skill.Expression(caster);
    skill.OnAnimatorEvent("SkillOn");
    EXPECT_EQ(skill.counter, 3);
    // Objects the pool has made minus those lying free are the ones in use, which here are the
    // bullets in flight.
    EXPECT_EQ(pool.count(*skill.shootPrefab) - pool.freeCount(*skill.shootPrefab), 3);

    area._inRange.clear();
    area.Enter(*friendly.Model());
    // The skill is still armed, since no "SkillOff" came, so this event starts a second volley.
    // The counter must begin again at 0 and not keep the 3 of the first one.
    skill.OnAnimatorEvent("SkillOn");
    EXPECT_EQ(skill.counter, 0) << "no enemy inside: nothing launched";
}

TEST_F(SkillFlow, TheSelfDamageHurtsOrKillsTheCaster) {
    struct Case {
        bool kill;
        int64_t selfDamage;
        int64_t blood;
        int64_t after;
    };
    // The first two cases kill outright with a self damage of 0, whatever the blood;
    // 4'000'000'000'000 does not fit in 32 bits, so a narrowed value would leave blood behind. The
    // third takes 30 from 100 and leaves 70.
    for (const Case& c : {Case{true, 0, 100, 0}, Case{true, 0, 4'000'000'000'000, 0}, Case{false, 30, 100, 70}}) {
        Character& u = *CombatField::Spawn("Units/MeleeSoldier", 0, {4, 0, 0});
        u.blood.SetMax(c.blood, true);
        auto& self = u.object().AddComponent<SkillAttackDamageSelfDamageExpression>();
        self.isKillSelf = c.kill;
        self.selfDmage = c.selfDamage;
        auto& skill = u.object().AddComponent<CountingSkill>();
        UseFixedProvider(u);
        // The flag and the reference are both set here; together they attach the self expression
        // to the skill.
        skill.haveSkillDamageSelfExpression = true;
        skill.skillDamageSelfExpression = qf::Ref<BaseSkillAttackSelfExpression>(&self);
        skill.Expression(u);
        skill.OnAnimatorEvent("SkillOn");
        EXPECT_EQ(u.Blood(), c.after) << c.blood;
        // The skill's own hit is still carried out, even in the cases where the caster dies from
        // the same event.
        EXPECT_EQ(skill.hits, 1);
    }
}

TEST_F(SkillFlow, EveryUseJumps) {
    qf::Object& body = *caster.Model();
    auto& jump = caster.object().AddComponent<JumpSkillAttackSelfExpression>();
    jump.obj = qf::Ref<qf::Object>(&body);
    jump.high = 2;
    jump.upTime = 0.2f;
    jump.downTime = 0.2f;
    qf::RunFrames(1);
    // The second use shows that the jump starts from the ground again: a height left over from the
    // first would raise the peak above 2.
    for (int use = 0; use < 2; ++use) {
        jump.Expression(caster);
        float peak = 0;
        // 25 frames are 0.5 s, enough for 0.2 s up and 0.2 s down with some to spare. The peak is
        // sampled frame by frame, hence the tolerance of 0.05.
        for (int i = 0; i < 25; ++i) {
            qf::RunFrames(1);
            peak = std::max(peak, body.localPosition().y);
        }
        EXPECT_NEAR(peak, 2.0f, 0.05f) << "use " << use;
        EXPECT_NEAR(body.localPosition().y, 0.0f, 1e-4f);
    }
}

TEST_F(SkillFlow, AMeleeAttackFiresItsSkillInsteadOfTheSwingAndStaysBusyUntilSkillOff) {
    auto& skill = AddSkill<CountingSkill>(caster, TriggerSkill::CDTriggerSkill, 3);
    auto& melee = *caster.object().Get<MeleeAttack>();
    melee.m_SkillManager = qf::Ref<SkillManager>(&Manager(caster));
    Target(caster, enemy);
    // The manager builds its triggers when it starts, so without this frame it would have no skill
    // to offer.
    qf::RunFrames(1);
    qf::Animator& animator = *caster.thirdPersonController->animator;
    melee.Perform();
    EXPECT_EQ(skill.uses, 1);
    EXPECT_FALSE(animator.IsTriggerSet("MeleeAttack")) << "no swing";
    // Once a skill has fired, the attack counts as cooling down until "SkillOff". The "SkillOn" in
    // between must not release it, or a new attack could cut into the clip.
    EXPECT_TRUE(melee.InCoolDown());
    qf::SendNamed(caster.object(), "OnAnimatorEvent", "SkillOn");
    EXPECT_TRUE(melee.InCoolDown());
    qf::SendNamed(caster.object(), "OnAnimatorEvent", "SkillOff");
    EXPECT_FALSE(melee.InCoolDown());
    melee.Perform();  // cooling down: the swing plays
    EXPECT_EQ(skill.uses, 1);
    EXPECT_TRUE(animator.IsTriggerSet("MeleeAttack"));
    Manager(caster).autoSkill = false;
    // 200 frames are 4 s, longer than the skill's 3 s cool-down. The skill is ready again, so only
    // `autoSkill` being off can hold it back.
    qf::RunFrames(200);
    melee.Perform();
    EXPECT_EQ(skill.uses, 1) << "no automatic skills";
}

// A random source that always rolls 99 and counts its draws.
class CountingSource : public qf::RandomSource {
public:
    int draws = 0;
    uint32_t NextUInt32() override {
        ++draws;
        return 99;
    }
    float NextFloat01() override {
        ++draws;
        return 0.99f;
    }
};

TEST_F(SkillFlow, ASkillAttackIsBusyOnlyWhenASkillFiredAndIsTriedEveryStep) {
    // With the melee attack switched off, the skill attack is the only one left to act and to draw
    // random numbers, which keeps the count of draws meaningful.
    caster.object().Get<MeleeAttack>()->SetEnabled(false);
    auto& attack = caster.object().AddComponent<SkillAttack>();
    attack.attackRange = caster.object().Get<MeleeAttack>()->attackRange;
    caster.combatContext->_attackBehaviours.emplace_back(&attack);  // as a template's context lists it
    auto& skill = AddSkill<CountingSkill>(caster, TriggerSkill::ProbabilityTriggerSkill, 0);
    attack.m_SkillManager = qf::Ref<SkillManager>(&Manager(caster));
    Character& near = *CombatField::Spawn("Units/MeleeSoldier", 1, {0, 0, 1});
    Target(caster, near);
    qf::RunFrames(3);
    // The attack state only makes sense to test with the target in range, so this is checked
    // before the random source is counted.
    ASSERT_TRUE(attack.InRange());
    auto source = std::make_shared<CountingSource>();
    // The source replaces the global one until the end of the test, so each roll made by a skill
    // trigger passes through the counter.
    qf::ScopedRandomSource scoped(source);
    ASSERT_TRUE(caster.SetState<AttackState>());
    qf::RunFrames(10);
    // With a chance of 0 each roll fails, and a failed try must not make the attack busy. That is
    // why ten steps give ten draws and not one draw followed by a wait.
    EXPECT_EQ(source->draws, 10) << "one roll per physics step";
    EXPECT_FALSE(attack.InCoolDown());
    EXPECT_EQ(skill.uses, 0);

    // The roll stays at 99, so only the changed chance decides: it failed against 0 and passes
    // against 100.
    Manager(caster).dic_Skill.entries[0].second->m_TriggerParam = 100;
    qf::RunFrames(1);
    EXPECT_EQ(skill.uses, 1);
    EXPECT_TRUE(attack.InCoolDown());
    qf::RunFrames(5);
    EXPECT_EQ(skill.uses, 1) << "busy until SkillOff";
    qf::SendNamed(caster.object(), "OnAnimatorEvent", "SkillOff");
    EXPECT_FALSE(attack.InCoolDown());
}

TEST_F(SkillFlow, PeriodHitsComeEveryPeriodWhileTheAreaStandsStill) {
    struct Case {
        float allTime;
        std::vector<float> hits;
        float despawnAt;  // 0: none
    };
    // Hits fall on whole periods of 1 s up to `allTime`: 3 s gives three, 2.5 s gives two, and 0.5
    // s ends before the first. In the last case the caster despawns at 1.5 s, which leaves only
    // the hit at 1 s.
    for (const Case& c : {Case{3, {1, 2, 3}, 0}, Case{2.5f, {1, 2}, 0}, Case{0.5f, {}, 0}, Case{3, {1}, 1.5f}}) {
        Character& u = *CombatField::Spawn("Units/MeleeSoldier", 0, {6, 0, 0});
        Character& victim = *CombatField::Spawn("Units/MeleeSoldier", 1, {6, 0, 2});
        UseFixedProvider(u, 1);
        auto& skill = u.object().AddComponent<SkillAttackRangePeriodDamageExpression>();
        // Behind the caster, where physics lists nothing: the test says what is inside.
        SkillAttackRange& area = AddArea(u.object(), {0, 1, -3}, {1, 1, 1});
        // The area normally follows the caster through this component. The skill switches it off
        // for the length of the hits, so the area stays where it was cast.
        auto& stick = area.object().AddComponent<StickWith>();
        stick.target = qf::Ref<qf::Object>(u.Model());
        skill.skillAttackRange = qf::Ref<SkillAttackRange>(&area);
        skill.stickWith = qf::Ref<StickWith>(&stick);
        skill.triggerStay = true;
        skill.allTime = c.allTime;
        skill.period = 1;
        qf::RunFrames(1);  // the ragdoll has switched the animation on
        u.thirdPersonController->animator->SetEnabled(false);  // the test gives the clip events itself
        area.Enter(*victim.Model());
        skill.Expression(u);
        skill.OnAnimatorEvent("SkillOn");
        const double start = qf::Time::time();
        // With 0.5 s there is no hit to come, so following is not interrupted at all.
        EXPECT_EQ(stick.enabled(), c.allTime < 1) << "off during the hits";
        std::vector<float> at;
        int64_t blood = victim.Blood();
        for (int i = 0; i < 200; ++i) {
            qf::RunFrames(1);
            const double t = qf::Time::time() - start;
            // A hit is noticed as a change in blood and stamped with the time since "SkillOn". The
            // 200 frames cover 4 s, beyond the longest case, so a surplus hit would be seen as
            // well.
            if (victim.Blood() != blood) {
                at.push_back(static_cast<float>(t));
                blood = victim.Blood();
            }
            // The tolerance is half a 0.02 s step, so that only the frame closest to the chosen
            // time returns the unit.
            if (c.despawnAt > 0 && std::abs(t - c.despawnAt) < 0.01) qf::Pools::Named("SoldierPool").Return(u.object());
        }
        std::string seen;
        for (float x : at) seen += std::to_string(x) + " ";
        ASSERT_EQ(at.size(), c.hits.size()) << c.allTime << ": " << seen;
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.hits[i], 0.03f) << c.allTime;
        EXPECT_TRUE(stick.enabled()) << "on again after the hits or the despawn";
        // Both units go back so that the next case starts clean. The caster of the despawn case is
        // in the pool already and must not be returned twice.
        if (u.object().activeInTree()) qf::Pools::Named("SoldierPool").Return(u.object());
        qf::Pools::Named("SoldierPool").Return(victim.object());
    }
}

TEST_F(SkillFlow, DamageFollowsTheUnitAcrossPoolLives) {
    CombatField::Spawn("Units/MeleeSoldier", 0, {8, 0, 0});  // warms nothing: one object is reused below
    Character* u = CombatField::Spawn("Units/MeleeSoldier", 1, {8, 0, 2});
    auto& skill = u->object().AddComponent<CountingSkill>();
    // No fixed provider is installed here, so the damage comes from the unit's own attack value,
    // which depends on its side.
    skill.Expression(*u);
    const int64_t enemyAttack = u->valueAdjuster->GetAttack();
    EXPECT_EQ(skill.damageCount, enemyAttack);
    qf::Object* same = &u->object();
    qf::Pools::Named("SoldierPool").Return(*same);
    // Raising the player's level makes the attack values of the two sides differ. If they were
    // equal, a stale damage from the first life would go unnoticed.
    SoldierDataManager::Instance().SetLevel(ItemMapper::GetItemId(static_cast<DrawItem>(0)), 2);  // an upgrade
    u = CombatField::Spawn("Units/MeleeSoldier", 0, {8, 0, 2});
    ASSERT_EQ(&u->object(), same) << "the pool hands the same object out again";
    const int64_t playerAttack = u->valueAdjuster->GetAttack();
    ASSERT_NE(playerAttack, enemyAttack) << "the fixture tables must tell the sides apart";
    // The component has lived through both lives of the object, so this fails if the damage is
    // read once and kept instead of being taken again at each use.
    skill.Expression(*u);
    EXPECT_EQ(skill.damageCount, playerAttack);
}

// ---- the skill-hit state ----

class SkillHit : public SkillFlow {
protected:
    BeRepelledBySkillExpression& repel = caster.object().AddComponent<BeRepelledBySkillExpression>();
    // Attacker and effect are put into the context before the state is entered, so the state finds
    // them on entry. A failed ASSERT here leaves only this helper, not the calling test.
    void Hit(Character& victim) {
        victim.combatContext->SetBeHitFlyParam(&caster, &repel);
        ASSERT_TRUE(victim.SetState<BeSkillAttackEffectState>());
    }
};

TEST_F(SkillHit, TheRepelPushesFourUnitsInSixTenthsOfASecondThenEndsTheHit) {
    qf::RunFrames(1);
    const qf::Vector3 from = enemy.Model()->position();
    const qf::Vector3 away = (from - caster.Model()->position()).normalized();
    Hit(enemy);
    EXPECT_TRUE(enemy.beSkillAttackEffectState->qResilience->canQScale) << "entry arms the squash";
    // The frames bracket the 0.6 s of the repel: after 28 of them, 0.56 s, it still runs; after
    // 31, 0.62 s, it is over and the skill hit has been cleared.
    qf::RunFrames(28);
    EXPECT_TRUE(enemy.combatContext->beHitFly);
    qf::RunFrames(3);
    EXPECT_FALSE(enemy.combatContext->beHitFly);
    EXPECT_FALSE(enemy.beSkillAttackEffectState->qResilience->canQScale);
    const qf::Vector3 moved = enemy.Model()->position() - from;
    // The movement is projected onto the direction away from the caster, so the value is the
    // distance pushed and a small sideways shift does not count.
    EXPECT_NEAR(qf::Vector3::Dot(moved, away), 4.0f, 0.05f);
}

TEST_F(SkillHit, AnObstacleStopsTheFlingAndSquashesOncePerFling) {
    qf::RunFrames(1);
    QResilience& q = *enemy.beSkillAttackEffectState->qResilience;
    Hit(enemy);
    // 0.1 s into a fling of 0.6 s, so the model is in the middle of its flight when the obstacle
    // is touched.
    qf::RunFrames(5);
    qf::Object& wall = qf::Object::Create("Wall");
    wall.SetLayer(QResilience::kObstacleLayer);
    qf::Contact touch;
    touch.otherObject = qf::Ref<qf::Object>(&wall);
    // The contact is handed over directly instead of coming from physics. The wall needs no
    // collider for that; its layer marks it as an obstacle.
    q.OnContactStay(touch);
    qf::RunFrames(1);
    // The squash armed on entry has been used up, and this is what limits it to one for each
    // fling.
    EXPECT_FALSE(q.canQScale);
    EXPECT_FALSE(enemy.beSkillAttackEffectState->m_Tween.active()) << "the fling stops where it is";
    EXPECT_FALSE(enemy.combatContext->beHitFly) << "and the skill hit ends with it";
    const qf::Vector3 stopped = enemy.Model()->localPosition();
    EXPECT_TRUE(q.m_QTween.active());
    // The handle is kept to compare later. The contact has not ended in the meantime, so a squash
    // restarted by the lasting touch would show up as a different tween.
    const qf::Tween squash = q.m_QTween;
    qf::RunFrames(5);
    EXPECT_EQ(q.m_QTween, squash) << "one squash per fling";
    EXPECT_EQ(enemy.Model()->localPosition(), stopped) << "the model stays where the fling stopped";
    q.OnContactEnd(touch);
    EXPECT_FALSE(q.intoObstacle);
    // By now the squash has had 25 frames, 0.5 s, and has to be finished with the model back at
    // its full size.
    qf::RunFrames(20);
    EXPECT_TRUE(qf::Vector3::Approximately(enemy.Model()->localScale(), qf::Vector3::one()));
}

TEST_F(SkillHit, AUnitFirstHitDuringItsDropInSquashesBackToItsRestSize) {
    qf::RunFrames(1);
    QResilience& q = *enemy.beSkillAttackEffectState->qResilience;
    // The hit arrives while the model is at a tenth of its size. The squash must not take that as
    // the size to return to, or the unit would stay tiny.
    enemy.Model()->SetLocalScale({0.1f, 0.1f, 0.1f});  // the drop-in's first frames
    Hit(enemy);
    qf::Object& wall = qf::Object::Create("Wall");
    wall.SetLayer(QResilience::kObstacleLayer);
    qf::Contact touch;
    touch.otherObject = qf::Ref<qf::Object>(&wall);
    q.OnContactStay(touch);
    qf::RunFrames(30);
    EXPECT_TRUE(qf::Vector3::Approximately(enemy.Model()->localScale(), qf::Vector3::one()))
        << enemy.Model()->localScale().x;
}

}  // namespace
