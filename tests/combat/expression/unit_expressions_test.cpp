// Unit expressions: throttled bursts, popped items, decals, camp shakes, shrinking, trails and the explosion body.
#include "combat/expression/unit_expressions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "combat/ragdoll/rag_doll.h"
#include "combat/unit/character.h"
#include "combat/unit/register.h"
#include "combat/vfx/visual_effects.h"
#include "core/framework/singleton_registry.h"
#include "core/media/effect_manager.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/wall_clock.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "engine/pool/pools.h"
#include "engine/render/particles.h"
#include "engine/world_modules.h"
#include "combat/vfx/side_config_fake.h"

namespace {

// Runs unit expressions one at a time against bare units and checks what they leave behind. Templ
// builds templates in memory, splicing the component text straight into the JSON list, and the
// fixture supplies a world, side colours, a log capture and a hand-driven wall clock. A test sets
// the public fields of an expression, calls Expression with a unit, then advances game time or the
// wall clock, which move separately. Results are read from the Combat pool's counts, from
// components found in the world, and from transforms and tweens.
std::shared_ptr<const qf::Template> Templ(const std::string& path, const std::string& components = "") {
    return std::dynamic_pointer_cast<const qf::Template>(qf::Resources::FromText(
        R"({"type": "Template", "root": {"name": "T", "components": [)" + components + "]}}", path));
}

class UnitExpressions : public ::testing::Test {
protected:
    // The order matters: the old resource root is saved before it is replaced, and the side config
    // is installed last because forgetting the singletons afterwards would drop it. The members
    // declared below, sides among them, are already built when this body runs, so sides.config can
    // be used here.
    UnitExpressions() : previousRoot_(qf::Resources::root()) {
        ForgetAllSingletons();
        qf::Resources::SetRoot(std::string(QF_TEST_FIXTURES) + "/combat_vfx");
        world_ = std::make_unique<qf::TestWorld>();
        qf::InstallWorldModules();
        RegisterCombatComponents();
        QuillfrayConfig::Init(sides.config);  // after the singletons were forgotten
    }
    // The world goes first, while the log capture, the side config and the fake clock are still in
    // place; members are destroyed only after this body ends. The saved root is put back last so
    // that later tests load from where they expect.
    ~UnitExpressions() override {
        world_.reset();
        ForgetAllSingletons();
        qf::Resources::SetRoot(previousRoot_);
    }
    std::string previousRoot_;
    std::unique_ptr<qf::TestWorld> world_;
    qf::ScopedLogCapture log;
    ScopedSideConfig sides;
    std::shared_ptr<qf::FakeWallClock> clock = std::make_shared<qf::FakeWallClock>();
    // Must stay declared after clock, because members are initialised in declaration order and
    // this one is built from it.
    qf::ScopedWallClock scopedClock{clock};

    void Frames(int n) { qf::RunFrames(n); }
    void Seconds(double s) { qf::RunSeconds(s); }

