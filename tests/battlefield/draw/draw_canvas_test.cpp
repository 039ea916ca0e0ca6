/*
 * Drives DrawCanvas mostly by direct calls, without the input controller. Stroke samples enter
 * through CheckAndGenerateOne, which either queues positions in soldierPoss for GenerateLineAll to
 * spawn at the stroke's end or, under NormalGenerate, places units at once. Spawning takes a unit
 * from "SoldierPool" and draws ink from the canvas's pool; a soldier then drops in for 0.6 s
 * before event_CreateUnit announces it, while a base skips both the ink and the wait. The fixture
 * records announcements and refusals, and counts pooled units apart from the field's own bases.
 */
#include "battlefield/draw/draw_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/battlefield_test_support.h"
#include "battlefield/draw/template_prototype.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/quillfray_events.h"
#include "engine/frame/time.h"
#include "engine/pool/pools.h"

namespace {

using bftest::UnitSpec;
using bftest::UnitTemplate;
using qf::Vector3;

// Counts the instances made of a template (the bounds probe included).
class MadeCounter : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "MadeCounter";
    static inline int made = 0;
    void OnCreate() override { ++made; }
};

// With the box centre lifted to y = 5, a box 12 high spans -1 to 11 and overlaps a unit standing
// from 0 to 12. The default box, 2 high, would span 4 to 6 and pass over a unit that ends at 2, so
// no overlap would be found.
std::shared_ptr<const qf::Template> CountedTemplate(const std::string& name) {
    // Tall enough that the single spawn's box, lifted 5 units, still meets a standing unit.
    auto plain = UnitTemplate(bftest::Spec(name).Box(qf::Vector3(1, 12, 1)));
    qf::Json doc = {{"type", "Template"}, {"root", plain->root()}};
    doc["root"]["components"].push_back({{"type", "MadeCounter"}});
    return std::dynamic_pointer_cast<const qf::Template>(qf::Resources::FromText(qf::DumpJson(doc), "Units/" + name));
}

// Does not loop: it emits for 0.2 s and its last particles live 0.2 s more, so the effect is over
// about 0.4 s after it starts and can go back to its pool.
std::shared_ptr<const qf::Template> FallEffect() {
    return std::dynamic_pointer_cast<const qf::Template>(qf::Resources::FromText(
        R"({"type": "Template", "root": {"name": "Fall", "components": [{"type": "ParticleEmitter",
            "fields": {"duration": 0.2, "loop": false, "startLifetime": 0.2, "rate": 50}}]}})",
        "Effects/Fall"));
}

// The handlers capture this, so the object must stay at the address where it was built.
struct Announcements {
    std::vector<std::pair<double, qf::Ref<Character>>> created;
    std::vector<qf::Ref<DrawCanvas>> lacked;
    Announcements() {
        EventManager::Instance().AddListener(
            QuillfrayEvents::event_CreateUnit,
            EventManager::OnEventHandler::FromClosure([this](const EventDesc<>&, const EventArgs& a) {
                created.emplace_back(qf::Time::time(), QuillfrayEvents::event_CreateUnit.GetArg1(a));
            }));
        EventManager::Instance().AddListener(
            QuillfrayEvents::event_CharacterLackInk,
            EventManager::OnEventHandler::FromClosure([this](const EventDesc<>&, const EventArgs& a) {
                lacked.push_back(QuillfrayEvents::event_CharacterLackInk.GetArg1(a));
            }));
    }
};

// Member order matters: the field comes first, the template next, and then the canvases that use
// it; player is bound to an object that canvases must already point to.
struct DrawCanvasTest : ::testing::Test {
    bftest::BattlefieldField field;
    std::shared_ptr<const qf::Template> infantry = UnitTemplate();
    bftest::Canvases canvases = bftest::MakeCanvases(infantry);
    DrawCanvas& player = *canvases.player;
    Announcements events;

    int bases = 0;  // the field's two home bases come from the same pool

    void SetUp() override {
        qf::Components::Register<MadeCounter>();
        // Taken before a test spawns anything, so that PoolTaken can subtract the bases.
        bases = Taken();
    }
    // Counts units that are out of the pool at this moment; one that has been returned no longer
    // counts, even though its object is kept for reuse.
    static int Taken() {
        int n = 0;
        for (Character* c : qf::FindAll<Character>())
            if (qf::Pools::Named("SoldierPool").IsTaken(c->object())) ++n;
        return n;
    }
    // Units the canvases took from "SoldierPool".
    int PoolTaken() const { return Taken() - bases; }
};

