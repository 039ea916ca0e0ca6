// The frame loop across scenes: callback order, start points, deferred destroys, survivors, reloads, execution
// order, exception isolation, focus and quit.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/content/scene.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "support/recorder.h"

using qf::test::AddRecorder;
using qf::test::Journal;
using qf::test::JournalWith;
using qf::test::Recorder;
using Strings = std::vector<std::string>;

namespace {

// Types whose names the execution-order table knows.
struct EarlyStarter : Recorder {
    using Recorder::Recorder;
};
// A type of its own, because the execution order is looked up by type name. The inherited
// constructors let it take a journal label just as Recorder does.
struct EarliestStarter : Recorder {
    using Recorder::Recorder;
};

// Wipes the state that tests share, namely the journal, the execution-order table and the two
// scene names. The scenes are unregistered after every test, including those that never registered
// them, so Unregister has to accept an unknown name.
class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        qf::ExecutionOrder::Clear();
    }
    void TearDown() override {
        qf::ExecutionOrder::Clear();
        qf::Scenes::Unregister("One");
        qf::Scenes::Unregister("Two");
    }
    qf::TestWorld world;
    qf::ScopedLogCapture log;
};

// A step of 0.02 s is exactly one fixed step long, which is why "A.fixed" shows up once per frame.
TEST_F(FrameLoop, OneFrameRunsCallbacksInTheDocumentedOrder) {
    auto& o = qf::Object::Create("A");
    AddRecorder(o, "A");
    EXPECT_EQ(Journal(), (Strings{"A.create", "A.enable"})) << "creation callbacks run inside AddComponent";
    qf::Engine::Step(0.02);
    EXPECT_EQ(Journal(), (Strings{"A.create", "A.enable", "A.start", "A.focus+", "A.fixed", "A.update", "A.after"}));
    Journal().clear();
    qf::Engine::Step(0.02);
    EXPECT_EQ(Journal(), (Strings{"A.fixed", "A.update", "A.after"})) << "start and the launch focus come once";
}

// An object made during the update phase is created and enabled on the spot and gets its start
// before the after-updates. It misses that frame's fixed step and update, and takes part in full
// from the next frame on.
TEST_F(FrameLoop, ObjectCreatedDuringUpdateStartsBeforeItsFirstAfterUpdate) {
    auto& spawner = AddRecorder(qf::Object::Create("S"), "S");
    spawner.onUpdate = [](Recorder& self) {
        // The spawner's update runs every frame, so the frame number keeps it from making a new
        // object each time.
        if (qf::Time::frameCount() == 2) AddRecorder(qf::Object::Create("M"), "M");
        (void)self;
    };
    qf::Engine::Step(0.02);
    Journal().clear();
    qf::Engine::Step(0.02);
    EXPECT_EQ(Journal(), (Strings{"S.fixed", "S.update", "M.create", "M.enable", "M.start", "S.after", "M.after"}));
    Journal().clear();
    qf::Engine::Step(0.02);
    EXPECT_EQ(Journal(), (Strings{"S.fixed", "M.fixed", "S.update", "M.update", "S.after", "M.after"}));
}

