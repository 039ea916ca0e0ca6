// The ranged attack's launches and its bullets' lives in the pool, and the bullets' small motion components.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combat/attack/range_attack.h"
#include "combat/projectile/explosive.h"
#include "combat/projectile/flight_path.h"
#include "combat/projectile/flyable.h"
#include "combat/targeting/combat_context.h"
#include "engine/base/log.h"
#include "engine/frame/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/pool/pools.h"
#include "support/combat_field.h"

using qf::Vector3;

namespace {

class RangeAttackTest : public ::testing::Test {
protected:
    // Declared before the field, so that it also records what is logged while the field is built
    // or torn down.
    qf::ScopedLogCapture log;
    CombatField field;
    Character* Archer(int side, Vector3 at) {
        Character* c = CombatField::Spawn("Units/Archer", side, at);
        qf::RunFrames(1);
        return c;
    }
    static RangeAttack& Attack(Character& c) { return *c.object().Get<RangeAttack>(); }
    // Bullets returned to the pool still exist but are inactive, so they are left out; at(0) in
    // the tests is then the one bullet in the air.
    static std::vector<Flyable*> Flying() {
        std::vector<Flyable*> out;
        for (auto* f : qf::FindAll<Flyable>())
            if (f->object().activeInTree()) out.push_back(f);
        return out;
    }
};

TEST_F(RangeAttackTest, TheSidesTemplateOrElseTheLast) {
    Character* shooter = Archer(1, {0, 0, 0});
    RangeAttack& a = Attack(*shooter);
    // The shooter's side is the index into the templates. Side 1 with a single template is past
    // the end and falls back to the last, Arrow; with three templates it picks Rocket.
    a.bulletPrefabs = {CombatField::Load("Bullets/Arrow")};
    a.trajectoryOrigin->SetPosition({0, 0, 6});
    a.OnAnimatorEvent("AttackOn");
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Flying()[0]->object().name().rfind("Arrow", 0), 0u);
    a.bulletPrefabs = {CombatField::Load("Bullets/Arrow"), CombatField::Load("Bullets/Rocket"),
                       CombatField::Load("Bullets/Stone")};
    a.OnAnimatorEvent("AttackOn");
    int rockets = 0;
    for (auto* f : Flying()) rockets += f->object().name().rfind("Rocket", 0) == 0;
    EXPECT_EQ(rockets, 1);
    RangeAttack empty;
    EXPECT_EQ(empty.Validate().value_or(""), "bulletPrefabs不能为空");
}

TEST_F(RangeAttackTest, ATargetThatLeftTheRangeGetsTheBulletAtItsRememberedPoint) {
    Character* shooter = Archer(1, {0, 0, 0});
    Character* victim = CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, -5});
    qf::RunFrames(2);
    RangeAttack& a = Attack(*shooter);
    shooter->combatContext->target = victim->model;
    // Perform starts the cooldown while the target stands 5 away; the bullet leaves at the later
    // AttackOn event, by which time the victim is √(10² + 14²) = 17.2 away.
    a.Perform();
    EXPECT_TRUE(a.InCoolDown());
    victim->object().SetPosition({10, 0, -14});
    qf::Physics::SyncTransforms();
    qf::RunFrames(1);
    a.OnAnimatorEvent("AttackOn");
    auto flying = Flying();
    ASSERT_EQ(flying.size(), 1u);
    auto* path = flying[0]->flightPathExpression.tryGet();
    EXPECT_TRUE(Vector3::Approximately(path->TargetPos, {0, 0, -5}));
    // The victim is no longer tracked: the path follows the attack's own trajectoryOrigin, so the
    // moved victim cannot pull the bullet along.
    EXPECT_EQ(path->AutoTrackTarget.tryGet(), a.trajectoryOrigin.tryGet());
}