TEST_F(DrawCanvasTest, SamplerTable) {
    // Set by hand so that the numbers below don't depend on the size of the unit's model.
    player._space = 2;
    const Vector3 p0(2, 0, 3);
    // A start and a sample 2.5 spacings away: start, halfway, end; the extra 1 is dropped.
    player.CheckAndGenerateOne(p0, 0);
    // The distance 5 holds int(5 / 2) = 2 spacings, so the segment is split into two equal parts
    // of 2.5 and not into steps of exactly 2. The carried distance then restarts at 0.
    player.CheckAndGenerateOne(p0 + Vector3(5, 0, 0), 5);
    EXPECT_EQ(player.soldierPoss, (std::vector<Vector3>{p0, p0 + Vector3(2.5f, 0, 0), p0 + Vector3(5, 0, 0)}));
    EXPECT_EQ(player.dis, 0);

    // A first sample that carries 6: four units on that point.
    player.soldierPoss.clear();
    player.isFirst = true;
    // One unit for the stroke's start plus int(6 / 2) = 3 for the distance; with no earlier sample
    // to interpolate from, they share the point.
    player.CheckAndGenerateOne(p0, 6);
    EXPECT_EQ(player.soldierPoss, (std::vector<Vector3>(4, p0)));

    // Samples 0.8 apart: the next unit waits for the third sample and lands on its point.
    player.soldierPoss.clear();
    player.isFirst = true;
    player.CheckAndGenerateOne(p0, 0);
    for (int i = 1; i <= 3; ++i) {
        // The sums are 0.8, 1.6 and 2.4. Only the third reaches 2, and the unit lands on the
        // sample at 2.4, not at the exact spacing of 2.
        player.CheckAndGenerateOne(p0 + Vector3(0.8f * static_cast<float>(i), 0, 0), 0.8f);
        EXPECT_EQ(player.soldierPoss.size(), i < 3 ? 1u : 2u) << "sample " << i;
    }
    EXPECT_EQ(player.soldierPoss.back(), p0 + Vector3(2.4f, 0, 0));

    // What is left at a stroke's end counts in the next stroke.
    player.CheckAndGenerateOne(p0 + Vector3(4, 0, 0), 1.6f);
    EXPECT_FLOAT_EQ(player.dis, 1.6f);
    player.isFirst = true;
    player.soldierPoss.clear();
    // Starting a new stroke queues its first point but doesn't reset dis, so the next sample sees
    // 1.6 + 0.5 = 2.1.
    player.CheckAndGenerateOne(Vector3(0, 0, 0), 0);
    player.CheckAndGenerateOne(Vector3(0, 0, 0.5f), 0.5f);
    EXPECT_EQ(player.soldierPoss.size(), 2u) << "1.6 carried + 0.5 reaches the spacing";
}

TEST_F(DrawCanvasTest, SpacingFollowsTheSelectedCard) {
    struct Case {
        UnitSpec shape;
        float space;
    };
    // The spacing is the larger horizontal side of the model's solid box: 1.2 for 0.8 by 1.2, with
    // the height of 1.8 ignored. A model with triggers only gets 2.5.
    for (const Case& c :
         {Case{bftest::Spec("Triggers").Box(std::nullopt), 2.5f},
          Case{bftest::Spec("Wide").Box(Vector3(0.8f, 1.8f, 1.2f)), 1.2f}, Case{bftest::Spec("Square"), 1.0f}}) {
        SCOPED_TRACE(c.shape.name);
        EventDictionary::uiEvent_SelectUnit.Broadcast(UnitTemplate(c.shape));
        EXPECT_FLOAT_EQ(player._space, c.space);
        EXPECT_FLOAT_EQ(canvases.enemy->_space, c.space) << "both sides take the player's card";
    }
    EXPECT_EQ(PoolTaken(), 0) << "the size probe leaves nothing behind";
}

