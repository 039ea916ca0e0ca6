// Contact and trigger reports: which pairs report, ends when a side leaves, order and delivery.
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/log.h"
#include "engine/physics/physics_fixture.h"

namespace qf::test {
namespace {

// Drives pairs of colliders through single physics steps and compares the lines that ContactLog
// records with what each side should hear. Make gives its objects a log, so both sides of a pair
// write to one list, and tests clear that list between phases to isolate the reports of the steps
// that follow. Small receiver components cover what the lines can't show: the handle inside an end
// report, a receiver that throws, a flag driven by stay and end, and physics changes made during a
// callback.
class Contacts : public PhysicsTest {
protected:
    // The list is static and outlives each test, so without this clear a test would also see the
    // reports of the one before it.
    Contacts() { ContactLog::Lines().clear(); }
    std::vector<std::string>& lines() { return ContactLog::Lines(); }
};

enum class Kind { Static, Kinematic, Dynamic };

// Static means no RigidBody at all. The other kinds get one without gravity, so that objects stay
// where the test puts them instead of falling out of an overlap.
Object& Make(const char* name, Vector3 pos, Kind kind, bool trigger) {
    Object& o = Object::Create(name);
    o.SetPosition(pos);
    if (kind != Kind::Static) {
        auto& b = o.AddComponent<RigidBody>();
        b.SetKinematic(kind == Kind::Kinematic);
        b.SetUseGravity(false);
    }
    auto& c = o.AddComponent<BoxCollider>();
    c.SetTrigger(trigger);
    o.AddComponent<ContactLog>();
    return o;
}

// A contact needs two solid colliders and at least one dynamic body. With a trigger in the pair,
// one body of either kind is enough: Static with Kinematic is silent while both are solid, but
// reports trigger-begin once A is a trigger. Two statics stay silent in each case.
TEST_F(Contacts, PairTableDecidesWhichOverlapsReport) {
    struct Row {
        Kind a, b;
        bool triggerA, triggerB;
        const char* expect;  // what A hears at the first step of overlap
    };
    const Row rows[] = {
        {Kind::Static, Kind::Static, false, false, ""},
        {Kind::Static, Kind::Kinematic, false, false, ""},
        {Kind::Static, Kind::Dynamic, false, false, "contact-begin A B"},
        {Kind::Kinematic, Kind::Kinematic, false, false, ""},
        {Kind::Kinematic, Kind::Dynamic, false, false, "contact-begin A B"},
        {Kind::Dynamic, Kind::Dynamic, false, false, "contact-begin A B"},
        {Kind::Static, Kind::Static, true, false, ""},
        {Kind::Static, Kind::Kinematic, true, false, "trigger-begin A B"},
        {Kind::Static, Kind::Dynamic, true, false, "trigger-begin A B"},
        {Kind::Kinematic, Kind::Kinematic, true, false, "trigger-begin A B"},
        {Kind::Kinematic, Kind::Dynamic, true, false, "trigger-begin A B"},
        {Kind::Dynamic, Kind::Dynamic, true, false, "trigger-begin A B"},
        {Kind::Static, Kind::Static, true, true, ""},
        {Kind::Static, Kind::Kinematic, true, true, "trigger-begin A B"},
        {Kind::Kinematic, Kind::Dynamic, true, true, "trigger-begin A B"},
        {Kind::Dynamic, Kind::Dynamic, true, true, "trigger-begin A B"},
    };
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(i++);
        // The rows share one test and reuse the names A and B, so both the world and the log must
        // start empty for each.
        ResetWorld();
        lines().clear();
        Make("A", {0, 0, 0}, r.a, r.triggerA);
        Make("B", {0, 0.5f, 0}, r.b, r.triggerB);
        Step();
        std::vector<std::string> a;
        // Both objects write to the list. The spaces around A pick out the lines A received:
        // "trigger-begin A B" matches, while "trigger-begin B A" has no space after its A.
        for (auto& l : lines())
            if (l.find(" A ") != std::string::npos) a.push_back(l);
        // An empty text stands for silence. Otherwise the whole list is compared, so a second
        // report in the same step fails too.
        if (*r.expect)
            EXPECT_EQ(a, std::vector<std::string>{r.expect});
        else
            EXPECT_TRUE(a.empty()) << a[0];
    }
}

TEST_F(Contacts, LeavingATriggerEndsOnceAtTheNextStep) {
    struct Row {
        const char* how;
        std::function<void(Object& gone, Object& zone)> leave;
        // Whether a Ref to the unit still resolves after the step; false just for the row that
        // destroys it.
        bool goneHandleAlive;
    };
    const Row rows[] = {
        {"move out", [](Object& g, Object&) { g.SetPosition({10, 0, 0}); }, true},
        {"collider disabled", [](Object& g, Object&) { g.Get<BoxCollider>()->SetEnabled(false); }, true},
        {"object deactivated", [](Object& g, Object&) { g.SetActive(false); }, true},
        {"object destroyed", [](Object& g, Object&) { Destroy(g); }, false},
        {"layer no longer collides",
         [](Object& g, Object&) {
             Physics::SetLayersCollide(0, 5, false);
             g.SetLayer(5);
         },
         true},
        {"trigger flag off", [](Object&, Object& z) { z.Get<BoxCollider>()->SetTrigger(false); }, true},
        {"ignored pair",
         [](Object& g, Object& z) { Physics::IgnorePair(*g.Get<BoxCollider>(), *z.Get<BoxCollider>()); }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.how);
        ResetWorld();
        lines().clear();
        Object& zone = Make("Zone", {0, 0, 0}, Kind::Static, true);
        Object& unit = Make("Unit", {0, 0, 0}, Kind::Kinematic, false);
        // Taken before the unit leaves, because the plain reference can't be used once the object
        // is destroyed, while the Ref can still be asked whether it is alive.
        Ref<Object> unitRef(unit);
        Step();
        // Both sides hear the begin, and the order counts: the zone was created first and its line
        // comes first.
        ASSERT_EQ(lines(), (std::vector<std::string>{"trigger-begin Zone Unit", "trigger-begin Unit Zone"}));
        lines().clear();
        r.leave(unit, zone);
        Step();
        std::vector<std::string> zoneLines;
        for (auto& l : lines())
            if (l.rfind("trigger-end Zone", 0) == 0 || l.rfind("trigger-begin Zone", 0) == 0 ||
                l.rfind("trigger-stay Zone", 0) == 0)
                zoneLines.push_back(l);
        // Begin and stay lines were collected as well, so a count of one also rules out a stay or
        // a new begin beside the end.
        ASSERT_EQ(zoneLines.size(), 1u) << (zoneLines.empty() ? "" : zoneLines[0]);
        EXPECT_EQ(zoneLines[0].rfind("trigger-end Zone", 0), 0u);
        EXPECT_EQ(unitRef.alive(), r.goneHandleAlive);
        lines().clear();
        Step(2);
        // Searching for the name anywhere in the line covers the unit's reports about the zone as
        // well as the zone's own.
        for (auto& l : lines()) EXPECT_EQ(l.find("Zone"), std::string::npos) << l;
        // Puts back the layer pair that one row switches off, so that the setting doesn't carry
        // over into later rows.
        Physics::SetLayersCollide(0, 5, true);
    }
}

// The end a survivor hears for a destroyed object carries a handle equal to the old one.
struct EndHandle : Component, ITriggerEnd {
    // Static storage lets the test read the last handle without keeping a pointer to the
    // component.
    static Ref<Object>& Seen() {
        static Ref<Object> r;
        return r;
    }
    void OnTriggerEnd(const TriggerContact& c) override { Seen() = c.otherObject; }
};

TEST_F(Contacts, DestroyedSideIsSilentAndTheSurvivorGetsItsDeadHandle) {
    Object& zone = Make("Zone", {0, 0, 0}, Kind::Static, true);
    zone.AddComponent<EndHandle>();
    Object& unit = Make("Unit", {0, 0, 0}, Kind::Kinematic, false);
    Ref<Object> unitRef(unit);
    Step();
    lines().clear();
    // Destroyed in the middle of a frame: the step of that frame does not reach it any more.
    Destroy(unit);
    Step();
    for (auto& l : lines()) EXPECT_EQ(l.find("trigger-stay Unit"), std::string::npos) << l;
    EXPECT_FALSE(unitRef.alive());
    // The handles must compare equal though the object is gone; that lets a receiver match an end
    // against a Ref it stored earlier.
    EXPECT_TRUE(EndHandle::Seen() == unitRef);
}

TEST_F(Contacts, EndsComeBeforeBeginsBeforeStaysAndPairsByIds) {
    Object& a = Make("A", {0, 0, 0}, Kind::Static, true);
    Object& b = Make("B", {0, 0, 0}, Kind::Kinematic, false);
    Object& c = Make("C", {5, 0, 0}, Kind::Kinematic, false);
    Object& d = Make("D", {20, 0, 0}, Kind::Kinematic, false);
    Step();
    lines().clear();
    // B leaves A while C and D enter it; B stays out.
    b.SetPosition({-5, 0, 0});
    // D is moved before C, yet the begin for C must come first: the order follows the ids, not the
    // order of the calls.
    d.SetPosition({0, 0, 0});
    c.SetPosition({0, 0, 0});
    (void)a;
    Step();
    std::vector<std::string> forA;
    for (auto& l : lines())
        if (l.find(" A ") != std::string::npos) forA.push_back(l);
    EXPECT_EQ(forA, (std::vector<std::string>{"trigger-end A B", "trigger-begin A C", "trigger-begin A D"}));
    lines().clear();
    Step();
    // C and D also overlap each other at the origin, but two solid kinematic bodies don't report,
    // so just the pairs with A appear.
    EXPECT_EQ(lines(), (std::vector<std::string>{"trigger-stay A C", "trigger-stay C A", "trigger-stay A D",
                                                 "trigger-stay D A"}));
}

// Reports reach disabled receivers and receivers on the body's object; a throwing receiver does not stop the next.
struct Thrower : Component, ITriggerBegin {
    void OnTriggerBegin(const TriggerContact&) override { throw std::runtime_error("boom"); }
};

TEST_F(Contacts, DeliveryReachesDisabledReceiversAndTheBodyObjectAndSurvivesExceptions) {
    ScopedLogCapture log;
    Object& zone = Make("Zone", {0, 0, 0}, Kind::Static, true);
    zone.Get<ContactLog>()->SetEnabled(false);
    Object& root = Object::Create("Root");
    Body(root, true, false);
    // Sits on the same object as the ContactLog added next, so Root's line in the list shows that
    // the exception didn't end the delivery.
    root.AddComponent<Thrower>();
    root.AddComponent<ContactLog>();
    // The collider is on the child and the body on Root. The zone's report names Part, the
    // collider's object, while Root hears the begin without having a collider of its own.
    Object& part = Object::Create("Part", root);
    part.AddComponent<BoxCollider>();
    Step();
    EXPECT_NE(std::find(lines().begin(), lines().end(), "trigger-begin Zone Part"), lines().end());
    EXPECT_NE(std::find(lines().begin(), lines().end(), "trigger-begin Root Zone"), lines().end());
    EXPECT_TRUE(log->ContainsPart("boom"));
}

// Ends before stays: leaving one obstacle and touching another in the same step leaves the flag set.
struct ObstacleFlag : Component, IContactStay, IContactEnd {
    bool into = false;
    void OnContactStay(const Contact& c) override {
        if (c.otherObject.alive() && c.otherObject->layer() == 20) into = true;
    }
    void OnContactEnd(const Contact& c) override {
        // The end for a destroyed object carries a dead handle, so alive() has to be tested before
        // the layer is read. Such an end leaves the flag as it was.
        if (c.otherObject.alive() && c.otherObject->layer() == 20) into = false;
    }
};

TEST_F(Contacts, AnEndAndAStayInOneStepLeaveTheStayState) {
    Object& w1 = Make("W1", {0, 0, 0}, Kind::Static, false);
    Object& w2 = Make("W2", {0.9f, 0, 0}, Kind::Static, false);
    w1.SetLayer(20);
    w2.SetLayer(20);
    Object& unit = Make("Unit", {0.45f, 0.9f, 0}, Kind::Dynamic, false);
    auto& flag = unit.AddComponent<ObstacleFlag>();
    // The first step yields begins, which the flag doesn't listen to; the second brings the stays
    // that set it.
    Step(2);
    EXPECT_TRUE(flag.into);
    // The next step holds an end for W1 and a stay for W2. With the end first, the flag goes false
    // and then true; the other way round it would finish false although W2 is still touched.
    w1.Get<BoxCollider>()->SetEnabled(false);
    Step();
    EXPECT_TRUE(flag.into);
}

// Inside a trigger begin, parts switched to dynamic and pushed all move at the next step.
struct Blast : Component, ITriggerBegin {
    // Not owned: the pointers are good only while the parts' objects exist.
    std::vector<RigidBody*> parts;
    void OnTriggerBegin(const TriggerContact&) override {
        for (RigidBody* p : parts) {
            // Has to come before the push, since an explosion doesn't move a kinematic body.
            p->SetKinematic(false);
            p->ApplyExplosion(500, {0, 0, 0}, 10);
        }
    }
};

TEST_F(Contacts, ChangesInsideACallbackApplyAtOnce) {
    Object& mine = Make("Mine", {0, 0, 0}, Kind::Static, true);
    auto& blast = mine.AddComponent<Blast>();
    std::vector<Vector3> start;
    for (int i = 0; i < 3; ++i) {
        Object& p = Sphere("Part" + std::to_string(i), {3.0f + 2 * i, 0, 0}, 0.3f);
        // The parts stand at x 3, 5 and 7, all inside the blast radius of 10, and the blast at the
        // origin pushes them towards larger x.
        blast.parts.push_back(&Body(p, true, false));
        start.push_back(p.position());
    }
    Make("Runner", {0, 0, 0}, Kind::Kinematic, false);
    Step();  // the begin switches and pushes the parts
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_GT(blast.parts[i]->object().position().x, start[i].x + 1e-3f) << i;
}

TEST_F(Contacts, IgnorePairEndsWhenAColliderLeavesTheWorld) {
    Object& shooter = Make("Shooter", {0, 0, 0}, Kind::Kinematic, false);
    Object& other = Make("Other", {30, 0, 0}, Kind::Kinematic, false);
    Object& bullet = Make("Bullet", {0, 0, 0}, Kind::Dynamic, true);
    Physics::IgnorePair(*bullet.Get<BoxCollider>(), *shooter.Get<BoxCollider>());
    Step();
    // Bullet and shooter share the origin, so it is the ignored pair that keeps the log empty.
    EXPECT_TRUE(lines().empty());
    // Back to the pool and out again, launched by another unit at the first shooter.
    bullet.SetActive(false);
    bullet.SetPosition({30, 0, 0});
    bullet.SetActive(true);
    // Deactivating the bullet dropped the ignored pair. If it survived, a reused bullet would pass
    // through its former shooter unnoticed.
    EXPECT_FALSE(Physics::IsPairIgnored(*bullet.Get<BoxCollider>(), *shooter.Get<BoxCollider>()));
    Physics::IgnorePair(*bullet.Get<BoxCollider>(), *other.Get<BoxCollider>());
    bullet.SetPosition({0, 0, 0});
    Step();
    EXPECT_NE(std::find(lines().begin(), lines().end(), "trigger-begin Shooter Bullet"), lines().end());
}

TEST_F(Contacts, ContinuousBodyCrossingAThinTriggerBeginsOnce) {
    Object& gate = Make("Gate", {0, 0, 0}, Kind::Static, true);
    // The gate spans x from -0.15 to 0.15. The shot has a radius of 0.05, so it ends at -0.25
    // before the step and begins at 0.25 after it: comparing poses alone would miss the crossing.
    gate.Get<BoxCollider>()->SetSize({0.3f, 4, 4});
    // 0.6 m per step: the poses at the steps (-0.3, 0.3, 0.9) never overlap the gate.
    Object& shot = Sphere("Shot", {-0.3f, 0, 0}, 0.05f);
    auto& body = Body(shot, false, false);
    body.SetContinuous(true);
    shot.AddComponent<ContactLog>();
    body.SetVelocity({30, 0, 0});
    Step(3);
    EXPECT_EQ(std::count(lines().begin(), lines().end(), "trigger-begin Gate Shot"), 1);
    // Three steps of 0.6 from -0.3 lead to 1.5, so passing 1.0 shows that the trigger didn't stop
    // the shot.
    EXPECT_GT(shot.position().x, 1.0f);
}

}  // namespace
}  // namespace qf::test