TEST_F(RangeAttackTest, GroundHitsReturnArrowsButLeaveExplosivesToTheirBlast) {
    Character* shooter = Archer(1, {0, 0, 0});
    RangeAttack& a = Attack(*shooter);
    a.trajectoryOrigin->SetPosition({0, 0, 6});
    auto& pool = qf::Pools::Named("Combat");
    a.bulletPrefabs = {CombatField::Load("Bullets/Arrow")};
    a.OnAnimatorEvent("AttackOn");
    Flyable* arrow = Flying().at(0);
    EXPECT_TRUE(arrow->object().Get<Smash>()->enabled());
    arrow->OnHit(field.groundObject);
    EXPECT_FALSE(pool.IsTaken(arrow->object()));
    // The hit listeners must be gone when the arrow is back in the pool, or the next launch would
    // add to them and one hit would be handled twice.
    EXPECT_TRUE(arrow->HitEvent.empty());

    a.bulletPrefabs = {CombatField::Load("Bullets/Stone")};
    a.damage = 33;
    a.OnAnimatorEvent("AttackOn");
    Flyable* stone = Flying().at(0);
    EXPECT_FLOAT_EQ(stone->explosive->power, 33);
    EXPECT_EQ(stone->explosive->_combatContext.tryGet(), shooter->combatContext.tryGet());
    stone->OnHit(nullptr);
    // The stone stays taken: returning it on the hit would remove it before its own blast.
    EXPECT_TRUE(pool.IsTaken(stone->object()));
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u);
}

TEST_F(RangeAttackTest, AnExplosiveLaunchWithoutAContextFails) {
    auto stone = CombatField::Load("Bullets/Stone");
    qf::Object* o = qf::Pools::Named("Combat").Take(stone.get(), {0, 1, 0}, qf::Quaternion::identity());
    auto& target = qf::Object::Create("Aim");
    target.SetPosition({0, 0, 8});
    // This bare object carries no combat context. Plain bullets can be shot from such an object,
    // but an explosive cannot, as its blast needs a side to spare; the path must then stay
    // unstarted.
    auto& from = qf::Object::Create("NoContext");
    EXPECT_FALSE(o->Get<Flyable>()->Shoot(target, from));
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "需要来自ContextContext"));
    EXPECT_FALSE(o->Get<Flyable>()->flightPathExpression->_canRunAndRotation);
}

TEST_F(RangeAttackTest, APooledBulletForgetsWhoFiredItLastTime) {
    Character* first = Archer(1, {0, 0, 0});
    Character* second = Archer(1, {4, 0, 0});
    RangeAttack& a = Attack(*first);
    a.trajectoryOrigin->SetPosition({0, 0, 6});
    a.OnAnimatorEvent("AttackOn");
    Flyable* bullet = Flying().at(0);
    auto* bulletCollider = bullet->object().Get<qf::Collider>();
    auto* firstBody = first->Model()->Get<qf::CapsuleCollider>();
    // A launch makes physics ignore the pair of the bullet and its own shooter's body. The pool
    // hands out the same object again, so the pair has to be restored on return, or the bullet
    // would keep passing through the first archer.
    EXPECT_TRUE(qf::Physics::IsPairIgnored(*bulletCollider, *firstBody));
    bullet->OnHit(field.groundObject);  // back to the pool
    EXPECT_FALSE(qf::Physics::IsPairIgnored(*bulletCollider, *firstBody));

    // The first archer changes sides; the second one's arrow, the same object, can hit it.
    first->group = 0;
    first->Model()->SetTag("Player");
    const int64_t before = first->Blood();
    RangeAttack& b = Attack(*second);
    second->combatContext->target = first->model;
    b.trajectoryTarget = first->model;
    b.OnAnimatorEvent("AttackOn");
    // Unless the same object comes back the rest of the test would prove nothing, hence ASSERT.
    ASSERT_EQ(Flying().at(0), bullet);
    EXPECT_FALSE(qf::Physics::IsPairIgnored(*bulletCollider, *firstBody));
    qf::RunSeconds(3);
    EXPECT_LT(first->Blood(), before);
}

// ---- motion components ----

