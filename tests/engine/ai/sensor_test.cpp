// Sensors: detected and lost sequences of a range sensor, staggered pulses, and a trigger sensor mirroring its
// trigger.
#include "engine/ai/sensor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <string>
#include <vector>

#include "../physics/physics_fixture.h"
#include "engine/base/log.h"

namespace {

using qf::Object;
using qf::Ref;

// Subscribes to a sensor and writes "+name" / "-name" per report; a lost report of a destroyed object is written
// "-name(dead)" when its handle equals the one detected.
struct Watcher : qf::Component {
    std::vector<std::string> reports;
    // Names are kept from the detection, because a lost report can arrive after the object is
    // destroyed, when name() can no longer be read from it.
    std::unordered_map<Ref<Object>, std::string> names;
    // Ties both handlers to this component as the subscription's owner. Everything watched ends up
    // in the one list, in the order the handlers run.
    void Watch(qf::Sensor& s) {
        s.Subscribe(
            *this,
            [this](Ref<Object> o) {
                names[o] = o->name();
                reports.push_back("+" + o->name());
            },
            [this](Ref<Object> o) {
                // The lookup uses the handle and not the object, so a dead object still finds its
                // entry. A handle that was never detected gives "?".
                auto it = names.find(o);
                std::string n = it != names.end() ? it->second : "?";
                reports.push_back("-" + n + (o.alive() ? "" : "(dead)"));
            });
    }
    // Empties the list as it returns it, so a check covers just the reports since the previous
    // Take.
    std::vector<std::string> Take() {
        std::vector<std::string> r;
        r.swap(reports);
        return r;
    }
};

// Keeps the sensor's own order, which the tests compare exactly. A dead handle would show as
// "(dead)" and fail the comparison.
std::vector<std::string> Names(const qf::Sensor& s) {
    std::vector<std::string> out;
    for (const auto& r : s.Detected()) out.push_back(r.alive() ? r->name() : "(dead)");
    return out;
}

class Sensors : public qf::test::PhysicsTest {
protected:
    // Lives on an object of its own, so disabling, deactivating or destroying a sensor's object
    // leaves the watcher able to record the losses.
    Watcher& watcher = Object::Create("Watcher").AddComponent<Watcher>();
};

// The rows form one running story: each starts from the positions, radius and enabled flags the
// previous one left, so reordering or removing a row changes what the later ones expect.
TEST_F(Sensors, RangeSensorReportsDetectionsAndLossesStepByStep) {
    Object& eye = Object::Create("Eye");
    auto& sensor = eye.AddComponent<qf::RangeSensor>();
    sensor.SetRadius(5);
    watcher.Watch(sensor);

    Object& unit = Sphere("Unit", {3, 0, 0});
    // A child of Unit with its own collider. It is reported separately from its parent and moves
    // along with it.
    Object& model = Object::Create("Model", unit);
    model.AddComponent<qf::SphereCollider>().SetRadius(0.3f);
    Object& a = Sphere("A", {10, 0, 0});
    Object& b = Sphere("B", {-10, 0, 0});
    Object* unitPtr = &unit;

    using Strings = std::vector<std::string>;
    // The act runs first, then one step, then both lists are compared: reports holds the changes
    // of that step, detected the whole set after it.
    struct Row {
        const char* what;
        std::function<void()> act;
        Strings reports;
        Strings detected;
    } rows[] = {
        {"root and model colliders are two objects, in collider-id order", [] {}, {"+Unit", "+Model"},
         {"Unit", "Model"}},
        {"enter", [&] { a.SetPosition({4, 0, 0}); }, {"+A"}, {"Unit", "Model", "A"}},
        {"radius shrink counts from the next pulse", [&] { sensor.SetRadius(3.2f); }, {"-A"}, {"Unit", "Model"}},
        {"collider disabled", [&] { model.Get<qf::SphereCollider>()->SetEnabled(false); }, {"-Model"}, {"Unit"}},
        {"detected before lost in one pulse",
         [&] {
             // The radius is 3.2 by now, so A enters at distance 2 while Unit leaves at 30. Model
             // stays silent because its collider is still disabled.
             a.SetPosition({2, 0, 0});
             unit.SetPosition({30, 0, 0});
         },
         {"+A", "-Unit"},
         {"A"}},
        {"object deactivated", [&] { a.SetActive(false); }, {"-A"}, {}},
        {"object reactivated", [&] { a.SetActive(true); }, {"+A"}, {"A"}},
        {"object destroyed: the lost handle is the old one, dead",
         [&] {
             // Brings Unit back and Model with it. A was already in the set, so it is expected
             // ahead of the two that return, although Unit was created first.
             unitPtr->SetPosition({1, 0, 0});
             model.Get<qf::SphereCollider>()->SetEnabled(true);
         },
         {"+Unit", "+Model"},
         {"A", "Unit", "Model"}},
        {"destroyed before the pulse", [&] { qf::DestroyNow(*unitPtr); }, {"-Unit(dead)", "-Model(dead)"}, {"A"}},
        {"nothing changes", [&] { b.SetPosition({-20, 0, 0}); }, {}, {"A"}},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.act();
        Step();
        // Take must follow the step and run once per row, or reports would spill into the next
        // row.
        EXPECT_EQ(watcher.Take(), row.reports);
        EXPECT_EQ(Names(sensor), row.detected);
    }
    EXPECT_TRUE(sensor.IsDetected(a));

    // Disabling reports everything lost at once and empties the set; enabling detects it again.
    b.SetPosition({0, 0, 2});
    Step();
    EXPECT_EQ(watcher.Take(), (Strings{"+B"}));
    sensor.SetEnabled(false);
    // No step lies between the disabling and this check: the losses are reported inside SetEnabled
    // itself.
    EXPECT_EQ(watcher.Take(), (Strings{"-A", "-B"}));
    EXPECT_TRUE(sensor.Detected().empty());
    Step(2);
    EXPECT_TRUE(watcher.Take().empty()) << "a disabled sensor does not pulse";
    sensor.SetEnabled(true);
    // Unlike the losses, the new detections need a step after enabling.
    Step();
    EXPECT_EQ(watcher.Take(), (Strings{"+A", "+B"}));
}

TEST_F(Sensors, APooledUnitsSensorDetectsWhatIsAlreadyInRangeAfterItsReturn) {
    Object& unit = Object::Create("Unit");
    auto& sensor = unit.AddComponent<qf::RangeSensor>();
    watcher.Watch(sensor);
    Sphere("Enemy", {2, 0, 0});
    Step();
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"+Enemy"}));
    unit.SetActive(false);  // back to the pool
    // Checked without a step, since deactivating the object has to report the loss at once.
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"-Enemy"}));
    unit.SetActive(true);  // taken again, the enemy never moved
    Step();
    // The enemy counts as new only because deactivation emptied the set. Had the set survived,
    // nothing would have changed and no report would come.
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"+Enemy"}));
}