// Destroy only marks the tree. The update phase goes on, the marked components are skipped for
// after-update, and the removal happens at the end of the frame.
TEST_F(FrameLoop, DestroyIsCarriedOutAtTheEndOfTheFrame) {
    auto& parent = qf::Object::Create("Parent");
    auto& child = qf::Object::Create("Child", parent);
    AddRecorder(parent, "P");
    AddRecorder(child, "C");
    auto& killer = AddRecorder(qf::Object::Create("K"), "K");
    // Taken before the destroy, because these references can still be asked about an object after
    // it has gone, unlike the plain C++ references above.
    qf::Ref<qf::Object> parentRef(parent), childRef(child);
    qf::Ref<Recorder> childComp(child.Get<Recorder>());
    bool sawPending = false;
    killer.onUpdate = [&](Recorder&) {
        // The first frame is left alone so that starts and launch focus are over and cleared from
        // the journal before the frame under test.
        if (qf::Time::frameCount() != 2) return;
        qf::Destroy(*parentRef);
        // Until the pass the object stays in its tree and in lookups.
        sawPending = parentRef.alive() && parentRef->pendingDestroy() && childRef->pendingDestroy() &&
                     parentRef->Find("Child") == childRef.get() && qf::FindAll<Recorder>().size() == 3;
    };
    qf::Engine::Step(0.02);
    Journal().clear();
    qf::Engine::Step(0.02);
    EXPECT_TRUE(sawPending);
    // No after-update once Destroy was called; then disable/destroyed per component, tree pre-order.
    EXPECT_EQ(Journal(), (Strings{"P.fixed", "C.fixed", "K.fixed", "P.update", "C.update", "K.update", "K.after",
                                  "P.disable", "P.destroyed", "C.disable", "C.destroyed"}));
    EXPECT_FALSE(parentRef.alive());
    EXPECT_FALSE(childRef.alive());
    EXPECT_FALSE(childComp.alive()) << "components die with their object";
    EXPECT_THROW(parentRef->name(), qf::MissingReferenceError);
    EXPECT_EQ(qf::FindAll<Recorder>().size(), 1u);
}

// Being non-null and being alive are two separate questions for a strong reference: it keeps the
// memory, but cannot keep the component in the world.
TEST_F(FrameLoop, StrongReferenceKeepsMemoryButEngineCallsThrow) {
    auto& o = qf::Object::Create("Gone");
    auto& r = AddRecorder(o, "G");
    qf::Strong<Recorder> strong(r);
    qf::DestroyNow(o);
    qf::RunFrames(2);  // compaction drops the engine's own references
    ASSERT_TRUE(strong);
    EXPECT_FALSE(strong.alive());
    EXPECT_EQ(strong->label, "G") << "plain fields stay readable through the strong reference";
    EXPECT_THROW(strong->object(), qf::MissingReferenceError);
    EXPECT_THROW(strong->SetEnabled(false), qf::MissingReferenceError);
}

// Three frames give three logged updates but a single logged start, so a start that threw is not
// tried again. "B.update" is journalled even though the hook throws, which means the entry is
// written before the hook runs.
TEST_F(FrameLoop, ExceptionInUpdateIsLoggedAndEveryComponentKeepsItsFrames) {
    auto& bad = AddRecorder(qf::Object::Create("Bad"), "B");
    AddRecorder(qf::Object::Create("Good"), "G");
    bad.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    bad.onStart = [](Recorder&) { throw qf::ConfigError("start failed"); };
    qf::RunFrames(3);
    EXPECT_EQ(log->Count("RuntimeError: boom"), 3u);
    EXPECT_EQ(log->Count("ConfigError: start failed"), 1u);
    EXPECT_EQ(JournalWith("B.update").size(), 3u) << "a component whose Start threw counts as started";
    EXPECT_EQ(JournalWith("G.update").size(), 3u);
    EXPECT_EQ(JournalWith("B.after").size(), 3u);
}

