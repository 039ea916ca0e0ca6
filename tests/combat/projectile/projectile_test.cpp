// Bullets, flight paths, explosions and smashing on the flat combat field.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combat/attack/range_attack.h"
#include "combat/movement/move_strategy.h"
#include "combat/movement/third_person_controller.h"
#include "combat/projectile/explosive.h"
#include "combat/projectile/flight_path.h"
#include "combat/projectile/flyable.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/smash/smasher.h"
#include "combat/state/state_behaviour.h"
#include "combat/targeting/combat_context.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/frame/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/combat_field.h"

using qf::Vector3;

namespace {

// The sink stays registered for the life of the object, so a test that leaves early through a
// failed ASSERT still unregisters it. Has looks at Error entries and ignores the other levels.
struct LogCapture {
    std::shared_ptr<qf::CapturingLogSink> sink = std::make_shared<qf::CapturingLogSink>();
    LogCapture() { qf::Log::AddSink(sink); }
    ~LogCapture() { qf::Log::RemoveSink(sink); }
    bool Has(std::string_view text) const { return sink->Contains(qf::LogLevel::Error, text); }
};

// A bullet: a kinematic-capable body with a small trigger sphere and a Flyable.
qf::Object& MakeBullet(Vector3 at) {
    auto& o = qf::Object::Create("Bullet");
    o.SetPosition(at);
    auto& rb = o.AddComponent<qf::RigidBody>();
    rb.SetUseGravity(false);
    auto& col = o.AddComponent<qf::SphereCollider>();
    col.SetRadius(0.1f);
    auto& f = o.AddComponent<Flyable>();
    f._rb = qf::Ref<qf::RigidBody>(&rb);
    return o;
}

}  // namespace

TEST(Ballistic, LaunchAngleTable) {
    const float g = -9.81f, sg = std::sqrt(9.81f);
    // dy is the height to gain, dz the ground distance and base the lowest angle to try, in
    // degrees. In the second row 10·tan 38° = 7.81 stays under 8 and 10·tan 39° = 8.10 passes it,
    // so 39 is chosen.
    struct Case {
        float dy, dz, base;
        bool reachable;
        float angle;
    } cases[] = {
        {0, 10, 45, true, 45},    // level ground: exactly the base angle
        {8, 10, 30, true, 39},    // raised degree by degree until dz·tan θ exceeds dy
        {0, 10, 89, true, 89},    // the cap of a base angle of 120 (applied by the caller)
        {50, 1, 30, false, 0},    // out of reach below 90 degrees
        {0, 0, 45, false, 0},     // straight above: no division by a zero distance
        {5, 0, 45, false, 0},
    };
    for (const auto& c : cases) {
        auto b = Flyable::SolveBallistic(c.dy, c.dz, c.base, sg, g);
        EXPECT_EQ(b.reachable, c.reachable) << c.dy << "," << c.dz;
        EXPECT_TRUE(std::isfinite(b.up) && std::isfinite(b.forward));
        if (c.reachable) {
            EXPECT_FLOAT_EQ(b.angle, c.angle);
            EXPECT_NEAR(std::atan2(b.up, b.forward) * qf::Mathf::Rad2Deg, c.angle, 1e-3);
        } else {
            EXPECT_EQ(b.up, 0);
            EXPECT_EQ(b.forward, 0);
        }
    }
}

TEST(Ballistic, ShootCapsTheBaseAngleAndLogsAnUnreachableTarget) {
    CombatField field(false);
    LogCapture log;
    // 120 is the base angle, beyond the vertical. The cap makes it 89, and since the first target
    // is level with the bullet no further raising is needed.
    auto settings = std::make_shared<FlyableSettings>(FlyableSettings{0, 120});
    auto& b = MakeBullet({0, 1, 0});
    auto* f = b.Get<Flyable>();
    f->settings = settings;
    auto& target = qf::Object::Create("Aim");
    target.SetPosition({0, 1, 10});
    auto& from = qf::Object::Create("Shooter");
    ASSERT_TRUE(f->Shoot(target, from));
    Vector3 v = b.Get<qf::RigidBody>()->velocity();
    EXPECT_NEAR(std::atan2(v.y, v.z) * qf::Mathf::Rad2Deg, 89, 1e-3);
    EXPECT_FALSE(log.Has("射不到了"));

    auto& b2 = MakeBullet({0, 1, 0});
    b2.Get<Flyable>()->settings = settings;
    target.SetPosition({0, 6, 0});  // straight above
    // Shoot answers true even though the target cannot be reached; the failure shows in the error
    // entry and in a bullet that stays at rest.
    ASSERT_TRUE(b2.Get<Flyable>()->Shoot(target, from));
    EXPECT_EQ(b2.Get<qf::RigidBody>()->velocity(), Vector3::zero());
    EXPECT_TRUE(log.Has("射不到了"));
}

