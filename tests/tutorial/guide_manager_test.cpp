// The guide engine: which trigger starts a step, the show routine around a step, the stored flags and the
// analytics records.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/dispatch/messenger.h"
#include "guide_test_support.h"

namespace {

using qf::Object;
using qf::Strong;

// A step that stays on screen until told to finish.
struct HeldStep : GuideStep {
    using GuideStep::GuideStep;
    bool finish = false;
    // Counts the starts of Show, which tells a replay from a step that merely stayed on screen.
    int shows = 0;
    // Returning normally tells the manager that the step was shown and may be stored. If the
    // presenter dies first, interrupted_ is set before returning, and the step stays unstored so
    // that it can play again.
    qf::Routine Show(Strong<GuideTrigger>, Strong<GuidePresenter> presenter) override {
        ++shows;
        while (!finish) {
            if (!presenter.alive()) {
                interrupted_ = true;
                co_return;
            }
            co_await qf::NextFrame{};
        }
    }
};

class GuideManagerTest : public qf::test::GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        manager_ = &Manager();
        screen_ = &Canvas("Canvas");
    }
    // By default the step is due at once and plays on "Main". The manager and the test share the
    // object, so a test ends the step by setting finish. Add the step before frames run with its
    // trigger, since a trigger whose id is unknown gets dropped.
    std::shared_ptr<HeldStep> Step(int id, std::function<bool(GuideTrigger*)> due = [](GuideTrigger*) { return true; },
                                   std::string presenter = "Main") {
        auto s = std::make_shared<HeldStep>(id, std::move(due));
        s->presenterId = std::move(presenter);
        manager_->AddGuide(s);
        return s;
    }
    // The order of these calls matters: the manager considers the triggers in the order they
    // registered.
    GuideTrigger& On(const std::string& name, int id) {
        return Trigger(Image(*screen_, name, {0, 0}, {100, 100}), id);
    }
    // Both pointers belong to the current world and must be taken again after a ResetWorld.
    GuideManager* manager_ = nullptr;
    Object* screen_ = nullptr;
};

TEST_F(GuideManagerTest, TwoDueTriggersPlayOneAfterTheOther) {
    Presenter("Main");
    auto a = Step(1);
    auto b = Step(2);
    GuideTrigger& ta = On("A", 1);
    On("B", 2);
    manager_->Running = true;
    Frames(2);
    EXPECT_EQ(manager_->showingGuideId, 1);
    EXPECT_EQ(a->shows, 1);
    EXPECT_EQ(b->shows, 0);
    int events = 0;
    // Added while step 1 is on screen, so the single event expected below is the one for its end.
    manager_->GuideEvent.Add([&](GuideStep& s) {
        ++events;
        EXPECT_EQ(s.guidId, 1);
    });
    a->finish = true;
    Frames(1);
    // Stored in the routine phase; the selection of the same frame drops its trigger and starts the next step.
    EXPECT_EQ(Stored(1), 1);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(ta.enabled());
    EXPECT_EQ(b->shows, 1);
    Frames(2);
    EXPECT_EQ(b->shows, 1);
    EXPECT_EQ(manager_->showingGuideId, 2);
    EXPECT_EQ(manager_->triggers().size(), 1u);  // the shown step's trigger was dropped
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Info, "Show Guide. Id: 1. Trigger: A"));
}