TEST_F(DrawCanvasTest, OnceGeneratePaysAtTheStrokeEndAndRefusesWhatItCannotPay) {
    player.inkPool->SetInkPoolMax(100);
    // While this flag is set, a unit needs its full price of 5. Three positions are queued and 12
    // ink pays for two, 12 to 7 to 2; the third is refused because 2 is less than 5.
    player.inkPool->canAutoFillInk = true;
    player.inkPool->capacity = 12;
    player._space = 2;
    player.CheckAndGenerateOne(Vector3(2, 0, 2), 0);
    player.CheckAndGenerateOne(Vector3(6, 0, 2), 4);
    ASSERT_EQ(player.soldierPoss.size(), 3u);
    EXPECT_EQ(player.inkPool->capacity, 12) << "nothing is paid while the stroke is drawn";
    EXPECT_EQ(PoolTaken(), 0);
    player.isFirst = true;
    player.GenerateLineAll();
    EXPECT_EQ(PoolTaken(), 2);
    EXPECT_EQ(player.inkPool->capacity, 2);
    ASSERT_EQ(events.lacked.size(), 1u);
    EXPECT_EQ(events.lacked[0].tryGet(), &player);
    EXPECT_TRUE(player.soldierPoss.empty());
    // The queue is emptied after the spawn, but point still holds all three positions, the refused
    // one included.
    EXPECT_EQ(player.point.size(), 3u);
}

TEST_F(DrawCanvasTest, NormalGeneratePaysAtEachPlacement) {
    player.generateModel = DrawCanvas::GenerateModel::NormalGenerate;
    // canAutoFillInk is not switched on here, so a pool that is still above zero buys a unit even
    // below its price: 7 to 2, then 2 to -3. The third placement finds a negative pool and is
    // refused.
    player.inkPool->capacity = 7;
    player._space = 2;
    player.CheckAndGenerateOne(Vector3(2, 0, 2), 0);
    EXPECT_EQ(PoolTaken(), 1);
    EXPECT_EQ(player.inkPool->capacity, 2) << "spent pool: whatever is left buys one";
    player.CheckAndGenerateOne(Vector3(4, 0, 2), 2);
    EXPECT_EQ(PoolTaken(), 2);
    EXPECT_EQ(player.inkPool->capacity, -3);
    player.CheckAndGenerateOne(Vector3(6, 0, 2), 2);
    EXPECT_EQ(PoolTaken(), 2);
    EXPECT_EQ(events.lacked.size(), 1u);
    EXPECT_TRUE(player.soldierPoss.empty());
}

// Checks the path of a unit tagged "Base" with no InkConsumer: an empty pool doesn't stop it, its
// model has full scale at once, and the announcement comes inside Generate.
TEST_F(DrawCanvasTest, BaseIsAnnouncedAtOnceWithoutInkOrDropIn) {
    auto base = UnitTemplate(bftest::Spec("HomeBase").Free().Tag("Base"));
    player.prefab = base;
    player.inkPool->capacity = 0;
    Character* unit = player.Generate(Vector3(3, 0, 3));
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(events.created.size(), 1u);
    EXPECT_EQ(events.created[0].second.tryGet(), unit);
    EXPECT_EQ(unit->Model()->localScale(), Vector3::one());
    EXPECT_EQ(unit->Model()->tag(), "Player");
    EXPECT_EQ(player.dropInCount(), 0);
}

TEST_F(DrawCanvasTest, SoldierDropsInAndIsAnnouncedAfterItLands) {
    player.effect_Fall = FallEffect();
    player.inkPool->capacity = 100;
    qf::RunFrames(1);
    double start = qf::Time::time();
    Character* unit = player.DirectGenerateByPos(Vector3(3, 0, 3));
    ASSERT_NE(unit, nullptr);
    qf::Object* model = unit->Model();
    // Read after the spawn, which has already lifted the model by 1, so the resting height is 1
    // below.
    float restingY = model->localPosition().y - 1;
    EXPECT_EQ(model->localScale(), Vector3::zero());
    EXPECT_EQ(unit->group, 0);
    EXPECT_EQ(model->tag(), "Player");
    EXPECT_EQ(player.inkPool->capacity, 95);
    qf::Pool& combat = qf::Pools::Named("Combat");
    auto fall = player.effect_Fall;
    // The checks fall at 0.26, 0.32, 0.44 and 0.62 s after the spawn: before the landing, just
    // after it at 0.3, near the end of the squash, and just past the announcement at 0.6.
    qf::RunSeconds(0.26);
    EXPECT_EQ(combat.count(*fall), 0) << "no landing effect before 0.3 s";
    qf::RunSeconds(0.06);
    EXPECT_EQ(combat.count(*fall), 1);
    EXPECT_EQ(combat.freeCount(*fall), 0);
    EXPECT_TRUE(events.created.empty());
    EXPECT_NEAR(model->localPosition().y, restingY, 1e-4) << "down by 1 in 0.3 s";
    qf::RunSeconds(0.12);  // near the end of the squash
    EXPECT_NEAR(model->localScale().x, 1.2f, 0.01f);
    EXPECT_NEAR(model->localScale().y, 0.5f, 0.01f);
    EXPECT_TRUE(events.created.empty());
    qf::RunSeconds(0.18);
    ASSERT_EQ(events.created.size(), 1u);
    EXPECT_NEAR(events.created[0].first - start, 0.6, 0.021);
    EXPECT_EQ(events.created[0].second.tryGet(), unit);
    EXPECT_EQ(model->localScale(), Vector3::one());
    EXPECT_FLOAT_EQ(model->localPosition().y, restingY);
    qf::RunSeconds(0.5);
    EXPECT_EQ(combat.freeCount(*fall), 1) << "the landing effect went back to its pool";
}