TEST_F(FrameLoop, ScenesLoadAtTheFrameBoundaryAndSurvivorsStay) {
    qf::Scenes::Register("One", [] {
        AddRecorder(qf::Object::Create("X"), "X");
        AddRecorder(qf::Object::Create("Y"), "Y");
        EXPECT_TRUE(Journal().empty()) << "creation callbacks wait until the builder returns";
    });
    qf::Scenes::Register("Two", [] { AddRecorder(qf::Object::Create("Z"), "Z"); });
    // Called outside a frame, LoadNow builds the scene before it returns, so the journal can be
    // checked without running a frame.
    qf::Scenes::LoadNow("One");
    EXPECT_EQ(Journal(), (Strings{"X.create", "X.enable", "Y.create", "Y.enable"}));
    EXPECT_TRUE(log->Contains(qf::LogLevel::Info, "scene loaded: One"));
    EXPECT_EQ(qf::Scenes::activeName(), "One");

    auto& keeper = qf::Object::Create("Keeper");
    auto& keep = AddRecorder(keeper, "S");
    qf::MarkSurviveLoads(keeper);
    // Declared outside the callback so the handle made during frame 2 can be examined once that
    // frame has ended.
    std::shared_ptr<qf::SceneLoad> op;
    keep.onUpdate = [&](Recorder&) {
        if (qf::Time::frameCount() == 2) op = qf::Scenes::LoadScene("Two");
    };
    qf::RunFrames(1);
    Journal().clear();
    qf::RunFrames(1);
    ASSERT_TRUE(op);
    EXPECT_TRUE(op->isDone());
    // The load comes after the frame's after-updates; X and Y are destroyed, Z created, the survivor untouched.
    EXPECT_EQ(Journal(),
              (Strings{"X.fixed", "Y.fixed", "S.fixed", "X.update", "Y.update", "S.update", "X.after", "Y.after",
                       "S.after", "X.disable", "X.destroyed", "Y.disable", "Y.destroyed", "Z.create", "Z.enable"}));
    Journal().clear();
    qf::RunFrames(1);
    // Z is new and starts first. In the later phases S comes ahead of Z, being the older of the
    // two, since surviving the load kept its place.
    EXPECT_EQ(Journal(), (Strings{"Z.start", "S.fixed", "Z.fixed", "S.update", "Z.update", "S.after", "Z.after"}));
    EXPECT_EQ(qf::Scenes::activeName(), "Two");
    EXPECT_EQ(log->Count("scene loaded: Two"), 1u);

    // Reloading the active scene builds a fresh instance.
    qf::Ref<qf::Object> oldZ(qf::Object::FindNamed("Z"));
    // The reload is asked for between frames and carried out at the end of the next one, so the
    // old Z still gets a whole frame before it is destroyed.
    qf::Scenes::ReloadActive();
    Journal().clear();
    qf::RunFrames(1);
    EXPECT_FALSE(oldZ.alive());
    ASSERT_NE(qf::Object::FindNamed("Z"), nullptr);
    EXPECT_EQ(JournalWith("Z."),
              (Strings{"Z.fixed", "Z.update", "Z.after", "Z.disable", "Z.destroyed", "Z.create", "Z.enable"}));
    EXPECT_EQ(log->Count("scene loaded: Two"), 2u);
    EXPECT_TRUE(qf::Ref<qf::Object>(keeper).alive());
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Warning), 0u);
}

// RequestScene takes one frame longer than LoadScene. Asked for after frame 1, the load is still
// open after frame 2 and done after frame 3. The replaced request ends as cancelled and never as
// done, so code waiting on isDone() alone would wait for ever.
TEST_F(FrameLoop, RequestedLoadCompletesAtTheEndOfTheNextFrameAndTheLastRequestWins) {
    qf::Scenes::Register("One", [] { qf::Object::Create("InOne"); });
    qf::Scenes::Register("Two", [] { qf::Object::Create("InTwo"); });
    qf::RunFrames(1);
    auto first = qf::Scenes::RequestScene("One");
    auto second = qf::Scenes::RequestScene("Two");
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning, "scene load of One replaced by Two"));
    qf::RunFrames(1);
    EXPECT_FALSE(second->isDone());
    qf::RunFrames(1);
    EXPECT_TRUE(second->isDone());
    EXPECT_TRUE(first->cancelled());
    EXPECT_FALSE(first->isDone());
    EXPECT_NE(qf::Object::FindNamed("InTwo"), nullptr);
    EXPECT_EQ(qf::Object::FindNamed("InOne"), nullptr);

    // An unknown name does not throw. The caller gets a handle that has already failed, and the
    // error goes to the log.
    auto missing = qf::Scenes::LoadScene("Nowhere");
    EXPECT_TRUE(missing->failed());
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "scene not registered: Nowhere"));
}