// A due trigger that is disabled or inactive is neither skipped nor dropped. It holds its place,
// and the step behind it waits.
TEST_F(GuideManagerTest, AFirstDueTriggerThatCannotStartBlocksTheOnesAfterIt) {
    struct Case {
        const char* name;
        std::function<void(GuideTrigger&)> block;
    };
    const Case cases[] = {
        {"disabled", [](GuideTrigger& t) { t.SetEnabled(false); }},
        {"inactive", [](GuideTrigger& t) { t.object().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old manager and canvas go with the old world, so both members are assigned anew
        // before the helpers use them.
        qf::ResetWorld();
        manager_ = &Manager();
        screen_ = &Canvas("Canvas");
        Presenter("Main");
        Step(1);
        auto b = Step(2);
        GuideTrigger& first = On("A", 1);
        On("B", 2);
        // Blocking A before this frame could keep it from registering at all, and then B would
        // have nothing ahead of it.
        Frames(1);  // both register at their start
        c.block(first);
        manager_->Running = true;
        Frames(3);
        EXPECT_EQ(b->shows, 0);
        EXPECT_EQ(manager_->showingGuideId, 0);
        EXPECT_EQ(manager_->triggers().size(), 2u);
    }
}

TEST_F(GuideManagerTest, TriggersOfUnknownOrShownStepsAreDropped) {
    Presenter("Main");
    Step(1);
    GuideTrigger& unknown = On("Unknown", 7);
    On("Shown", 1);
    // Written straight to the store after the trigger exists: the flag is read when triggers are
    // selected, not when they are created.
    qf::Store::current().SetInt("GuideStep_1", 1);
    manager_->Running = true;
    Frames(2);
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Error, "没有找到id对应的引导:7"));
    // Two frames but one message, because the trigger leaves the list the first time it is looked
    // up.
    EXPECT_EQ(log_->Count("没有找到id对应的引导:7"), 1u);
    EXPECT_TRUE(manager_->triggers().empty());
    // Registering the step afterwards does not bring the dropped trigger back.
    auto late = Step(7);
    Frames(3);
    EXPECT_EQ(late->shows, 0);
    // Dropping an unknown id leaves the component enabled, unlike the trigger of a step that has
    // played, which is switched off.
    EXPECT_TRUE(unknown.enabled());
}

TEST_F(GuideManagerTest, NothingPlaysBeforeRunning) {
    Presenter("Main");
    auto a = Step(1);
    On("A", 1);
    Frames(4);
    EXPECT_EQ(a->shows, 0);
    EXPECT_EQ(manager_->showingGuideStep(), 0);
    manager_->Running = true;
    Frames(2);
    EXPECT_EQ(a->shows, 1);
}

// Selection goes on while a step is showing. As long as A is not due, the first due trigger is B,
// which is already playing, so nothing new starts. Once A is due it comes first and starts beside
// B, and showingGuideId moves to the later start.
TEST_F(GuideManagerTest, AnEarlierTriggerThatBecomesDueStartsWhileAStepIsOnScreen) {
    Presenter("Main");
    bool firstDue = false;
    auto a = Step(1, [&](GuideTrigger*) { return firstDue; });
    auto b = Step(2);
    On("A", 1);
    On("B", 2);
    manager_->Running = true;
    Frames(2);
    EXPECT_EQ(b->shows, 1);
    firstDue = true;
    Frames(2);
    EXPECT_EQ(a->shows, 1);  // both on screen together
    EXPECT_EQ(b->shows, 1);
    EXPECT_EQ(manager_->showingGuideId, 1);
}

TEST_F(GuideManagerTest, AThrowingConditionIsLoggedOnceAndSkipped) {
    Presenter("Main");
    // The explicit return type is needed: a body that only throws would deduce void, which does
    // not convert to a function returning bool.
    Step(1, [](GuideTrigger*) -> bool { throw std::runtime_error("no row 22"); });
    auto b = Step(2);
    On("A", 1);
    On("B", 2);
    manager_->Running = true;
    Frames(4);
    EXPECT_EQ(b->shows, 1);
    // The condition fails over four frames, yet one error is logged. The failing step counts as
    // not due, so B can play.
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 1u);
    EXPECT_TRUE(log_->ContainsPart("no row 22"));
}

TEST_F(GuideManagerTest, TheShowRoutineWaitsForTheLatestPresenterWithTheId) {
    auto a = Step(1);
    On("A", 1);
    manager_->Running = true;
    Frames(3);
    EXPECT_EQ(a->shows, 0);
    EXPECT_EQ(manager_->showingGuideId, 0);
    // The step has been picked and its routine is waiting for a presenter, so showingGuideStep()
    // already reports it while showingGuideId stays 0 until something is on screen.
    EXPECT_EQ(manager_->showingGuideStep(), 1);
    auto older = Presenter("Main");
    auto newer = Presenter("Main");
    Frames(1);
    EXPECT_EQ(a->shows, 1);
    EXPECT_EQ(manager_->showingGuideId, 1);
    // When two presenters share an id, the one created last is used and the older one stays
    // hidden.
    EXPECT_TRUE(newer.presenter->object().activeOwn());
    EXPECT_FALSE(older.presenter->object().activeOwn());
    a->finish = true;
    Frames(1);
    EXPECT_FALSE(newer.presenter->object().activeOwn());
    EXPECT_EQ(manager_->showingGuideId, 0);
}