TEST(FlightPath, ParabolaPeaksHalfwayAndLastsItsLengthOverTheSpeed) {
    CombatField field(false);
    auto& b = MakeBullet({0, 0, 0});
    auto& path = b.AddComponent<ParabolaExpression>();
    path.defaultVelocity = 10;
    path.自动跟踪 = false;
    auto* f = b.Get<Flyable>();
    f->flightPathExpression = qf::Ref<MovePath>(&path);
    int hits = 0;
    f->HitEvent.Add(nullptr, [&](Flyable&, qf::Object* o) {
        ++hits;
        EXPECT_EQ(o, nullptr);  // untracked: the arrival reports none
    });
    auto& target = qf::Object::Create("Aim");
    target.SetPosition({0, 0, 30});
    auto& from = qf::Object::Create("Shooter");
    ASSERT_TRUE(f->Shoot(target, from));
    // On a flight path the body is kinematic and the path sets its position; arrival must turn
    // this back, as checked at the end.
    EXPECT_TRUE(b.Get<qf::RigidBody>()->kinematic());
    // The length is that of the two straight lines from start to peak and from peak to target, not
    // of the curve: each is √(15² + 10²) = √325 = 18.03, so 36.06 at speed 10 lasts 3.61 s.
    const float duration = 2 * std::sqrt(325.0f) / 10;
    Vector3 at = path._parabolaFly->GetPositionAtTime(duration / 2);
    EXPECT_NEAR(at.x, 0, 1e-4);
    EXPECT_NEAR(at.y, 10, 1e-3);
    EXPECT_NEAR(at.z, 15, 1e-3);
    EXPECT_NEAR(path._parabolaFly->completeDuration, duration, 1e-4);
    qf::RunSeconds(duration + 0.5);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(path._canRunAndRotation);
    EXPECT_FALSE(b.Get<qf::RigidBody>()->kinematic());
    EXPECT_NEAR((b.position() - target.position()).magnitude(), 0, 0.6f);
}

TEST(FlightPath, HalfCircleHasOnePointPerStepAndArrivesOnTheLast) {
    CombatField field(false);
    auto& b = MakeBullet({0, 0, 0});
    auto& path = b.AddComponent<WeaponFlightPathExpression>();
    path.defaultVelocity = 10;
    auto& target = qf::Object::Create("Aim");
    target.SetPosition({0, 3, 10});  // the height is not used
    path.SetParams(target, {0, 0, 0});
    path.Start();
    ASSERT_EQ(path._posCount, 50);
    float top = 0;
    for (auto& p : path._poss) top = std::max(top, p.y);
    // The half circle over a ground distance of 10 has radius 5. An even number of points passes
    // the top on both sides without landing on it, so the highest is a little below 5.
    EXPECT_LT(top, 5);
    EXPECT_GT(top, 4.99f);
    int steps = 0;
    // The limit of 100 turns a path that does not arrive into a failed count instead of an endless
    // loop.
    while (path._canRunAndRotation && steps < 100) {
        path.OnFixedStep();
        ++steps;
    }
    EXPECT_EQ(steps, 50);
}