// Lower numbers go first, and a type missing from the table comes after these negative ones. The
// scene creates its objects in the opposite order, so the expected sequence can only come from the
// table.
TEST_F(FrameLoop, ExecutionOrderTableOrdersSceneCreationAndStarts) {
    qf::ExecutionOrder::Set("EarlyStarter", -100);
    qf::ExecutionOrder::Set("EarliestStarter", -300);
    qf::Scenes::Register("One", [] {
        AddRecorder(qf::Object::Create("Plain"), "Plain");
        qf::Object::Create("E").AddComponent<EarlyStarter>("Early");
        qf::Object::Create("EE").AddComponent<EarliestStarter>("Earliest");
    });
    qf::Scenes::LoadNow("One");
    EXPECT_EQ(Journal(), (Strings{"Earliest.create", "Earliest.enable", "Early.create", "Early.enable", "Plain.create",
                                  "Plain.enable"}));
    Journal().clear();
    qf::RunFrames(1);
    // "Ea" covers both "Earliest" and "Early", so the sum shows that every journal entry belongs
    // to one of the three components.
    EXPECT_EQ(JournalWith("Ea").size() + JournalWith("Pl").size(), Journal().size());
    Strings starts;
    // Keeps starts and updates only, leaving out focus, fixed-step and after-update entries.
    for (auto& e : Journal())
        if (e.find(".start") != std::string::npos || e.find(".update") != std::string::npos) starts.push_back(e);
    EXPECT_EQ(starts, (Strings{"Earliest.start", "Early.start", "Plain.start", "Earliest.update", "Early.update",
                               "Plain.update"}));
}

// Disabling a component touches that component alone, so the child of P keeps updating.
// Deactivating an object reaches down its tree, although the child's own flag stays true.
TEST_F(FrameLoop, EnabledIsSeparateFromActive) {
    auto& parent = qf::Object::Create("P");
    auto& child = qf::Object::Create("C", parent);
    auto& p = AddRecorder(parent, "P");
    AddRecorder(child, "C");
    p.SetEnabled(false);
    qf::RunFrames(1);
    EXPECT_TRUE(JournalWith("P.start").empty()) << "a disabled component does not start";
    EXPECT_EQ(JournalWith("C.update").size(), 1u);

    Journal().clear();
    parent.SetActive(false);
    // SetActive calls the disable callback at once, without waiting for a frame.
    EXPECT_EQ(Journal(), (Strings{"C.disable"})) << "P is disabled already";
    EXPECT_FALSE(child.activeInTree());
    EXPECT_TRUE(child.activeOwn());
    qf::RunFrames(1);
    EXPECT_EQ(Journal(), (Strings{"C.disable"})) << "no frames for an inactive tree";

    Journal().clear();
    parent.SetActive(true);
    p.SetEnabled(true);
    qf::RunFrames(1);
    // C gets no second start, having started in the first frame. P starts now because it was
    // disabled until here, and sees no focus call because the launch focus had already gone out.
    EXPECT_EQ(Journal(), (Strings{"C.enable", "P.enable", "P.start", "P.fixed", "C.fixed", "P.update", "C.update",
                                  "P.after", "C.after"}))
        << "re-activation enables again without a second create or start";
}

// Adding a component to an inactive object runs none of its callbacks, and frames do not change
// that. The first activation then runs create and enable immediately, ahead of any frame.
TEST_F(FrameLoop, CreationWaitsForTheFirstActivation) {
    auto& o = qf::Object::Create("Later");
    o.SetActive(false);
    AddRecorder(o, "L");
    EXPECT_TRUE(Journal().empty());
    qf::RunFrames(1);
    EXPECT_TRUE(Journal().empty());
    o.SetActive(true);
    EXPECT_EQ(Journal(), (Strings{"L.create", "L.enable"}));
}

// The call throws inside the update and the frame logs it like any other callback error. The
// object is left as it was and is not queued for a later destroy.
TEST_F(FrameLoop, DestroyNowIsRefusedFromTheObjectsOwnCallback) {
    auto& r = AddRecorder(qf::Object::Create("Self"), "R");
    r.onUpdate = [](Recorder& self) { qf::DestroyNow(self.object()); };
    qf::RunFrames(1);
    EXPECT_TRUE(log->ContainsPart("InvalidOperationError: DestroyNow"));
    EXPECT_TRUE(qf::Ref<Recorder>(r).alive());
}