TEST_F(GuideManagerTest, AStepWithoutPresenterStoresNothingAndBlocksItsTrigger) {
    Presenter("Main");
    // The empty presenter id is the case under test. The step is picked but never gets on screen,
    // and its trigger stays first in line, so B waits although "Main" exists for it.
    Step(1, [](GuideTrigger*) { return true; }, "");
    auto b = Step(2);
    On("A", 1);
    On("B", 2);
    manager_->Running = true;
    Frames(4);
    EXPECT_EQ(Stored(1), 0);
    EXPECT_EQ(manager_->showingGuideStep(), 1);
    EXPECT_EQ(b->shows, 0);
}

TEST_F(GuideManagerTest, APresenterDestroyedMidStepEndsItUnshownAndItReplays) {
    auto first = Presenter("Main");
    auto a = Step(1);
    GuideTrigger& old = On("A", 1);
    manager_->Running = true;
    Frames(2);
    ASSERT_EQ(manager_->showingGuideId, 1);
    // The screen is left: its presenter and trigger go.
    qf::Destroy(first.presenter->object());
    qf::Destroy(old.object());
    // The routine resumes, finds its presenter gone and ends as interrupted, which clears the
    // showing state without writing the flag.
    Frames(2);
    EXPECT_EQ(manager_->showingGuideId, 0);
    EXPECT_EQ(manager_->showingGuideStep(), 0);
    EXPECT_EQ(Stored(1), 0);
    // A new screen with a new trigger plays it again.
    Presenter("Main");
    On("A2", 1);
    Frames(3);
    // One start that was cut short plus one replay.
    EXPECT_EQ(a->shows, 2);
    EXPECT_EQ(manager_->showingGuideId, 1);
}

TEST_F(GuideManagerTest, StoreFlagsAndOneRecordPerStepAndRun) {
    std::vector<int> resets;
    auto make = [&](int id) {
        // Of the three callbacks the last is the reset one. It captures id by value because it
        // runs long after make has returned.
        auto s = std::make_shared<HeldStep>(id, [](GuideTrigger*) { return true; }, GuideStep::Action{},
                                            GuideStep::Action{}, [&resets, id] { resets.push_back(id); });
        manager_->AddGuide(s);
    };
    make(5);
    make(3);
    make(9);
    // Adding an id again keeps its old position, hence the reset order 5, 3, 9 below, with 3
    // appearing once.
    make(3);  // replaces 3 where it stands
    manager_->SetShown(3, true);
    // The second call stores the same flag but sends no second analytics record.
    manager_->SetShown(3, true);
    ASSERT_EQ(sink_->sent.size(), 1u);
    EXPECT_EQ(sink_->sent[0].id, "user_guide");
    EXPECT_EQ(sink_->sent[0].args, (std::vector<std::string>{"guide_id:GuideStep_3", "guide_name:GuideStep_3"}));
    EXPECT_TRUE(manager_->HasShown(3));
    EXPECT_FALSE(manager_->NeedShow(3));

    // Clearing writes 0 and keeps the key, whereas ResetAllGuide below removes the key itself.
    manager_->SetShown(5, false);
    EXPECT_EQ(Stored(5), 0);
    EXPECT_TRUE(qf::Store::current().HasKey("GuideStep_5"));
    EXPECT_TRUE(manager_->NeedShow(5));

    qf::Store::current().SetInt("GuideStep_77", 1);
    // An id without a registered step is neither shown nor needed, whatever the store holds for
    // it.
    EXPECT_FALSE(manager_->HasShown(77));
    EXPECT_FALSE(manager_->NeedShow(77));
    manager_->SetShown(77, false);
    EXPECT_EQ(Stored(77), 1);  // unregistered ids are left alone

    manager_->ResetAllGuide();
    EXPECT_EQ(resets, (std::vector<int>{5, 3, 9}));
    EXPECT_FALSE(qf::Store::current().HasKey("GuideStep_3"));
    EXPECT_FALSE(qf::Store::current().HasKey("GuideStep_5"));
    manager_->SetShown(3, true);
    // One record from before the reset and one after it: resetting lets step 3 be reported again
    // in the same run.
    EXPECT_EQ(sink_->sent.size(), 2u);
    EXPECT_EQ(GuideManager::GetEventName(104), "GuideEvent104");
}