    // A unit root (switched off: the expressions only read its side, model and ragdoll) with an active model.
    Character& Unit(int side, qf::Vector3 at = {}) {
        qf::Object& root = qf::Object::Create(side == 0 ? "Player" : "Enemy");
        root.SetActive(false);
        auto& c = root.AddComponent<Character>();
        c.group = side;
        // The model is created without a parent, so switching off the unit's root does not switch
        // off the model.
        qf::Object& model = qf::Object::Create("Model");
        model.SetPosition(at);
        c.model = qf::Ref<qf::Object>(&model);
        return c;
    }
    // The expression on its own active object.
    template <class T>
    T& Expr(const char* name = "Expr") {
        return qf::Object::Create(name).AddComponent<T>();
    }
};

// ---------------------------------------------------------------- bursts

TEST_F(UnitExpressions, BurstsAreThrottledPerExpressionOnTheWallClock) {
    auto burst = Templ("Fx/Burst", R"({"type": "ParticleEmitter"})");
    Character& a = Unit(0);
    Character& b = Unit(0);
    auto& ea = Expr<PlayParticleExpression>();
    auto& eb = Expr<PlayParticleExpression>();
    ea.splitPrefabPlayer = eb.splitPrefabPlayer = burst;
    // Counts the template's instances in the pool that bursts are drawn from, so a refused burst
    // shows as an unchanged number.
    auto taken = [&] { return qf::Pools::Named("Combat").count(*burst); };

    ea.Expression(a);
    eb.Expression(b);
    EXPECT_EQ(taken(), 2) << "two units hit in one frame give one burst each";
    clock->Advance(0.3);
    ea.Expression(a);
    EXPECT_EQ(taken(), 2) << "0.3 s after the last burst";
    // The clock now stands 0.6 s after the first burst but only 0.3 s after the refused call. The
    // burst that follows shows that a refused call does not restart the wait.
    clock->Advance(0.3);
    ea.Expression(a);
    EXPECT_EQ(taken(), 3) << "0.6 s after it";
    // Frames leave the fake clock where it was, so no wall time has passed since the third burst
    // and the next call is refused too.
    Frames(5);
    EXPECT_EQ(taken(), 3) << "game time alone does not open the throttle";
    ea.Expression(a);
    EXPECT_EQ(taken(), 3);
}

TEST_F(UnitExpressions, BurstsUseTheSidesTemplateTintedWithItsColour) {
    auto player = Templ("Fx/PlayerBurst", R"({"type": "ParticleEmitter"})");
    auto enemy = Templ("Fx/EnemyBurst", R"({"type": "ParticleEmitter"})");
    for (int side : {0, 1}) {
        auto& e = Expr<PlayParticleExpression>();
        // Both templates are set on both expressions, so only the unit's side can decide which one
        // is used; the pool counts of one each confirm it.
        e.splitPrefabPlayer = player;
        e.splitPrefabEnemy = enemy;
        e.scale = {2, 2, 2};
        e.Expression(Unit(side));
    }
    auto emitters = qf::FindAll<qf::ParticleEmitter>();
    ASSERT_EQ(emitters.size(), 2u);
    for (auto* em : emitters) EXPECT_EQ(em->object().localScale(), qf::Vector3(2, 2, 2));
    EXPECT_EQ(qf::Pools::Named("Combat").count(*player), 1);
    EXPECT_EQ(qf::Pools::Named("Combat").count(*enemy), 1);
    // Indexing by side relies on the emitters being found in the order they were made, side 0
    // first.
    EXPECT_EQ(emitters[0]->startColor, sides.config->colors[0]);
    EXPECT_EQ(emitters[1]->startColor, sides.config->colors[1]);
}

// ---------------------------------------------------------------- items

TEST_F(UnitExpressions, ASingleItemPopsInFortyOfAHundredDraws) {
    qf::ScopedRandomSeed seed(11);
    auto coin = Templ("Items/Coin");
    auto& e = Expr<ItemPopExpression>();
    e.itemPre = coin;
    e.num = 1;
    Character& unit = Unit(1);
    // The same draws the expression makes: one 0..99 integer per call, then the item's own draws when it pops.
    int expected = 0;
    {
        // The replay starts from the same seed as the outer scope and draws the same sequence
        // ahead of time. The final comparison holds only if leaving this block gives the outer
        // sequence back from its start.
        qf::ScopedRandomSeed replay(11);
        for (int i = 0; i < 100; ++i) {
            // Draws 0 to 59 pop nothing and 60 to 99 pop an item, which is 40 of 100.
            if (qf::Random::Range(0, 100) < 60) continue;
            ++expected;
            // These three results are thrown away on purpose. Only their consumption counts: leave
            // one out, or change the order, and each later roll reads a different part of the
            // sequence.
            qf::Random::InsideUnitCircle();
            qf::Random::Range(0.0f, 0.0f);
            qf::Random::Range(0.18f, 0.22f);
        }
    }
    for (int i = 0; i < 100; ++i) e.Expression(unit);
    EXPECT_EQ(static_cast<int>(e.Coins().size()), expected);
    // The wide limits around the mean of 40 keep the comparison from passing on a degenerate
    // result such as no pops on either side.
    EXPECT_GT(expected, 25);
    EXPECT_LT(expected, 55);
}

TEST_F(UnitExpressions, ItemsLandInTheRingAtTheGivenHeightThenSlideOutward) {
    qf::ScopedRandomSeed seed(3);
    auto& e = Expr<ItemPopExpression>();
    e.itemPre = Templ("Items/Coin");
    e.num = 3;
    // The offset is purely vertical, so the ring can still be measured around the x and z of the
    // origin.
    e.offset = {0, 1, 0};
    e.height = 0.25f;
    e.minRange = 1;
    e.maxRange = 2;
    e.power = 2;
    e.inertia = 0.6f;
    const qf::Vector3 origin(4, 0, -2);
    e.Expression(Unit(0, origin));
    ASSERT_EQ(e.Coins().size(), 3u);
    // The jump lasts at most power x 0.22 s, the slide inertia / 3 s.
    Seconds(2 * 0.22 + 0.04);
    // Sampled while the coins are still sliding. Jumps last 2 x 0.18 = 0.36 s to 2 x 0.22 = 0.44 s
    // and the slide 0.2 s, so at 0.48 s a coin is between 0.04 and 0.12 s into its slide. Sampled
    // after the slide, the movement would be zero and the direction check below would pass without
    // testing anything.
    std::vector<qf::Vector3> landed;
    for (auto* c : e.Coins()) landed.push_back(c->position());
    Seconds(0.6 / 3 + 0.1);
    auto coins = e.Coins();
    for (size_t i = 0; i < coins.size(); ++i) {
        const qf::Vector3 p = coins[i]->position();
        EXPECT_NEAR(p.y, 0.25f, 1e-4f);
        const float r = std::hypot(p.x - origin.x, p.z - origin.z);
        // Landing radii run from 1 to 3 and the slide adds its full inertia of 0.6, so the coins
        // rest between 1.6 and 3.6 from the origin.
        EXPECT_GE(r, 1.0f + 0.6f - 1e-3f) << i;
        EXPECT_LE(r, 3.0f + 0.6f + 1e-3f) << i;
        // The slide keeps the landing's direction from the origin.
        const qf::Vector2 out(p.x - landed[i].x, p.z - landed[i].z);
        const qf::Vector2 radial(p.x - origin.x, p.z - origin.z);
        // This is the 2D cross product of the movement and the line from the origin; zero means
        // that they are parallel.
        EXPECT_NEAR(out.x * radial.y - out.y * radial.x, 0.0f, 1e-3f) << i;
    }
}

TEST_F(UnitExpressions, ZeroRangeLandsOnTheOriginAndZeroItemsPopNothing) {
    qf::ScopedRandomSeed seed(5);
    auto& e = Expr<ItemPopExpression>();
    e.itemPre = Templ("Items/Coin");
    e.num = 2;
    // The minimum is above the maximum on purpose: a maximum of zero wins, and neither the minimum
    // of 1.5 nor the inertia of 0.9 moves the items off the origin.
    e.minRange = 1.5f;
    e.maxRange = 0;
    e.power = 1;
    e.inertia = 0.9f;
    e.height = 0;
    e.Expression(Unit(0, {2, 0, 3}));
    // Longer than the whole motion could take: 1 x 0.22 s of jump plus 0.9 / 3 = 0.3 s of slide.
    Seconds(1.5);
    for (auto* c : e.Coins()) {
        EXPECT_NEAR(c->position().x, 2.0f, 1e-4f);
        EXPECT_NEAR(c->position().z, 3.0f, 1e-4f);
    }
    auto& none = Expr<ItemPopExpression>();
    none.itemPre = e.itemPre;
    none.num = 0;
    none.Expression(Unit(0));
    EXPECT_TRUE(none.Coins().empty());

    // The pointer is kept because the coin leaves the list when it is destroyed. It can still be
    // read afterwards, since the object goes back to the pool switched off and is not deleted.
    qf::Object* first = e.Coins()[0];
    e.DestroyCoin(*first);
    EXPECT_EQ(e.Coins().size(), 1u);
    EXPECT_FALSE(first->activeOwn()) << "back in the pool";
    EXPECT_EQ(qf::Pools::Named("Combat").freeCount(*e.itemPre), 1);
}

// ---------------------------------------------------------------- decals, shakes

TEST_F(UnitExpressions, BloodLeavesASideColouredDecalAtTheModel) {
    auto& e = Expr<LeaveBloodExpression>();
    e.prefab = Templ("Fx/Blood", R"({"type": "BloodSplit"})");
    e.bloodSize = 2;
    e.Expression(Unit(1, {3, 0, 1}));
    auto decals = qf::FindAll<BloodSplit>();
    ASSERT_EQ(decals.size(), 1u);
    EXPECT_EQ(decals[0]->object().position(), qf::Vector3(3, 0, 1));
    EXPECT_EQ(decals[0]->color, sides.config->colors[1]);
    EXPECT_FLOAT_EQ(decals[0]->size, 2.0f);
    // With no prefab set the expression does nothing: the decal count stays at one and no error is
    // logged.
    auto& missing = Expr<LeaveBloodExpression>();
    missing.Expression(Unit(0));
    EXPECT_EQ(qf::FindAll<BloodSplit>().size(), 1u);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u);
}