TEST_F(FrameLoop, ComponentDestroyedInItsOwnCreateGetsNoEnable) {
    struct SelfRemoving : Recorder {
        SelfRemoving() : Recorder("SR") {}
        void OnCreate() override {
            // The base version writes the "SR.create" entry, so it must run even though the
            // component is about to remove itself.
            Recorder::OnCreate();
            qf::Destroy(*this);
        }
    };
    auto& o = qf::Object::Create("Host");
    o.AddComponent<SelfRemoving>();
    qf::RunFrames(1);
    // No disable appears because the component was never enabled; disable is paired with enable,
    // not with destroyed.
    EXPECT_EQ(Journal(), (Strings{"SR.create", "SR.destroyed"}));
    EXPECT_EQ(o.componentCount(), 0);
    EXPECT_TRUE(qf::Ref<qf::Object>(o).alive()) << "only the component goes";
}

// A quit from the system is handled before the call returns when no frame is running. It also
// reaches the object marked to survive loads, a mark that holds for scene changes only.
TEST_F(FrameLoop, SystemQuitSendsFocusLostThenQuitAndTearsDown) {
    auto& r = AddRecorder(qf::Object::Create("Q"), "Q");
    auto& keeper = qf::Object::Create("Keeper");
    qf::MarkSurviveLoads(keeper);
    // Starts as true so that the later check also fails if the destroyed callback never runs.
    bool runningDuringQuit = true;
    r.onDestroyed = [&](Recorder&) { runningDuringQuit = qf::App::isRunning(); };
    qf::RunFrames(1);
    Journal().clear();
    qf::App::RequestQuitFromSystem();
    EXPECT_EQ(Journal(), (Strings{"Q.focus-", "Q.quit", "Q.disable", "Q.destroyed"}));
    EXPECT_FALSE(runningDuringQuit);
    EXPECT_TRUE(qf::Engine::finished());
    EXPECT_EQ(qf::Object::FindNamed("Keeper"), nullptr) << "survivors go too";
    qf::RunFrames(1);  // a finished engine runs no more frames
    EXPECT_EQ(Journal().size(), 4u);
}

// A quit asked for inside a frame lets that frame finish, so "Q.after" still comes before
// "Q.quit". Unlike a quit from the system, it sends no focus loss first.
TEST_F(FrameLoop, GameQuitSendsQuitOnlyAfterTheCurrentFrame) {
    auto& r = AddRecorder(qf::Object::Create("Q"), "Q");
    r.onUpdate = [](Recorder&) {
        if (qf::Time::frameCount() == 2) qf::App::Quit();
    };
    qf::RunFrames(1);
    Journal().clear();
    qf::RunFrames(1);
    EXPECT_EQ(Journal(), (Strings{"Q.fixed", "Q.update", "Q.after", "Q.quit", "Q.disable", "Q.destroyed"}));
    EXPECT_FALSE(qf::App::isRunning());
}

// Neither a disabled component nor one on an inactive object hears about focus. Repeating the
// current state sends nothing: three calls give two entries.
TEST_F(FrameLoop, FocusChangesReachEnabledComponentsOfActiveObjectsOnly) {
    AddRecorder(qf::Object::Create("On"), "On");
    AddRecorder(qf::Object::Create("Off"), "Off").SetEnabled(false);
    auto& hidden = qf::Object::Create("Hidden");
    AddRecorder(hidden, "Hid");
    hidden.SetActive(false);
    qf::RunFrames(1);
    Journal().clear();
    qf::App::SimulateFocus(false);
    qf::App::SimulateFocus(false);  // not a change
    qf::App::SimulateFocus(true);
    EXPECT_EQ(Journal(), (Strings{"On.focus-", "On.focus+"}));
}

