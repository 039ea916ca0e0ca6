// The battle unit: damage and death, its clamped quantities, the tree's cadence, state switching and a full pool
// round trip through the dead state.
#include <gtest/gtest.h>

#include <string>

#include "combat/expression/expression.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/state/state_behaviour.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "engine/ai/blackboard.h"
#include "engine/ai/tree_owner.h"
#include "engine/base/json.h"
#include "engine/frame/testing.h"
#include "engine/physics/collider.h"
#include "engine/pool/pools.h"
#include "support/combat_field.h"

namespace {

// Counts one event for as long as it lives. The closure holds this object's address, so a Counter
// has to stay where it was built. The handler is kept as a member so that the destructor can
// remove the very one that was added.
struct Counter {
    int count = 0;
    EventManager::OnEventHandler handler =
        EventManager::OnEventHandler::FromClosure([this](const EventDesc<>&, const EventArgs&) { ++count; });
    const EventDesc<>& desc;
    explicit Counter(const EventDesc<>& d) : desc(d) { EventManager::Instance().AddListener(desc, handler); }
    ~Counter() { EventManager::Instance().RemoveListener(desc, handler); }
};

// Counts how often it runs.
class CountingExpression : public IExpression {
public:
    int runs = 0;
    void Expression(Character&) override { ++runs; }
};

// A death effect that lasts a number of frames.
class SlowExpression : public IExpression {
public:
    // Has to stay below the number of frames the pool test runs, or the unit would not be back in
    // the pool when that test looks.
    int frames = 3;
    bool running = false;
    void Expression(Character&) override {}
    // The effect is a routine spread over frames, so the plain Expression above is empty. The
    // running flag shows from outside whether the routine has started and whether it has finished.
    qf::Routine Perform(Character&) override {
        running = true;
        for (int i = 0; i < frames; ++i) co_await qf::NextFrame();
        running = false;
    }
};

// Reads the "state" text on the blackboard, which is a separate thing from the StateBehaviour that
// CurrentState() returns. The unit must carry a Blackboard, as there is no null check.
std::string State(Character& c) { return c.object().Get<qf::Blackboard>()->Get<std::string>("state"); }

class CharacterTest : public ::testing::Test {
protected:
    CombatField field;
    Character* Soldier(int side = 0, qf::Vector3 at = {0, 0, 0}) {
        return CombatField::Spawn("Units/MeleeSoldier", side, at);
    }
};

// The hit itself only empties the blood and sets _deadPending. The next frame raises the death
// event, clears the flag and turns the colliders off. Dead() is already true in between, which is
// why the third hit is ignored.
TEST_F(CharacterTest, HitsAndDeathRaiseTheirEventsOnceAndDeathComesNextFrame) {
    Character& unit = *Soldier();
    auto& expression = unit.object().AddComponent<CountingExpression>();
    unit.characterExpression->takeDamageExpressions.emplace_back(&expression);
    unit.blood.SetMax(100, true);
    Counter damage(QuillfrayEvents::event_PersonTakeDamage), death(QuillfrayEvents::event_PersonDeath);

    unit.TakeDamage(30);
    EXPECT_EQ(unit.Blood(), 70);
    EXPECT_EQ(damage.count, 1);
    EXPECT_EQ(expression.runs, 1);

    // 500 against the 70 left stops at 0 and does not go negative.
    unit.TakeDamage(500);
    EXPECT_EQ(unit.Blood(), 0);
    EXPECT_TRUE(unit._deadPending);
    EXPECT_TRUE(unit.Dead());
    EXPECT_EQ(damage.count, 2);
    EXPECT_EQ(death.count, 0) << "death is processed on the next frame";

    unit.TakeDamage(10);  // a hit on a dead unit changes nothing
    EXPECT_EQ(unit.Blood(), 0);
    EXPECT_EQ(damage.count, 2);

    qf::RunFrames(1);
    EXPECT_EQ(death.count, 1);
    EXPECT_FALSE(unit._deadPending);
    for (auto* c : unit.object().GetAll<qf::Collider>()) EXPECT_FALSE(c->enabled());
    qf::RunFrames(3);
    EXPECT_EQ(death.count, 1) << "one death, one event";
}

// Damage is subtracted, so 70 - (-50) = 120. The result is not held to the maximum of 100.
TEST_F(CharacterTest, ANegativeHitHealsPastTheMaximum) {
    Character& unit = *Soldier();
    unit.blood.SetMax(100, false);
    unit.blood._current = 70;
    unit.TakeDamage(-50);
    EXPECT_EQ(unit.Blood(), 120);
}

TEST_F(CharacterTest, AMeleeHitRunsEachTakeDamageExpressionOnce) {
    Character& attacker = *Soldier(0, {0, 0, 0});
    Character& victim = *Soldier(1, {0, 0, 1});
    auto& a = victim.object().AddComponent<CountingExpression>();
    auto& b = victim.object().AddComponent<CountingExpression>();
    // The template's own list is replaced, so just these two counters run.
    victim.characterExpression->takeDamageExpressions = {qf::Ref<IExpression>(&a), qf::Ref<IExpression>(&b)};
    Counter damage(QuillfrayEvents::event_PersonTakeDamage);
    auto* melee = attacker.object().Get<MeleeAttack>();
    int64_t before = victim.Blood();
    // The target is the victim's model object, not its root. The hit still has to find the
    // Character that owns it.
    attacker.combatContext->target = qf::Ref<qf::Object>(victim.Model());
    // The clip event is raised by hand, so the hit lands without any frame being run.
    melee->OnAnimatorEvent("AttackOn");
    EXPECT_EQ(victim.Blood(), before - melee->damage);
    EXPECT_EQ(damage.count, 1);
    EXPECT_EQ(a.runs, 1);
    EXPECT_EQ(b.runs, 1);
}

TEST(Property, ConsumeTable) {
    struct Case {
        float current, value;
        bool remaining;
        bool answer;
        float after;
    } cases[] = {
        {1, 0.5f, false, true, 0.5f},  // within the budget
        {1, 3, false, false, 1},       // below the minimum, refused
        {1, 3, true, true, 0},         // below the minimum, what is left is taken
        {0, 1, false, false, 0},       // at the minimum either way
        {0, 1, true, false, 0},
        {-2, 1, true, false, -2},      // below the minimum already
    };
    for (const Case& c : cases) {
        Property<float> p;
        p.SetMax(5, false);
        // Written directly, so a row can start below the minimum, as the one at -2 does.
        p._current = c.current;
        EXPECT_EQ(p.Consume(c.value, c.remaining), c.answer) << c.current << " - " << c.value;
        EXPECT_EQ(p.current(), c.after) << c.current << " - " << c.value;
    }
    EXPECT_EQ(Property<int32_t>::Minus(7, 9), -2);
    EXPECT_EQ(Property<double>::Minus(1.5, 0.25), 1.25);
    // INT64_MIN + 1 - 5 lies below the lowest 64-bit value, so the result stops there. A plain
    // subtraction would overflow. The 7 - 9 line above shows that Minus has no floor at zero.
    EXPECT_EQ(Property<int64_t>::Minus(INT64_MIN + 1, 5), INT64_MIN) << "no wrap to full health";
}

TEST_F(CharacterTest, StaminaBelowAThousandthIsNotSpent) {
    Character& unit = *Soldier();
    // With the minimum at 0, a stamina of 0 would refuse any cost, and the refusal below would say
    // nothing about the small amount. At -1 there is room, so 0.0009 is refused for its size alone
    // and 0.5 goes through to -0.5.
    unit.stamina.min = -1;
    EXPECT_FALSE(unit.ConsumeStamina(0.0009f, true));
    EXPECT_EQ(unit.Stamina(), 0);
    EXPECT_TRUE(unit.ConsumeStamina(0.5f, true));
    EXPECT_FLOAT_EQ(unit.Stamina(), -0.5f);
}

// Counts tree ticks.
class CountTicks : public qf::TreeAction<> {
public:
    // Static because the tree is made from JSON and the test never holds the task itself. It has
    // to be set to zero before each measurement.
    static inline int ticks = 0;
    qf::TaskStatus Run() override {
        ++ticks;
        return qf::TaskStatus::Success;
    }
};

TEST_F(CharacterTest, TheTreeTicksEveryFiftiethOfASecondAtMostOncePerFrame) {
    // The JSON names the task by this text, so it is registered before the tree is parsed.
    qf::TreeTasks::Register<CountTicks>("CountTicks");
    auto tree = qf::BehaviourTree::Parse(qf::ParseJson(R"({"type":"BehaviourTree","root":
        {"node":"Action","task":"CountTicks"}})"), "AI/Count");
    Character& unit = *Soldier();
    auto* owner = unit.object().Get<qf::TreeOwner>();
    owner->Stop();
    owner->SetTree(tree);
    owner->Start();

    CountTicks::ticks = 0;
    unit._updateInterval = 0.05f;
    // A 0.2 s frame spans four intervals of 0.05 s and still ticks once, so missed ticks are not
    // made up within the frame.
    qf::RunFrames(1, 0.2);
    EXPECT_EQ(CountTicks::ticks, 1) << "a long frame ticks once";

    CountTicks::ticks = 0;
    // Put back so that the second measurement starts from a known value.
    unit._updateInterval = 0.05f;
    int most = 0;
    for (int i = 0; i < 100; ++i) {
        int before = CountTicks::ticks;
        qf::RunFrames(1, 0.02);
        most = std::max(most, CountTicks::ticks - before);
    }
    // 100 frames of 0.02 s are 2 s, and 2 / 0.05 = 40. This needs the time left over at a tick to
    // be carried on. Starting from zero after each tick would give one every three frames, about
    // 33.
    EXPECT_NEAR(CountTicks::ticks, 40, 1) << "2 s of 0.02 s frames";
    EXPECT_EQ(most, 1);
}

TEST_F(CharacterTest, SetStateEntersByExactTypeAndKeepsTheCurrentOne) {
    Character& unit = *Soldier();
    EXPECT_TRUE(unit.SetState<MarchState>());
    EXPECT_EQ(unit.CurrentState(), unit.object().Get<MarchState>());
    // The current one answers true without exit or entry: the march point stays what entry found.
    auto* march = unit.object().Get<MarchState>();
    march->_target = qf::Vector3(7, 7, 7);
    EXPECT_TRUE(unit.SetState<MarchState>());
    EXPECT_EQ(*march->_target, qf::Vector3(7, 7, 7));
    EXPECT_TRUE(march->enabled());
    class UnlistedState : public StateBehaviour {};
    EXPECT_FALSE(unit.SetState<UnlistedState>()) << "the template has no such state";
    // StateBehaviour is the base of every state here, so a lookup that accepted subclasses would
    // find one.
    EXPECT_FALSE(unit.SetState<StateBehaviour>()) << "no subclass match";
    EXPECT_TRUE(unit.SetState<IdleState>());
    EXPECT_FALSE(march->enabled());
}

// Takes a unit through death, the pool and a second spawn. Fields are spoiled on purpose along the
// way, so that each later check proves a reset and not just an untouched value.
TEST_F(CharacterTest, APooledUnitComesBackCleanWithAndWithoutADeathEffect) {
    for (bool withEffect : {true, false}) {
        SCOPED_TRACE(withEffect ? "with a death effect" : "without one");
        Character* unit = Soldier(0, {3, 0, 0});
        qf::Object& root = unit->object();
        qf::Object& model = *unit->Model();
        std::string name = root.name();
        qf::Vector3 bonePose = model.Find("Bone")->localPosition();
        auto* dead = root.Get<DeadState>();
        SlowExpression* slow = nullptr;
        if (withEffect) {
            slow = root.Get<SlowExpression>();
            if (!slow) slow = &root.AddComponent<SlowExpression>();
            dead->deadExpression = qf::Ref<IExpression>(slow);
        } else {
            // With no effect to wait for, the dead state returns the unit to the pool within the
            // SetState call. No frame runs before the checks that follow.
            dead->deadExpression = {};
        }
        // Set by hand so that the check after the second spawn has something to see cleared.
        unit->BeingSmash = true;
        unit->TakeDamage(unit->Blood());
        // Lets the pending death be processed before the dead state is entered.
        qf::RunFrames(1);
        ASSERT_TRUE(unit->SetState<DeadState>());
        if (withEffect) {
            EXPECT_TRUE(slow->running);
            EXPECT_EQ(root.name(), name + "(Dead)");
            EXPECT_EQ(model.layer(), 9);
            for (auto* c : model.GetAll<qf::Collider>()) EXPECT_FALSE(c->enabled());
            // The rag doll belongs to the model and the root has none, so both halves have to
            // hold.
            EXPECT_TRUE(root.Get<RagDoll>() == nullptr && model.Get<RagDoll>()->_ragDollEnabled);
            model.Find("Bone")->SetLocalPosition({0.5f, 0.2f, -0.7f});  // the body fell somewhere
            model.SetActive(false);  // as an explosion hides the body
            // Two frames more than the effect's three, so it has ended and the unit has been
            // released.
            qf::RunFrames(5);
        }
        EXPECT_FALSE(root.activeOwn()) << "back in the pool";
        EXPECT_EQ(root.name(), name);
        EXPECT_EQ(model.layer(), 8);
        EXPECT_TRUE(unit->characterModelBridge->shadow->activeOwn());
        EXPECT_FALSE(model.Get<RagDoll>()->_ragDollEnabled);
        for (auto* c : model.GetAll<qf::Collider>()) EXPECT_TRUE(c->enabled());

        Character* again = Soldier(0, {5, 0, 0});
        // The references to root and model taken earlier are still used below, which holds only
        // because this is the same object and not a new one.
        ASSERT_EQ(again, unit) << "the pool hands the same unit out again";
        EXPECT_GT(again->Blood(), 0);
        EXPECT_EQ(again->Blood(), again->MaxBlood());
        EXPECT_EQ(again->valueAdjuster->GetHp(), again->MaxBlood());
        EXPECT_EQ(again->Stamina(), 0);
        EXPECT_EQ(again->stamina.max, 0);
        EXPECT_EQ(State(*again), "Standby");
        EXPECT_FALSE(again->BeingSmash);
        EXPECT_TRUE(again->Model()->activeInTree());
        EXPECT_EQ(again->Model()->position(), root.position());
        for (auto* c : root.GetAll<qf::Collider>()) EXPECT_TRUE(c->enabled());
        // Nothing the unit aimed at or sensed in its last life may carry over.
        EXPECT_EQ(again->combatContext->target.tryGet(), nullptr);
        EXPECT_TRUE(again->combatContext->GetTargetsInSensor().empty());
        EXPECT_TRUE(again->combatContext->importantTargets.empty());
        qf::RunFrames(1);  // the animator, enabled again, writes the bones' pose back
        EXPECT_EQ(model.Find("Bone")->localPosition(), bonePose);
        qf::RunFrames(2);
    }
}

// Pitch 30 and roll 10 are taken out after one frame, and the heading of 45 stays.
TEST_F(CharacterTest, LivingUnitsAreSetUprightAfterEveryFrame) {
    Character& unit = *Soldier();
    unit.object().SetRotation(qf::Quaternion::Euler(30, 45, 10));
    qf::RunFrames(1);
    qf::Vector3 e = unit.object().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_NEAR(e.y, 45, 0.1) << "the heading is kept";
}

// The two answers differ on bases: GetAliveCharacters includes the base and gives 3, while the
// transform list leaves it out and gives 2.
TEST_F(CharacterTest, HolderCounterListsEveryChildOnceAndSkipsBasesAndTheDead) {
    qf::Object& holder = qf::Object::Create("Holder");
    auto& count = holder.AddComponent<CharacterCount>();
    Character* a = Soldier(0, {1, 0, 0});
    Character* b = Soldier(0, {2, 0, 0});
    a->object().SetParent(holder);
    b->object().SetParent(holder);
    field.playerBase->object().SetParent(holder);
    EXPECT_EQ(count.GetAliveCharacters(), 3);
    EXPECT_EQ(count.GetAliveCharactersTransform().size(), 2u);
    // Checked after both queries have run, so a query that collected the children again would show
    // more than 3.
    EXPECT_EQ(count.characters.size(), 3u);
    // No frame is run after this hit. The unit leaves both results as soon as its blood is gone.
    b->TakeDamage(b->Blood());
    EXPECT_EQ(count.GetAliveCharacters(), 2);
    EXPECT_EQ(count.GetAliveCharactersTransform().size(), 1u);
}

}  // namespace