TEST_F(RangeAttackTest, StickyStaysInAStickableLayerAndComesBackCleanFromThePool) {
    auto& wall = qf::Object::Create("Wall");
    wall.SetLayer(20);
    wall.SetPosition({0, 1, 5});
    wall.AddComponent<qf::BoxCollider>().SetSize({4, 4, 0.5f});
    auto& other = qf::Object::Create("Other");
    other.SetPosition({0, 1, 1});
    qf::Physics::SyncTransforms();

    auto& b = qf::Object::Create("Bullet");
    b.SetPosition({0, 1, 0});
    auto& rb = b.AddComponent<qf::RigidBody>();
    auto& col = b.AddComponent<qf::SphereCollider>();
    auto& sticky = b.AddComponent<Sticky>();
    sticky.stickLayer = 1u << 20;
    sticky.collisionLayer = ~0u;
    sticky.StickTo(other);  // not stickable: the ray ahead finds the wall
    ASSERT_TRUE(sticky.stuck());
    EXPECT_EQ(b.parent(), &wall);
    // The wall's centre is at 5 and it is 0.5 thick, so its near face lies at 5 − 0.25 = 4.75.
    EXPECT_NEAR(b.position().z, 4.75f, 1e-3);
    EXPECT_FALSE(col.enabled());
    EXPECT_TRUE(rb.kinematic());
    EXPECT_FALSE(rb.useGravity());
    b.SetActive(false);  // leaving the world, as a pool return does
    // Deactivating undoes the three changes made on sticking; a reused bullet would otherwise come
    // without collisions or gravity and stay kinematic.
    EXPECT_TRUE(col.enabled());
    EXPECT_FALSE(rb.kinematic());
    EXPECT_TRUE(rb.useGravity());

    auto& lone = qf::Object::Create("Lone");
    // At x = 20 the forward ray misses the wall, which spans −2 to 2, so there is nothing to stick
    // to.
    lone.SetPosition({20, 1, 0});
    auto& s2 = lone.AddComponent<Sticky>();
    s2.stickLayer = 1u << 20;
    s2.StickTo(other);
    EXPECT_FALSE(s2.stuck());
}

TEST_F(RangeAttackTest, PointToVelocityIgnoresABulletNearlyAtRest) {
    auto& b = qf::Object::Create("Bullet");
    auto& rb = b.AddComponent<qf::RigidBody>();
    rb.SetUseGravity(false);
    auto& p = b.AddComponent<PointToVelocity>();
    p._rb = qf::Ref<qf::RigidBody>(&rb);
    rb.SetVelocity({0.005f, 0, 0});
    // At a speed of 0.005 the old forward direction is kept, as the direction of a near-zero
    // velocity means little.
    p.OnFixedStep();
    EXPECT_TRUE(Vector3::Approximately(b.forward(), {0, 0, 1}));
    rb.SetVelocity({5, 0, 0});
    p.OnFixedStep();
    EXPECT_TRUE(Vector3::Approximately(b.forward(), {1, 0, 0}));
}

TEST_F(RangeAttackTest, UniformLinearMotionCrossesItsDistanceAndGoesBack) {
    auto t = CombatField::Load("Effects/Trajectory");
    auto& pool = qf::Pools::Named("Combat");
    qf::Object* o = pool.Take(t.get(), {0, 0, 0}, qf::Quaternion::identity());
    auto* m = o->Get<UniformLinearMotion>();
    m->Distance = 4;
    m->Size = 3;
    m->Play();
    // 4 units in 2 s is a speed of 2, so z is about 2 after one second; the 2.2 s run in total
    // pass the end, and the object is back in the pool.
    EXPECT_FLOAT_EQ(m->_timing, 2);
    qf::RunSeconds(1.0);
    EXPECT_NEAR(o->position().z, 2, 0.1);
    EXPECT_FLOAT_EQ(o->localScale().x, 1.5f);
    qf::RunSeconds(1.2);
    EXPECT_FALSE(pool.IsTaken(*o));
}

}  // namespace