TEST_F(FrameLoop, ClocksScaleCapAndFixedSteps) {
    struct StepCounter : qf::Component {
        int steps = 0;
        float deltaInStep = 0, deltaInUpdate = 0;
        void OnFixedStep() override {
            ++steps;
            // The same clock call answers differently by phase: the fixed step of 0.02 in here,
            // the frame's own length of 0.05 in OnUpdate.
            deltaInStep = qf::Time::delta();
        }
        void OnUpdate() override { deltaInUpdate = qf::Time::delta(); }
    };
    auto& c = qf::Object::Create("T").AddComponent<StepCounter>();
    // 10 frames of 0.05 s make 0.5 s, and 0.5 / 0.02 = 25 fixed steps.
    qf::RunFrames(10, 0.05);
    EXPECT_EQ(c.steps, 25) << "0.5 s of game time is 25 fixed steps";
    EXPECT_FLOAT_EQ(c.deltaInStep, 0.02f);
    EXPECT_FLOAT_EQ(c.deltaInUpdate, 0.05f);
    EXPECT_EQ(qf::Time::frameCount(), 10);

    qf::Time::SetTimeScale(0);
    float t = qf::Time::time(), u = qf::Time::unscaledTime();
    // With the scale at 0, scaled time does not move at all, so an exact comparison works below.
    // The unscaled clock still gains 50 * 0.1 = 5 s.
    qf::RunFrames(50, 0.1);
    EXPECT_EQ(c.steps, 25) << "no fixed steps while time stands still";
    EXPECT_EQ(qf::Time::time(), t);
    EXPECT_EQ(qf::Time::delta(), 0.0f);
    EXPECT_NEAR(qf::Time::unscaledTime() - u, 5.0f, 1e-4f);

    qf::Time::SetTimeScale(1);
    float real = qf::Time::realTime();
    qf::Engine::Step(2.0);  // a stall: the frame counts as 1/3 s, real time as it was
    EXPECT_FLOAT_EQ(qf::Time::unscaledDelta(), 1.0f / 3.0f);
    EXPECT_NEAR(qf::Time::realTime() - real, 2.0f, 1e-5f);
    // The capped third of a second holds 16 whole fixed steps, since 0.3333 / 0.02 is about 16.7.
    // Without the cap the stall of 2 s would have asked for 100.
    EXPECT_EQ(c.steps, 25 + 16);
    EXPECT_THROW(qf::Time::SetTimeScale(-1), qf::ArgumentError);
    qf::Engine::Step(-1.0);  // a negative delta reads as zero
    EXPECT_EQ(qf::Time::unscaledDelta(), 0.0f);
}

// Physics hooks run before the updates, tween hooks between update and after-update, and render
// hooks last. The throwing animation hook is logged and does not stop the phases that follow.
TEST_F(FrameLoop, HooksRunInTheirPhasesWithANullFrameHeadless) {
    Strings order;
    int a = qf::Engine::AddHook(qf::FrameHook::Physics, [&] { order.push_back("physics"); });
    int b = qf::Engine::AddHook(qf::FrameHook::Tweens, [&] { order.push_back("tweens"); });
    int c = qf::Engine::AddHook(qf::FrameHook::Animation, [&] { throw std::runtime_error("anim"); });
    int d = qf::Engine::AddRenderHook([&](qf::RenderFrame* f) { order.push_back(f ? "frame" : "null"); });
    auto& r = AddRecorder(qf::Object::Create("H"), "H");
    r.onUpdate = [&](Recorder&) { order.push_back("update"); };
    r.onAfterUpdate = [&](Recorder&) { order.push_back("after"); };
    qf::RunFrames(1);
    // Hooks belong to the engine and capture locals of this test by reference, so they have to be
    // removed before those locals go out of scope.
    for (int id : {a, b, c, d}) qf::Engine::RemoveHook(id);
    EXPECT_EQ(order, (Strings{"physics", "update", "tweens", "after", "null"}));
    EXPECT_TRUE(log->Contains("RuntimeError: anim"));
}