// Covers both ways to leave a drop-in early, a return to the pool at 0.3 s and a death 0.1 s into
// the second one. Each must cancel the pending announcement and leave no entry behind, even though
// both drop-ins belong to the same pooled object.
TEST_F(DrawCanvasTest, UnitGoneDuringItsDropInIsNeverAnnounced) {
    player.inkPool->capacity = 100;
    Character* first = player.DirectGenerateByPos(Vector3(3, 0, 3));
    qf::RunSeconds(0.3);
    qf::Pools::Named("SoldierPool").Return(first->object());
    Character* dead = player.DirectGenerateByPos(Vector3(6, 0, 3));
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead, first) << "the pool hands out the same unit again";
    qf::RunSeconds(0.1);
    dead->TakeDamage(dead->Blood());
    qf::RunSeconds(1);
    EXPECT_TRUE(events.created.empty());
    EXPECT_EQ(player.dropInCount(), 0);
}

TEST_F(DrawCanvasTest, ReusedUnitStartsAFreshDropIn) {
    player.inkPool->capacity = 100;
    Character* unit = player.DirectGenerateByPos(Vector3(3, 0, 3));
    qf::RunSeconds(0.3);
    qf::Pools::Named("SoldierPool").Return(unit->object());
    qf::RunSeconds(0.1);
    // The second life starts 0.4 s after the first. A leftover timer from the first would announce
    // the unit 0.2 s from here, so the 0.6 s expected below shows that the drop-in began anew.
    double again = qf::Time::time();
    ASSERT_EQ(player.DirectGenerateByPos(Vector3(6, 0, 3)), unit);
    qf::RunSeconds(1);
    ASSERT_EQ(events.created.size(), 1u) << "only the second life is announced";
    EXPECT_NEAR(events.created[0].first - again, 0.6, 0.021);
}

TEST_F(DrawCanvasTest, SingleSpawnRefusesAnOccupiedSpotAndProbesOncePerTemplate) {
    player.prefab = CountedTemplate("Counted");
    player.inkPool->capacity = 100;
    // The counter is static and keeps its value between tests, so it is cleared before the first
    // spawn.
    MadeCounter::made = 0;
    Character* first = player.Generate(Vector3(3, 0, 3));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MadeCounter::made, 2) << "the probe and the unit";
    qf::RunFrames(2);
    EXPECT_EQ(player.Generate(Vector3(3, 0, 3)), nullptr) << "the first unit stands there";
    EXPECT_TRUE(player.overlapping());
    EXPECT_NE(player.Generate(Vector3(8, 0, 3)), nullptr);
    EXPECT_EQ(MadeCounter::made, 3) << "no second probe for the same template";
    EXPECT_FLOAT_EQ(player.lastBounds().center.y, 5) << "the box is lifted by 5 x _high";
    player.prefab = nullptr;
    EXPECT_EQ(player.Generate(Vector3(12, 0, 3)), nullptr);
}

// The enemy's pool is empty and the unit still appears, so this path takes no ink. The wait of 1 s
// is longer than a drop-in's 0.6 s, so a delayed announcement would have shown up.
TEST_F(DrawCanvasTest, StandbySpawnSetsSideWithoutInkOrAnnouncement) {
    canvases.enemy->inkPool->capacity = 0;
    Character* hero = canvases.enemy->GenerateStandbyCharacterByPos(Vector3(3, 0, 25));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->group, 1);
    EXPECT_EQ(hero->Model()->tag(), "Enemy");
    qf::RunSeconds(1);
    EXPECT_TRUE(events.created.empty());
}