TEST(FlightPath, TrackingShiftsThePathAndADestroyedTargetStopsIt) {
    for (bool destroy : {false, true}) {
        CombatField field(false);
        auto& b = MakeBullet({0, 0, 0});
        auto& path = b.AddComponent<ParabolaExpression>();
        path.defaultVelocity = 10;
        auto* f = b.Get<Flyable>();
        f->flightPathExpression = qf::Ref<MovePath>(&path);
        // Starts as the bullet, which neither branch expects, so a hit that is not reported fails
        // both rounds.
        qf::Object* reported = &b;
        f->HitEvent.Add(nullptr, [&](Flyable&, qf::Object* o) { reported = o; });
        auto& target = qf::Object::Create("Aim");
        target.SetPosition({0, 0, 30});
        auto& from = qf::Object::Create("Shooter");
        ASSERT_TRUE(f->Shoot(target, from));
        qf::RunFrames(10);
        // The target moves in both rounds. In the second it is destroyed straight afterwards, so
        // the shift must be dropped although the move came first.
        target.SetPosition({2, 0, 30});
        if (destroy) qf::Destroy(target);
        path.OnFixedStep();
        // The step samples the curve at the old ElapsedTime and then advances it, so the time used
        // is one fixed step back.
        const Vector3 expected = path._parabolaFly->GetPositionAtTime(path.ElapsedTime - qf::Time::fixedStep());
        // The curve lies in the plane x = 0, so the bullet stands at x = 2 while it tracks and at
        // x = 0 once the target is gone.
        EXPECT_NEAR(b.position().x, destroy ? expected.x : expected.x + 2, 1e-4);
        qf::RunSeconds(5);
        if (destroy)
            EXPECT_EQ(reported, nullptr);
        else
            EXPECT_EQ(reported, &target);
    }
}

// Two paths too short to fly: a parabola whose start is its end, and a half circle of 0.1 units,
// which at speed 10 would last 0.01 s. Both must still report one arrival and leave a finite
// position.
TEST(FlightPath, DegeneratePathsArriveAtOnce) {
    CombatField field(false);
    for (int kind = 0; kind < 2; ++kind) {
        const Vector3 start(10.0f * kind, 0, 1);  // apart, so the two bullets never touch
        auto& b = MakeBullet(start);
        MovePath* path = kind == 0 ? static_cast<MovePath*>(&b.AddComponent<ParabolaExpression>())
                                   : static_cast<MovePath*>(&b.AddComponent<WeaponFlightPathExpression>());
        path->defaultVelocity = 10;
        auto* f = b.Get<Flyable>();
        f->flightPathExpression = qf::Ref<MovePath>(path);
        int hits = 0;
        f->HitEvent.Add(nullptr, [&](Flyable&, qf::Object*) { ++hits; });
        auto& target = qf::Object::Create("Aim");
        target.SetPosition(kind == 0 ? start : start + Vector3(0, 0, 0.1f));  // same point / under 2 steps
        auto& from = qf::Object::Create("Shooter");
        ASSERT_TRUE(f->Shoot(target, from));
        qf::RunFrames(2);
        EXPECT_EQ(hits, 1) << kind;
        EXPECT_TRUE(b.position().IsFinite());
    }
}

TEST(ParabolaFly, AnEvenNumberOfPointsIsRefused) {
    CombatField field(false);
    auto& root = qf::Object::Create("ParabolaRoot");
    qf::Object::Create("A", root);
    qf::Object::Create("B", root);
    try {
        ParabolaFly fly(root);
        FAIL();
    } catch (const qf::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "ParabolaRoot needs odd number of points");
    }
}

TEST(Parabola2D, CoincidingAbscissasAreNudged) {
    // The first two points share x = 0, so dividing by the difference of their abscissas would
    // give no finite curve. How far a point is moved is left open here; the coefficients just have
    // to be finite.
    Parabola2D p({0, 0}, {0, 1}, {2, 0});
    EXPECT_TRUE(std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c));
}

// ---- explosions ----

TEST(Explosion, DamageFallsOffInSinglePrecision) {
    // At radius 5 the falloff is linear: 100·(1 − 1/5) = 80. At 4.5 it would be 10, but a floor
    // holds the result at 20, and the same floor applies at 6, outside the radius. Fractions round
    // up, 33.3 to 34, so a rounding error just above 80 would already give 81.
    struct Case {
        float power, d;
        int64_t damage;
    } cases[] = {{100, 1, 80}, {100, 4.5f, 20}, {100, 6, 20}, {33.3f, 0, 34}};
    for (auto c : cases) EXPECT_EQ(Explosive::DamageAt(c.power, c.d, 5), c.damage) << c.power << " at " << c.d;
}