// The order number decides first: -100, then the two at 0, then 100. A hook added without a number
// ranks as 0, so "physics" and "physics 2" tie and keep the order in which they were added.
TEST_F(FrameLoop, HooksOfOneSlotRunByOrderThenByAddition) {
    Strings order;
    std::vector<int> ids;
    ids.push_back(qf::Engine::AddHook(qf::FrameHook::Physics, [&] { order.push_back("sensors"); }, 100));
    ids.push_back(qf::Engine::AddHook(qf::FrameHook::Physics, [&] { order.push_back("physics"); }));
    ids.push_back(qf::Engine::AddHook(qf::FrameHook::Physics, [&] { order.push_back("nav"); }, -100));
    ids.push_back(qf::Engine::AddHook(qf::FrameHook::Physics, [&] { order.push_back("physics 2"); }, 0));
    ids.push_back(qf::Engine::AddRenderHook([&](qf::RenderFrame*) { order.push_back("render late"); }, 5));
    ids.push_back(qf::Engine::AddRenderHook([&](qf::RenderFrame*) { order.push_back("render"); }));
    qf::RunFrames(1);
    for (int id : ids) qf::Engine::RemoveHook(id);
    EXPECT_EQ(order, (Strings{"nav", "physics", "physics 2", "sensors", "render", "render late"}));
}

// Survival applies to whole trees. A mark set on a child is moved up to the root and a warning
// names both objects, so the rest of that tree survives as well.
TEST_F(FrameLoop, SurviveMarkOnAChildMarksItsRoot) {
    auto& root = qf::Object::Create("Root");
    auto& child = qf::Object::Create("Child", root);
    qf::MarkSurviveLoads(child);
    EXPECT_TRUE(root.survivesLoads());
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning,
                              "MarkSurviveLoads: \"Child\" is not a root object; its root \"Root\" survives loads "
                              "instead"));
}

// Both calls throw from inside the callback, and the frame catches and logs the error. The second
// half relies on that: the world must still be able to run a frame after the refused Step.
TEST_F(FrameLoop, StepInsideAFrameAndResetInsideAFrameAreRefused) {
    auto& r = AddRecorder(qf::Object::Create("N"), "N");
    r.onUpdate = [](Recorder&) { qf::Engine::Step(0.02); };
    qf::RunFrames(1);
    EXPECT_TRUE(log->ContainsPart("InvalidOperationError: Engine::Step cannot be called inside a frame"));
    r.onUpdate = [](Recorder&) { qf::ResetWorld(); };
    qf::RunFrames(1);
    EXPECT_TRUE(log->ContainsPart("InvalidOperationError: ResetWorld cannot run inside a frame"));
}

}  // namespace