TEST_F(DrawCanvasTest, GroupIndexesCanvasesBySideAndRunningListsThem) {
    DrawCanvasGroup& group = *canvases.group;
    EXPECT_EQ(group.Count(), 2);
    EXPECT_EQ(group[0], &player);
    EXPECT_EQ(group[1], canvases.enemy);
    EXPECT_THROW((void)group[2], qf::ArgumentError);
    auto other = UnitTemplate(bftest::Spec("Other"));
    group.SetPrefab(other);
    EXPECT_EQ(player.prefab, other);
    EXPECT_EQ(canvases.enemy->prefab, other);
    const auto& running = DrawCanvas::RunningCanvases();
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0].tryGet(), &player);
    // The list is fetched again after the destruction, which must remove the canvas from it.
    // canvases.enemy dangles from here on.
    qf::DestroyNow(canvases.enemy->object());
    EXPECT_EQ(DrawCanvas::RunningCanvases().size(), 1u);
}

}  // namespace

namespace {

TEST_F(DrawCanvasTest, SelfPlacingCanvasPlacesWhileHeldAndColoursItsIndicator) {
    bftest::Area(0, Vector3(0, 0, 0), Vector3(16, 0, 10));
    qf::Camera& camera = bftest::TopCamera();
    qf::Object& indicator = qf::Object::Create("Indicator");
    indicator.AddComponent<qf::MeshDrawer>();
    indicator.SetActive(false);
    player.autoGenerate = true;
    player.indicator = qf::Ref<qf::Object>(indicator);
    // The tall template is needed because the held pointer tries the same spot again: a box of the
    // default height would miss the standing unit, and more units would be placed. With 100 ink,
    // only the overlap can stop the second one.
    player.prefab = CountedTemplate("Placed");
    player.inkPool->capacity = 100;
    qf::RunFrames(1);
    const qf::Vector2 at = bftest::ScreenOf(camera, Vector3(4, 0, 4));
    qf::Input::ScriptIn(1, {qf::InputEvent::Kind::PointerDown, qf::Key::None, at});
    qf::RunFrames(1);
    EXPECT_EQ(PoolTaken(), 1) << "placed at the press";
    EXPECT_TRUE(indicator.activeOwn());
    // Reads the material at each call, since the colour changes while the pointer is held.
    auto colour = [&] { return indicator.Get<qf::MeshDrawer>()->OwnMaterial(0).GetColor("_BaseColor"); };
    EXPECT_EQ(colour(), qf::Color(0, 1, 0, 0.7f)) << "the spot was free";
    EXPECT_EQ(indicator.localScale(), player.lastBounds().size());
    qf::RunFrames(2);  // still held on the same spot: now occupied
    EXPECT_EQ(PoolTaken(), 1);
    EXPECT_EQ(colour(), qf::Color(1, 0, 0, 0.7f));
    qf::Input::ScriptIn(1, {qf::InputEvent::Kind::PointerUp, qf::Key::None, at});
    qf::RunFrames(2);
    EXPECT_FALSE(indicator.activeOwn()) << "hidden once the pointer is up";
}

TEST_F(DrawCanvasTest, QueuedRowThePoolCanPay) {
    // Distances along this row add up to 0, 1, 3 and 6. With 12 ink, int(12 / 5) = 2 units can be
    // paid, and the row ends at the second point, length 1; with 4 ink there is no unit and no
    // length.
    player.soldierPoss = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, 0, 0), Vector3(6, 0, 0)};
    struct Case {
        float ink;
        int units;
        float length;
    };
    for (const Case& c : {Case{21, 4, 6}, Case{20, 4, 6}, Case{12, 2, 1}, Case{4, 0, 0}}) {
        SCOPED_TRACE(c.ink);
        player.inkPool->capacity = c.ink;
        // Emptied so that a case doesn't read the sums built for the one before.
        player._accumuSpace.clear();
        EXPECT_EQ(player.CanProduceNum(), c.units);
        EXPECT_EQ(player.ProduceSpace(), c.length);
    }
    // The pool holds 4 from the last case, and the fill leaves 33, not 37: the value is set, not
    // added.
    player.inkPool->fillinkNum = 33;
    player.ExcuteFillInk();
    EXPECT_EQ(player.GetInkPoolValue(), 33);
}

}  // namespace