// The sensor that pulses each step serves as the reference: on a pulse the slow one must agree
// with it, and between pulses the slow one must not change.
TEST_F(Sensors, PulseIntervalReportsOnlyOnPulseStepsWithTheSameSets) {
    auto& every = Object::Create("Every").AddComponent<qf::RangeSensor>();
    auto& slow = Object::Create("Slow").AddComponent<qf::RangeSensor>();
    slow.SetPulseInterval(0.1f);  // every 5 fixed steps
    watcher.Watch(slow);
    Object& mover = Sphere("Mover", {12, 0, 0});
    std::vector<int> reportSteps;
    for (int s = 1; s <= 30; ++s) {
        mover.SetPosition({s % 2 == 0 ? 12.0f : 1.0f, 0, 0});  // in on odd steps, out on even ones
        // Taken before the step, so a step without reports can be shown to have left the set
        // alone.
        auto before = Names(slow);
        Step();
        // Confirms the reference follows the mover: at distance 1 on odd steps it is detected, at
        // 12 on even steps the set is empty.
        EXPECT_EQ(every.Detected().empty(), s % 2 == 0) << "step " << s;
        if (!watcher.Take().empty()) {
            reportSteps.push_back(s);
            EXPECT_EQ(Names(slow), Names(every)) << "step " << s;
        } else {
            EXPECT_EQ(Names(slow), before) << "step " << s;
        }
    }
    // The mover is on the other side at each pulse, so every pulse reports, and only pulses do.
    ASSERT_EQ(reportSteps.size(), 6u);
    // Only the spacing is checked, not the step of the first pulse.
    for (size_t i = 1; i < reportSteps.size(); ++i) EXPECT_EQ(reportSteps[i] - reportSteps[i - 1], 5);
}

TEST_F(Sensors, TriggerSensorMirrorsItsTriggersBeginsAndEnds) {
    Object& zone = Sphere("Zone", {0, 0, 0}, 2.0f, true);
    Body(zone, true, false);
    auto& sensor = zone.AddComponent<qf::TriggerSensor>();
    watcher.Watch(sensor);
    Object& a = Box("A", {10, 0, 0});
    Object& b = Box("B", {-10, 0, 0});
    // Both boxes start well outside the zone of radius 2, so a first step must stay silent.
    Step();
    EXPECT_TRUE(watcher.Take().empty());

    a.SetPosition({1, 0, 0});
    b.SetPosition({-1, 0, 0});
    Step();
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"+A", "+B"}));
    EXPECT_EQ(Names(sensor), (std::vector<std::string>{"A", "B"}));

    a.SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"-A"}));

    // B has not moved: losing its collider alone must end the overlap, and enabling it below must
    // begin it again.
    b.Get<qf::BoxCollider>()->SetEnabled(false);
    Step();
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"-B"}));

    b.Get<qf::BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"+B"}));
    qf::DestroyNow(b);
    Step();
    // The "(dead)" shows that the loss came with the old handle after the destruction, and the
    // name comes from the watcher's map.
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"-B(dead)"}));

    // Disabled and enabled again: what is still inside is detected afresh.
    a.SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"+A"}));
    sensor.SetEnabled(false);
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"-A"}));
    sensor.SetEnabled(true);
    Step();
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"+A"}));
}

TEST_F(Sensors, AFailingHandlerIsIsolatedAndADestroyedOwnerIsSkipped) {
    // Must exist before the step that throws, so that the message is captured.
    qf::ScopedLogCapture log;
    Object& eye = Object::Create("Eye");
    auto& sensor = eye.AddComponent<qf::RangeSensor>();
    Object& gone = Object::Create("Gone");
    auto& goneOwner = gone.AddComponent<Watcher>();
    int goneCalls = 0;
    // The empty second handler means this owner takes no lost reports.
    sensor.Subscribe(goneOwner, [&](Ref<Object>) { ++goneCalls; }, {});
    auto& thrower = Object::Create("Thrower").AddComponent<Watcher>();
    // Subscribed before the watcher, so the watcher's "+A" shows that an exception does not keep
    // the report from the other subscribers.
    sensor.Subscribe(thrower, [](Ref<Object>) { throw std::runtime_error("boom"); }, {});
    watcher.Watch(sensor);
    // The owner goes away without unsubscribing. The sensor has to notice this by itself and leave
    // the handler uncalled.
    qf::DestroyNow(gone);
    Sphere("A", {1, 0, 0});
    Step();
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(watcher.Take(), (std::vector<std::string>{"+A"}));
    EXPECT_TRUE(log->ContainsPart("boom"));
}

}  // namespace