TEST_F(UnitExpressions, CampShakesOnceForHitsWithinAShake) {
    auto& e = Expr<CampTakeDamageEffectExpression>("Camp");
    Character& unit = Unit(0);
    e.Expression(unit);
    Frames(1);
    e.Expression(unit);
    Frames(1);
    e.Expression(unit);
    // Three hits within two frames leave one tween running, because canPlayEffect stays false
    // until the shake is over. Stacked shakes could start from an already moved scale and fail to
    // end at one.
    EXPECT_EQ(qf::Tweens::activeCount(), 1);
    EXPECT_FALSE(e.canPlayEffect);
    Seconds(0.15);
    EXPECT_TRUE(e.canPlayEffect);
    EXPECT_EQ(e.object().localScale(), qf::Vector3::one()) << "a shake ends where it began";
    e.Expression(unit);
    EXPECT_EQ(qf::Tweens::activeCount(), 1) << "the next hit after the shake shakes again";
}

// ---------------------------------------------------------------- shrinking, trails, death actions

TEST_F(UnitExpressions, BodyShrinkMovesTheRootToTheBodyAndShrinksIt) {
    Character& unit = Unit(0);
    qf::Object& model = *unit.Model();
    model.SetPosition({1, 0, 1});
    qf::Object& rootObj = qf::Object::Create("Root", model);
    qf::Object& body = qf::Object::Create("Hips", rootObj);
    // In world space the body lies at the model's (1, 0, 1) plus (2, 0.5, 1), which is (3, 0.5,
    // 2), as the root between them has no offset of its own.
    body.SetLocalPosition({2, 0.5f, 1});
    auto& rag = qf::Object::Create("Ragdoll", model).AddComponent<RagDoll>();
    rag.root = qf::Ref<qf::Object>(&rootObj);
    rag.bodyRoot = qf::Ref<qf::Object>(&body);
    // The expression gets from the unit to the ragdoll through this bridge, which has to be wired
    // by hand on a bare unit.
    auto& bridge = model.AddComponent<CharacterModelBridge>();
    bridge.ragDoll = qf::Ref<RagDoll>(&rag);
    unit.characterModelBridge = qf::Ref<CharacterModelBridge>(&bridge);

    Expr<BodyShrinkExpressions>().Expression(unit);
    EXPECT_EQ(rootObj.position(), qf::Vector3(3, 0.5f, 2)) << "the root moved to where the body lay";
    // Root and body now share one point, so scaling the root shrinks the body where it lies
    // instead of drawing it towards the root's old place.
    EXPECT_EQ(body.localPosition(), qf::Vector3::zero());
    EXPECT_EQ(body.position(), qf::Vector3(3, 0.5f, 2));
    Seconds(0.16);
    EXPECT_GT(rootObj.localScale().x, 0.0f);
    EXPECT_LT(rootObj.localScale().x, 1.0f);
    Seconds(0.2);
    EXPECT_EQ(rootObj.localScale(), qf::Vector3::zero());
}