class ExplosionTest : public ::testing::Test {
protected:
    CombatField field;
    LogCapture log;
    Character* Unit(int side, Vector3 at) { return CombatField::Spawn("Units/MeleeSoldier", side, at); }
    Explosive& Bomb(Vector3 at, Character& owner) {
        auto& b = MakeBullet(at);
        auto& e = b.AddComponent<Explosive>();
        e.hitTriggerLayer = ~0u;
        e.affectLayer = 1u << 8;
        e.radius = 5;
        e.power = 100;
        e.forcePower = 10;
        // The owner's context tells the blast which side to spare. It is set by hand because the
        // bomb is not launched through Shoot here.
        e.SetCombatContext(owner.combatContext.tryGet());
        return e;
    }
};

TEST_F(ExplosionTest, BlastsOnceHitsPerColliderAndSparesTheOwnerSide) {
    // The owner stands 10 away, outside the radius of 5, while friendNear is as close to the bomb
    // as the victim, so distance cannot explain why it is spared.
    Character* owner = Unit(0, {0, 0, -10});
    Character* friendNear = Unit(0, {0, 0, 1});
    Character* victim = Unit(1, {1, 0, 0});
    qf::RunFrames(2);
    victim->blood._current = 150;
    auto& e = Bomb({0, 1, 0}, *owner);
    e.vfxPrefabPlayer = CombatField::Load("Effects/BlastPlayer");
    e.vfxPrefabEnemy = CombatField::Load("Effects/BlastEnemy");
    // Two trigger contacts in one step blast once.
    qf::TriggerContact c;
    c.otherObject = qf::Ref<qf::Object>(victim->Model());
    e.OnTriggerBegin(c);
    e.OnTriggerBegin(c);
    // The victim's root and model capsules are both in the sphere: two hits, measured to the model.
    const int64_t hit = Explosive::DamageAt(100, std::sqrt(2.0f), 5);
    // The distance from (0, 1, 0) to the model is √2, so a hit deals 100·(1 − 1.414/5) = 71.7,
    // rounded up to 72. Two hits leave 6 of 150; a second blast would have killed the victim.
    EXPECT_EQ(victim->Blood(), 150 - 2 * hit);
    EXPECT_EQ(friendNear->Blood(), friendNear->MaxBlood());
    EXPECT_EQ(field.playerBase->Blood(), field.playerBase->MaxBlood());
    EXPECT_FALSE(e.enabled());
    EXPECT_TRUE(e.object().pendingDestroy());
    int effects = 0;
    // A prefix match, as an instance's name can carry a suffix. The owner is on side 0, so the
    // player effect must appear, once for both contacts.
    for (auto* v : qf::FindAll<ExplosiveVfx>()) effects += v->object().name().rfind("BlastPlayer", 0) == 0;
    EXPECT_EQ(effects, 1);
    qf::RunFrames(1);
    EXPECT_FALSE(victim->BeingSmash);
}

TEST_F(ExplosionTest, AKilledVictimIsFlungOnlyWithASmashable) {
    Character* owner = Unit(0, {0, 0, -10});
    Character* a = Unit(1, {1, 0, 0});
    Character* b = Unit(1, {-1, 0, 0});
    qf::RunFrames(2);
    a->blood._current = 1;
    b->blood._current = 1;
    // Both victims stand equally far from the bomb with 1 blood left, so the missing Smashable is
    // what sets them apart. The extra frame lets the removal take effect.
    qf::Destroy(*b->Model()->Get<Smashable>());
    qf::RunFrames(1);
    auto& e = Bomb({0, 1, 0}, *owner);
    e.Perform();
    EXPECT_TRUE(a->Dead());
    EXPECT_TRUE(b->Dead());
    EXPECT_TRUE(a->BeingSmash);
    EXPECT_FALSE(b->BeingSmash);
    EXPECT_TRUE(a->Model()->Get<RagDoll>()->_ragDollEnabled);
}