namespace {

// Faults around destruction, teardown and the frame's own bookkeeping that a callback can cause.
TEST_F(FrameLoop, AChildTakenOutOfADestroyedTreeLivesOnAndOnePutInGoesWithIt) {
    auto& doomed = qf::Object::Create("Doomed");
    auto& rescued = qf::Object::Create("Rescued", doomed);
    auto& other = qf::Object::Create("Other");
    AddRecorder(rescued, "R");
    // doomed is gone after the next frame, so its fate is checked through this reference and not
    // through the C++ reference.
    qf::Ref<qf::Object> doomedRef(doomed), rescuedRef(rescued);
    qf::RunFrames(1);
    qf::Destroy(doomed);
    EXPECT_TRUE(rescued.pendingDestroy());
    // Moving the child to the top level takes it out of the marked tree and lifts its own mark,
    // because that mark came from the parent.
    rescued.SetParent(nullptr);
    EXPECT_FALSE(rescued.pendingDestroy()) << "the pass carries out the tree as it is then";
    auto& late = qf::Object::Create("Late", doomed);
    AddRecorder(late, "L");
    EXPECT_TRUE(late.pendingDestroy()) << "a child made under a doomed object is doomed too";
    // The reverse case: an object that was not marked becomes so on joining the tree, and is
    // destroyed along with it.
    other.SetParent(doomed);
    EXPECT_TRUE(other.pendingDestroy());
    Journal().clear();
    qf::RunFrames(1);
    EXPECT_TRUE(JournalWith("L.start").empty()) << "no start once doomed";
    EXPECT_TRUE(JournalWith("L.update").empty());
    EXPECT_FALSE(doomedRef.alive());
    EXPECT_EQ(qf::Object::FindNamed("Other"), nullptr);
    ASSERT_TRUE(rescuedRef.alive());
    Journal().clear();
    qf::RunFrames(1);
    EXPECT_EQ(JournalWith("R.update").size(), 1u) << "the rescued child keeps its frames";
    // A second destroy must work in full; a trace left by the first, withdrawn mark could make the
    // request look as if it had already been made.
    qf::Destroy(rescued);
    qf::RunFrames(1);
    EXPECT_FALSE(rescuedRef.alive()) << "and can still be destroyed";
}

TEST_F(FrameLoop, QuitAskedAgainDuringTeardownIsIgnored) {
    auto& a = AddRecorder(qf::Object::Create("A"), "A");
    AddRecorder(qf::Object::Create("B"), "B");
    int stepThrew = 0;
    // Runs in the middle of the teardown, while B still waits to be destroyed. The journal shows
    // that the repeated requests add no second quit and no focus loss, and Step throws instead of
    // starting a frame.
    a.onDestroyed = [&](Recorder&) {
        qf::App::Quit();
        qf::App::RequestQuitFromSystem();
        try {
            qf::Engine::Step(0.02);
        } catch (const qf::InvalidOperationError&) {
            ++stepThrew;
        }
    };
    qf::RunFrames(1);
    Journal().clear();
    qf::App::Quit();
    EXPECT_EQ(Journal(), (Strings{"A.quit", "B.quit", "A.disable", "A.destroyed", "B.disable", "B.destroyed"}));
    EXPECT_EQ(stepThrew, 1) << "no frame runs inside the teardown";
    EXPECT_TRUE(qf::Engine::finished());
}

// First changes the table while the update phase is going through the components. Sorting at that
// moment would move Second ahead of First, and it could then be skipped or First run twice. The
// new order therefore shows from frame 3 on.
TEST_F(FrameLoop, ChangingTheExecutionOrderDuringAPhaseTakesEffectAtTheNextStartPoint) {
    struct Late : Recorder {
        using Recorder::Recorder;
    };
    auto& first = AddRecorder(qf::Object::Create("First"), "First");
    qf::Object::Create("Second").AddComponent<Late>("Second");
    first.onUpdate = [](Recorder&) {
        if (qf::Time::frameCount() == 2) qf::ExecutionOrder::Set("Late", -10);
    };
    qf::RunFrames(1);
    Journal().clear();
    qf::RunFrames(1);
    EXPECT_EQ(JournalWith("First.update").size(), 1u);
    EXPECT_EQ(JournalWith("Second.update").size(), 1u) << "each component gets exactly one update in the frame";
    Journal().clear();
    qf::RunFrames(1);
    EXPECT_EQ(Journal(),
              (Strings{"Second.fixed", "First.fixed", "Second.update", "First.update", "Second.after", "First.after"}));
}

// The step length and the frame length are both extremely small, but their ratio is still 1e-27 /
// 1e-30 = 1000 steps. The check asks only that some steps ran, not how many the engine allows.
TEST_F(FrameLoop, ATinyFixedStepIsBoundedInsteadOfOverflowing) {
    struct StepCounter : qf::Component {
        int64_t steps = 0;
        void OnFixedStep() override { ++steps; }
    };
    auto& c = qf::Object::Create("T").AddComponent<StepCounter>();
    qf::Time::SetFixedStep(1e-30f);
    qf::Engine::Step(1e-27);
    EXPECT_GT(c.steps, 0);
    // The step length is a global setting, so the usual 0.02 s is put back for the tests that
    // count fixed steps.
    qf::Time::SetFixedStep(0.02f);
}

}  // namespace