TEST_F(UnitExpressions, ComponentShrinkTrailsAndDeathActionsRunInListOrder) {
    Character& unit = Unit(0);
    auto& shrink = Expr<ComponentShrinkExpressions>();
    qf::Object& sword = qf::Object::Create("Sword");
    qf::Object& shield = qf::Object::Create("Shield");
    // The empty reference sits between two real ones to show that it is skipped and does not end
    // the list: the shield behind it must shrink too.
    shrink.components = {qf::Ref<qf::Object>(&sword), {}, qf::Ref<qf::Object>(&shield)};
    shrink.Expression(unit);
    Seconds(0.34);
    EXPECT_EQ(sword.localScale(), qf::Vector3::zero());
    EXPECT_EQ(shield.localScale(), qf::Vector3::zero());

    auto& trail = Expr<KnifeTrailExpressions>();
    auto& e1 = qf::Object::Create("Trail1").AddComponent<qf::ParticleEmitter>();
    auto& e2 = qf::Object::Create("Trail2").AddComponent<qf::ParticleEmitter>();
    trail.m_parSystem = {qf::Ref<qf::ParticleEmitter>(&e1), qf::Ref<qf::ParticleEmitter>(&e2)};
    trail.Expression(unit);
    EXPECT_TRUE(e1.isPlaying());
    EXPECT_TRUE(e2.isPlaying());

    auto& death = Expr<DeathExpression>();
    std::vector<int> order;
    // Running without any actions is allowed and has no effect.
    death.Expression(unit);
    EXPECT_TRUE(order.empty());
    // The actions capture the local list by reference, so they may run only while this test body
    // is active.
    death.AddAction([&] { order.push_back(1); });
    death.AddAction([&] { order.push_back(2); });
    death.Expression(unit);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(UnitExpressions, ExplodeShowsTheEffectAtItsPlaceAndHidesTheModel) {
    EffectManager::Instance();
    Frames(1);
    Character& unit = Unit(1, {0, 0, 5});
    auto& e = Expr<ExplodeExpression>();
    // The expression's object and the unit's model stand at different points, so the position
    // check tells which of them places the effect.
    e.object().SetPosition({1, 2, 3});
    e.Expression(unit);
    qf::Object* fx = qf::Object::FindNamed("paodan_effect(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->position(), qf::Vector3(1, 2, 3));
    EXPECT_FALSE(unit.Model()->activeOwn());
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u);
}

}  // namespace