// ---- smashing ----

class SmashTest : public ::testing::Test {
protected:
    CombatField field;
    LogCapture log;
    Character* striker = nullptr;
    Character* victim = nullptr;
    Smash* smash = nullptr;
    Smasher* smasher = nullptr;
    void SetUp() override {
        striker = CombatField::Spawn("Units/MeleeSoldier", 0, {0, 0, 0});
        victim = CombatField::Spawn("Units/MeleeSoldier", 1, {0, 0, 2});
        qf::RunFrames(2);
        smash = &striker->object().AddComponent<Smash>();
        smash->character = qf::Ref<Character>(striker);
        // 50 attack against 20 defence makes 30 per contact, so the victim's 45 goes to 15 and
        // then to death on the second.
        smash->smashAttack = 50;
        smasher = &striker->object().AddComponent<Smasher>();
        smasher->controller = striker->thirdPersonController;
        smasher->smashType = Smasher::SmashType::Arrow;
        striker->stamina.SetMax(100, true);
        striker->stamina._current = 100;
        auto& guard = victim->object().AddComponent<Smash>();
        guard.smashDefence = 20;
        // The victim's own Smash is disabled, yet its defence still counts against a strike.
        guard.SetEnabled(false);
        victim->blood._current = 45;
    }
    Smashable& Target() { return *victim->Model()->Get<Smashable>(); }
};

TEST_F(SmashTest, TwoContactsWoundThenKillAndPayTheVictimsMass) {
    const float mass = victim->rigidbody->mass();
    smash->OnSmash(Target(), nullptr);
    EXPECT_EQ(victim->Blood(), 15);
    EXPECT_FALSE(Target().ragDoll->_ragDollEnabled);
    EXPECT_FLOAT_EQ(striker->Stamina(), 100 - mass);
    smash->OnSmash(Target(), nullptr);
    EXPECT_TRUE(victim->Dead());
    EXPECT_TRUE(Target().ragDoll->_ragDollEnabled);
    EXPECT_TRUE(victim->BeingSmash);
    EXPECT_FLOAT_EQ(striker->Stamina(), 100 - 2 * mass);
}

TEST_F(SmashTest, OwnSideDeadAndTiredStrikersDoNothing) {
    // own side, through the contact path
    victim->group = 0;
    Target().TrySmash(&striker->object(), nullptr);
    EXPECT_EQ(victim->Blood(), 45);
    victim->group = 1;
    // a striker at its minimum
    striker->stamina._current = striker->stamina.min;
    smash->OnSmash(Target(), nullptr);
    EXPECT_EQ(victim->Blood(), 45);
    // an immovable victim takes all that is left
    striker->stamina._current = 10;
    victim->Model()->AddComponent<FixPosition>();
    smash->OnSmash(Target(), nullptr);
    EXPECT_EQ(victim->Blood(), 15);
    EXPECT_FLOAT_EQ(striker->Stamina(), striker->stamina.min);
}

TEST_F(SmashTest, AHighDefenceDealsNothingAndNeverHeals) {
    // 50 − 60 is −10, which taken as damage would raise the blood to 55.
    victim->object().Get<Smash>()->smashDefence = 60;
    smash->OnSmash(Target(), nullptr);
    EXPECT_EQ(victim->Blood(), 45);
}

TEST_F(SmashTest, SmashTypesPushTheParts) {
    auto* rag = Target().ragDoll.tryGet();
    rag->Perform();
    // Collision without a collision: logged, ragdoll untouched, still an answer of true.
    smasher->smashType = Smasher::SmashType::Collision;
    EXPECT_TRUE(smasher->Smash(rag, nullptr));
    EXPECT_TRUE(log.Has("SmashType.Collision需要collision参数"));
    EXPECT_FALSE(rag->_ragDollEnabled);
    smasher->smashType = static_cast<Smasher::SmashType>(7);
    EXPECT_THROW(smasher->Smash(rag, nullptr), qf::ArgumentError);
    smasher->SetEnabled(false);
    // The type is still the invalid 7, so the disabled check must come before the type is looked
    // at; otherwise this call would throw.
    EXPECT_FALSE(smasher->Smash(rag, nullptr));
}