TEST_F(GuideManagerTest, ASecondManagerRemovesItselfAndTargetsRegisterWhileEnabled) {
    Object& other = Object::Create("Guide2");
    auto& second = other.AddComponent<GuideManager>();
    EXPECT_EQ(GuideManager::Instance(), manager_);
    // The surplus manager is gone after a frame. Its object remains, so other can still be
    // queried.
    Frames(1);
    EXPECT_EQ(other.Get<GuideManager>(), nullptr);
    (void)second;

    Object& a = Image(*screen_, "TA", {0, 0}, {10, 10});
    auto& target = a.AddComponent<GuideTarget>();
    target.guidId = 4;
    // The id was set after the target was added and is still found, so the lookup works with the
    // target's current id.
    EXPECT_EQ(manager_->FindTarget(4), &target);
    target.SetEnabled(false);
    EXPECT_EQ(manager_->FindTarget(4), nullptr);
    target.SetEnabled(true);
    EXPECT_EQ(manager_->FindTarget(4), &target);
}

// The presenter hides its own object inside its creation: it must not see itself enabled.
struct CountingPresenter : GuidePresenter {
    int enables = 0;
    void OnEnabled() override { ++enables; }
};

// Creating the presenter switches its panel off and its content on. It is still listed among the
// presenters while inactive, which is how a step can find it and activate it later.
TEST_F(GuideManagerTest, APresenterHidesItselfAtCreationWithoutBeingEnabled) {
    Object& c = Canvas("GuideCanvas", 200);
    Object& panel = Element(c, "Panel", {0, 0}, {720, 1280});
    Object& content = Element(panel, "Content", {0, 0}, {720, 1280});
    content.SetActive(false);
    auto& p = panel.AddComponent<CountingPresenter>();
    EXPECT_FALSE(panel.activeOwn());
    EXPECT_TRUE(content.activeOwn());
    EXPECT_EQ(p.enables, 0);
    EXPECT_EQ(GuidePresenter::Presenters().size(), 1u);
    panel.SetActive(true);
    EXPECT_EQ(p.enables, 1);
}

}  // namespace

namespace {

TEST_F(GuideManagerTest, AnEventTriggerAddsItsTriggerOnceTheStepBeforeIsAnnounced) {
    Object& o = Image(*screen_, "Later", {0, 0}, {100, 100});
    auto& e = o.AddComponent<EventGuideTrigger>();
    // Both ids are set before the first frame, in which the component starts to listen.
    e.afterGuideId = 7;
    e.triggerGuideId = 8;
    Frames(1);
    EXPECT_EQ(GuideManager::GetEventName(7), "GuideEvent7");
    manager_->NotifyGuideFinished(6);
    EXPECT_EQ(o.Get<GuideTrigger>(), nullptr);
    manager_->NotifyGuideFinished(7);
    ASSERT_NE(o.Get<GuideTrigger>(), nullptr);
    EXPECT_EQ(o.Get<GuideTrigger>()->guidId, 8);
    manager_->NotifyGuideFinished(7);  // it stopped listening
    // Still one trigger after a second announcement of 7, since the first one ended the listening.
    EXPECT_EQ(o.GetAll<GuideTrigger>().size(), 1u);
    // A destroyed one stops listening too.
    Object& other = Image(*screen_, "Other", {0, 0}, {100, 100});
    auto& gone = other.AddComponent<EventGuideTrigger>();
    gone.afterGuideId = 9;
    Frames(1);
    qf::Destroy(other);
    Frames(1);
    // Zero covers both ways out: the first component stopped after firing, the second when it was
    // destroyed.
    EXPECT_EQ(qf::Messenger::listenerCount(), 0);
}

}  // namespace