// ---- ranged hits ----

TEST_F(SmashTest, ABulletHitsOnceWhicheverContactComesFirst) {
    auto& b = MakeBullet({0, 1, 1});
    auto& bulletSmash = b.AddComponent<Smash>();
    bulletSmash.smashAttack = 30;
    auto* f = b.Get<Flyable>();
    f->HitEvent.Add(striker, [](Flyable& bullet, qf::Object* hit) {
        RangeAttack::BulletOnHitEvent(nullptr, "Combat", bullet, hit);
    });
    victim->object().Get<Smash>()->smashDefence = 0;
    // The victim's Smashable takes the contact first, then the bullet's own report, then an arrival.
    Target().TrySmash(&b, nullptr);
    f->OnHit(victim->Model());
    f->OnHit(victim->Model());
    EXPECT_EQ(victim->Blood(), 15);
    EXPECT_FALSE(bulletSmash.enabled());
}

TEST_F(SmashTest, ArrowAndUpPushEveryPartByTheStrikersMotion) {
    for (auto type : {Smasher::SmashType::Arrow, Smasher::SmashType::Up}) {
        Character* v = CombatField::Spawn("Units/MeleeSoldier", 1, {3, 0, 2});
        qf::RunFrames(2);
        auto* rag = v->Model()->Get<Smashable>()->ragDoll.tryGet();
        rag->Perform();
        ASSERT_FALSE(rag->Parts().empty());
        auto& still = striker->object().AddComponent<NotMove>();
        striker->thirdPersonController->moveStrategy = qf::Ref<MoveStrategy>(&still);
        auto* body = striker->rigidbody.tryGet();
        body->SetMass(2);
        body->SetVelocity({10, 0, 0});
        smasher->smashType = type;
        // Setting the same seed here and again before the expected value is computed lets the test
        // repeat the random draws. They must come in the same order, a and then b.
        qf::Random::Seed(7);
        ASSERT_TRUE(smasher->Smash(rag, nullptr));
        // For Arrow: the striker's momentum is 2·10 = 20 along x, and a part receives a fifth of
        // it.
        Vector3 impulse(4, 0, 0);
        if (type == Smasher::SmashType::Up) {
            qf::Random::Seed(7);
            const float a = qf::Random::Range(0.015f, 0.04f);
            const float b = qf::Random::Range(0.01f, 0.016f);
            const Vector3 dir = (rag->object().position() - striker->object().position()).normalized();
            // With a momentum of 20 the upward share lies between 0.6 and 1.6 and the share away
            // from the striker between 0.2 and 0.32.
            impulse = body->velocity().magnitude() * (2 * a * Vector3::up() + b * dir) * 2.0f;
        }
        EXPECT_TRUE(rag->_ragDollEnabled);
        for (auto& part : rag->Parts()) {
            // Velocity times mass gives back the impulse, as the parts start at rest. The impulse
            // is the same for each part, so a heavier one moves more slowly.
            const Vector3 got = part->velocity() * part->mass();
            EXPECT_NEAR(got.x, impulse.x, 1e-4);
            EXPECT_NEAR(got.y, impulse.y, 1e-4);
            EXPECT_NEAR(got.z, impulse.z, 1e-4);
        }
        qf::Destroy(still);
    }
}

TEST_F(SmashTest, ACollisionSmashFromATriggerStillMarksAKilledVictim) {
    smasher->smashType = Smasher::SmashType::Collision;
    victim->object().Get<Smash>()->smashDefence = 0;
    victim->blood._current = 10;
    Target().TrySmash(&striker->object(), nullptr);  // a trigger contact carries no collision
    EXPECT_TRUE(victim->Dead());
    EXPECT_TRUE(log.Has("SmashType.Collision需要collision参数"));
    EXPECT_FALSE(Target().ragDoll->_ragDollEnabled);
    // The mark goes with a kill made by a smash and does not need the ragdoll to have been
    // switched on.
    EXPECT_TRUE(victim->BeingSmash);
}
