// The step kinds on a small fixture screen: dialog lines, the focus-and-text step, the mask's values, the
// click-through and the hand's pulse.
#include <gtest/gtest.h>

#include "engine/ui/tester.h"
#include "guide_test_support.h"

namespace {

using qf::Object;
using qf::Strong;
using qf::Vector2;
using Strings = std::vector<std::string>;

// The list is static, so it outlives a test and is shared by the receivers and the onClick handler
// further down, which lets one comparison check the order of calls across several objects.
// GuideStepsTest::SetUp clears it; without that, entries of an earlier test would turn up in the
// next.
Strings& Journal() {
    static Strings j;
    return j;
}

// Writes one entry per event, built from its tag and the event's name, such as "b1.down". The tag
// is set after AddComponent, so it has to be in place before the first press.
struct Receiver : qf::Component, qf::IPointerDownReceiver, qf::IPointerUpReceiver, qf::IPointerClickReceiver {
    std::string tag = "r";
    void OnPointerDown(qf::PointerEventData&) override { Journal().push_back(tag + ".down"); }
    void OnPointerUp(qf::PointerEventData&) override { Journal().push_back(tag + ".up"); }
    void OnPointerClick(qf::PointerEventData&) override { Journal().push_back(tag + ".click"); }
};

// A view whose end the test decides: canHide is the answer CanHide gives, and the counters tell
// whether Show and OnHide were called. Show has nothing to wait for, so a step that stays on
// screen afterwards is held by canHide and not by the routine.
struct TestView : GuideView {
    bool canHide = false;
    int shows = 0;
    int hides = 0;
    qf::Routine Show(Strong<GuidePresenter>) override {
        ++shows;
        co_return;
    }
    bool CanHide() override { return canHide; }
    void OnHide() override { ++hides; }
};

// An opening condition that holds for any trigger, so whether a step appears depends on the
// manager, the trigger and the stored progress.
bool Always(GuideTrigger*) { return true; }

class GuideStepsTest : public qf::test::GuideTest {
protected:
    // The base class goes first because it resets the world, and whatever was created before it
    // would be lost. Running is left for the test to set, so steps and triggers can be added
    // beforehand. Tests with a case table call this again for each case, which renews the raw
    // pointers.
    void SetUp() override {
        GuideTest::SetUp();
        Journal().clear();
        manager_ = &Manager();
        screen_ = &Canvas("Canvas");
        // 240 x 100 centred at screen (360, 300).
        fight_ = &Button(*screen_, "Fight", {0, -340}, {240, 100});
        fight_->clicked.Add([this] { ++fightClicks_; });
        // Other is centred at (360, 640 + 300) = (360, 940), well outside the hole around Fight,
        // so a click counted here would mean that the mask let a press through.
        other_ = &Button(*screen_, "Other", {0, 300}, {200, 100});
        other_->clicked.Add([this] { ++otherClicks_; });
        parts_ = Presenter("Main");
    }
    // The presenter id has to equal the one SetUp gave to Presenter. The manager and the caller
    // share the same step object, so a test can still change onlyDim or offset between this call
    // and the first show.
    std::shared_ptr<FocusAndTextStep> Focus(int id, std::string text = "出发！", GuideStep::Action after = {}) {
        auto s = std::make_shared<FocusAndTextStep>(id, std::move(text), Always, GuideStep::Action{}, std::move(after));
        s->presenterId = "Main";
        manager_->AddGuide(s);
        return s;
    }
    const qf::Material& Mat() { return *parts_.focus->material(); }
    GuideManager* manager_ = nullptr;
    Object* screen_ = nullptr;
    qf::UIButton* fight_ = nullptr;
    qf::UIButton* other_ = nullptr;
    int fightClicks_ = 0;
    int otherClicks_ = 0;
    qf::test::PresenterParts parts_;
};

// L1 appears in the first frame, and four more frames of 0.25 s make up its second. The press goes
// down in frame two and up in frame three, L1 still stands in frame four, and the remembered press
// takes effect in frame five.
TEST_F(GuideStepsTest, DialogLinesWaitTheirSecondAndShowTheSpeaker) {
    std::vector<ScriptData> lines(3);
    lines[0].dialog = "L1", lines[0].position = 1;
    lines[1].dialog = "L2", lines[1].position = 2;
    lines[2].dialog = "L3", lines[2].position = 3;
    auto step = std::make_shared<DialogStep>(10, lines, Always);
    step->presenterId = "Main";
    manager_->AddGuide(step);
    GuideTrigger& trigger = Trigger(fight_->object(), 10);
    manager_->Running = true;
    Frames(1);
    EXPECT_EQ(parts_.text->text(), "L1");
    EXPECT_TRUE(parts_.left->activeOwn());
    EXPECT_FALSE(parts_.right->activeOwn());
    // A press in the line's first second (on the fight button: the mask covers it) is remembered.
    qf::Input::QueuePointerDown({360, 300});
    Frames(1);
    qf::Input::QueuePointerUp({360, 300});
    Frames(2);
    EXPECT_EQ(parts_.text->text(), "L1");
    EXPECT_EQ(fightClicks_, 0);
    Frames(1);  // the fourth frame: the second is over
    EXPECT_EQ(parts_.text->text(), "L2");
    // Position 1 shows the left picture, 2 the right one and 3 neither, so each line also has to
    // switch off the picture of the line before it.
    EXPECT_FALSE(parts_.left->activeOwn());
    EXPECT_TRUE(parts_.right->activeOwn());
    EXPECT_FALSE(trigger.enabled());
    Frames(8);
    EXPECT_EQ(parts_.text->text(), "L2");  // no press, no next line
    Tap({100, 100});
    EXPECT_EQ(parts_.text->text(), "L3");
    EXPECT_FALSE(parts_.left->activeOwn());
    EXPECT_FALSE(parts_.right->activeOwn());
    Frames(4);
    Tap({100, 100});
    // The last line needs its press as well. The extra frame lets the manager store the step and
    // return to id 0, which means that no guide is showing.
    Frames(1);
    EXPECT_EQ(Stored(10), 1);
    EXPECT_EQ(manager_->showingGuideId, 0);
}

// Without lines there is neither a second to wait for nor a press to ask for, so both actions run
// within the first frame, in order. The stored value is checked one frame later.
TEST_F(GuideStepsTest, AnEmptyDialogRunsItsActionsWithoutWaiting) {
    Strings order;
    auto step = std::make_shared<DialogStep>(
        11, std::vector<ScriptData>{}, Always, [&](GuideTrigger*) { order.push_back("before"); },
        [&](GuideTrigger*) { order.push_back("after"); });
    step->presenterId = "Main";
    manager_->AddGuide(step);
    Trigger(fight_->object(), 11);
    manager_->Running = true;
    Frames(1);
    EXPECT_EQ(order, (Strings{"before", "after"}));
    Frames(1);
    EXPECT_EQ(Stored(11), 1);
}

// Six frames are 1.5 s, so the line's second is over when the tap comes, and canHide alone holds
// the step. No other tap follows the change of canHide: the end then comes within two frames.
TEST_F(GuideStepsTest, ADialogLineWithACustomViewEndsOnlyWhenTheViewCanHide) {
    std::vector<ScriptData> lines(1);
    lines[0].dialog = "L1";
    auto step = std::make_shared<DialogStep>(12, lines, Always);
    step->presenterId = "Main";
    manager_->AddGuide(step);
    Object& viewObject = Element(*screen_, "View", {0, 0}, {10, 10});
    auto& view = viewObject.AddComponent<TestView>();
    GuideTrigger& trigger = Trigger(fight_->object(), 12);
    trigger.guideView = qf::Ref<GuideView>(&view);
    manager_->Running = true;
    Frames(6);
    Tap({100, 100});
    Frames(2);
    EXPECT_EQ(Stored(12), 0);
    EXPECT_EQ(view.shows, 0);  // the dialog never shows the view itself
    view.canHide = true;
    Frames(2);
    EXPECT_EQ(Stored(12), 1);
    EXPECT_GE(view.hides, 1);
}

TEST_F(GuideStepsTest, AFocusStepPassesOnlyThePressInTheHole) {
    Strings after;
    auto step = Focus(101, "出发！", [&](GuideTrigger*) { after.push_back("after"); });
    Trigger(fight_->object(), 101);
    manager_->Running = true;
    Frames(2);
    // The mask's values match the button's rect.
    EXPECT_EQ(Mat().GetVector("_Center"), (qf::Material::Vec4{0, -340, 0, 0}));
    EXPECT_FLOAT_EQ(Mat().GetFloat("_Width"), 240);
    EXPECT_FLOAT_EQ(Mat().GetFloat("_Height"), 100);
    // The same place in two systems: the material holds the centre relative to the canvas centre,
    // (0, -340), while the click-through is measured on screen, (360 + 0, 640 - 340) = (360, 300).
    // Its initial 100 x 100 has given way to the button's size.
    qf::Rect hole = qf::UITester::ScreenRect(parts_.clickThrough->object());
    EXPECT_FLOAT_EQ(hole.width, 240);
    EXPECT_FLOAT_EQ(hole.height, 100);
    EXPECT_EQ(Centre(parts_.clickThrough->object()), (Vector2{360, 300}));
    // The button lies below the guide canvas and so counts as not clickable, yet its click arrives
    // further down, because the click-through over the hole passes it on.
    EXPECT_FALSE(qf::UITester::Clickable(fight_->object()));
    EXPECT_EQ(parts_.text->text(), "出发！");
    EXPECT_TRUE(parts_.hand->activeInTree());
    EXPECT_TRUE(parts_.hand->Get<ScaleUpAndDown>()->pulsing());
    Frames(4);
    Tap(Centre(other_->object()));  // on the mask
    Frames(2);
    EXPECT_EQ(otherClicks_, 0);
    EXPECT_EQ(manager_->showingGuideId, 101);
    Tap({360, 300});
    EXPECT_EQ(fightClicks_, 1);
    EXPECT_EQ(after, Strings{"after"});
    Frames(2);
    // Counted again after the step has closed: the click has to be passed on once and not repeated
    // while the presenter goes away.
    EXPECT_EQ(fightClicks_, 1);
    EXPECT_EQ(Stored(101), 1);
    EXPECT_FALSE(parts_.presenter->object().activeOwn());
}

// The hole follows the button within one frame, to (360 + 100, 640 - 300) = (460, 340). Once the
// target is destroyed, the focus item disables itself and leaves the last centre and width in the
// material, so the hole neither jumps nor collapses.
TEST_F(GuideStepsTest, TheHoleFollowsItsTargetAndKeepsItsLastPlace) {
    Focus(101);
    Trigger(fight_->object(), 101);
    manager_->Running = true;
    Frames(2);
    fight_->object().Get<qf::UIRect>()->SetAnchoredPosition({100, -300});
    Frames(1);
    EXPECT_EQ(Mat().GetVector("_Center"), (qf::Material::Vec4{100, -300, 0, 0}));
    EXPECT_EQ(Centre(parts_.clickThrough->object()), (Vector2{460, 340}));
    qf::Destroy(fight_->object());
    Frames(1);
    EXPECT_FALSE(parts_.focus->enabled());
    EXPECT_EQ(Mat().GetVector("_Center"), (qf::Material::Vec4{100, -300, 0, 0}));
    EXPECT_FLOAT_EQ(Mat().GetFloat("_Width"), 240);
}

TEST_F(GuideStepsTest, OnlyDimEndsOnAnyPressAndClearsOnlyClickFocusForGood) {
    auto step = Focus(102);
    step->onlyDim = true;
    Trigger(fight_->object(), 102);
    manager_->Running = true;
    Frames(5);
    EXPECT_FALSE(step->onlyClickFocus);
    // Zero width and height mean that there is no hole. The hand is a child of the click-through,
    // so switching that object off hides the hand too, and a tap at (100, 100), away from the
    // button, is enough to end the step.
    EXPECT_FLOAT_EQ(Mat().GetFloat("_Width"), 0);
    EXPECT_FLOAT_EQ(Mat().GetFloat("_Height"), 0);
    EXPECT_FALSE(parts_.clickThrough->object().activeOwn());
    EXPECT_FALSE(parts_.hand->activeInTree());
    Tap({100, 100});
    Frames(1);
    EXPECT_EQ(Stored(102), 1);
    // Clearing onlyDim does not bring onlyClickFocus back; whoever reuses such a step with a hole
    // has to set that flag again.
    step->onlyDim = false;
    EXPECT_FALSE(step->onlyClickFocus);
}

TEST_F(GuideStepsTest, TheTextOffsetHoldsForTheFirstShowOnly) {
    auto step = Focus(5001, "点击弓箭兵");
    step->offset = {0, 350};
    Trigger(fight_->object(), 5001);
    manager_->Running = true;
    Frames(2);
    EXPECT_EQ(parts_.textBox->Get<qf::UIRect>()->anchoredPosition(), (Vector2{0, 350}));
    Frames(3);
    Tap({360, 300});
    Frames(2);
    ASSERT_EQ(Stored(5001), 1);
    // The reset makes the same step object due once more. Its offset was used up by the first
    // show, so the text box is back at (0, 0), where Presenter had placed it.
    manager_->ResetAllGuide();
    Trigger(other_->object(), 5001);
    Frames(2);
    ASSERT_EQ(manager_->showingGuideId, 5001);
    EXPECT_EQ(parts_.textBox->Get<qf::UIRect>()->anchoredPosition(), (Vector2{0, 0}));
}

TEST_F(GuideStepsTest, ACustomViewStopsThePulseAndDecidesTheEnd) {
    Focus(6005, "将英雄拖入");
    Object& viewObject = Element(*screen_, "View", {0, 0}, {10, 10});
    auto& view = viewObject.AddComponent<TestView>();
    GuideTrigger& trigger = Trigger(fight_->object(), 6005);
    trigger.guideView = qf::Ref<GuideView>(&view);
    manager_->Running = true;
    Frames(2);
    EXPECT_FALSE(viewObject.activeOwn() && view.shows == 0);
    EXPECT_EQ(view.shows, 1);
    EXPECT_TRUE(viewObject.activeOwn());
    EXPECT_FALSE(parts_.hand->Get<ScaleUpAndDown>()->enabled());
    Frames(4);
    // This tap hits the hole and would end a plain focus step; here the step goes on because the
    // view does not allow hiding yet. When it does, no further tap is needed.
    Tap({360, 300});
    Frames(2);
    EXPECT_EQ(Stored(6005), 0);
    view.canHide = true;
    Frames(3);
    EXPECT_EQ(Stored(6005), 1);
    EXPECT_FALSE(viewObject.activeOwn());
}

TEST_F(GuideStepsTest, ATriggerDestroyedMidStepWarnsAndStillRunsAfterShow) {
    Strings after;
    Focus(103, "x", [&](GuideTrigger*) { after.push_back("after"); });
    GuideTrigger& trigger = Trigger(fight_->object(), 103);
    manager_->Running = true;
    Frames(5);
    // Destroys the trigger component and not the button it sits on, so the hole can still be
    // tapped. The closing action runs all the same, which means that such an action must not rely
    // on its trigger still being there.
    qf::Destroy(trigger);
    Frames(1);
    Tap({360, 300});
    Frames(2);
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Warning, "trigger不应该在此时就被销毁"));
    EXPECT_EQ(after, Strings{"after"});
    EXPECT_EQ(Stored(103), 1);
}

TEST_F(GuideStepsTest, TheFocusPrefersAGuideTargetThenTheTriggersTargetThenItsOwnObject) {
    struct Case {
        const char* name;
        bool guideTarget;
        bool triggerTarget;
        const char* focused;
    };
    // Each row takes away the strongest candidate of the row before, so the next one in line has
    // to win. The GuideTarget sits on a holder of its own and is matched by guidId 104, not by its
    // place in the tree.
    const Case cases[] = {
        {"guide target", true, true, "ByGuideTarget"},
        {"trigger target", false, true, "ByTrigger"},
        {"own object", false, false, "Fight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh world, or the targets of the previous row would still compete.
        // The store lasts for the whole test, which does no harm here because step 104 is not
        // completed in any case.
        TearDown();
        SetUp();
        Object& byTarget = Image(*screen_, "ByGuideTarget", {-200, 0}, {50, 50});
        Object& byTrigger = Image(*screen_, "ByTrigger", {200, 0}, {50, 50});
        if (c.guideTarget) {
            auto& t = Element(*screen_, "TargetHolder", {0, 0}, {1, 1}).AddComponent<GuideTarget>();
            t.guidId = 104;
            t.target = qf::Ref<Object>(&byTarget);
        }
        Focus(104);
        GuideTrigger& trigger = Trigger(fight_->object(), 104);
        if (c.triggerTarget) trigger.target = qf::Ref<Object>(&byTrigger);
        manager_->Running = true;
        Frames(2);
        ASSERT_NE(parts_.focus->target(), nullptr);
        EXPECT_EQ(parts_.focus->target()->object().name(), c.focused);
    }
}

TEST_F(GuideStepsTest, TheClickThroughStopsAtTheFirstButtonOrTrigger) {
    struct Case {
        const char* name;
        bool triggerWithoutButton;
        Strings expected;
    };
    const Case cases[] = {
        {"button", false, {"b1.down", "b1.up", "onClick", "b1.click"}},
        {"trigger", true, {"b1.down", "b1.up", "onClick", "b1.click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Journal().clear();
        // Stack at order 50 lies below the guide canvas at 200, and Over at 300 lies above it, so
        // the tap meets Through first. Img has neither button nor trigger and is passed over; B1
        // takes the press, and the missing b2 entries prove that it goes no further.
        Object& stack = Canvas("Stack", 50);
        Object& b2 = Image(stack, "B2", {0, 0}, {200, 200});
        b2.AddComponent<qf::UIButton>();
        b2.AddComponent<Receiver>().tag = "b2";
        Object& b1 = Image(stack, "B1", {0, 0}, {200, 200});
        if (c.triggerWithoutButton)
            Trigger(b1, 999);
        else
            b1.AddComponent<qf::UIButton>();
        b1.AddComponent<Receiver>().tag = "b1";
        Image(stack, "Img", {0, 0}, {200, 200});
        Object& over = Canvas("Over", 300);
        Object& throughObject = Image(over, "Through", {0, 0}, {100, 100});
        auto& through = throughObject.AddComponent<GuideClickThrough>();
        // onClick is expected between the release and the click of the object underneath, so its
        // handlers run before that object's own click handler.
        through.onClick.Add([] { Journal().push_back("onClick"); });
        Tap({360, 640});
        EXPECT_EQ(Journal(), c.expected);
    }
}

class GuidePulseTest : public qf::test::GuideTest {};

// The checks trace one loop: the scale falls to 0.7 by 0.4 s, is back at 1 by 0.8 s and rests
// there until 1.4 s. At 1.6 s the next loop is already shrinking the hand.
TEST_F(GuidePulseTest, TheHandPulsesWhileEnabled) {
    Object& hand = Image(Canvas("Canvas"), "PulseHand", {0, 0}, {40, 40});
    auto& pulse = hand.AddComponent<ScaleUpAndDown>();
    qf::RunFrames(4, 0.1);
    EXPECT_NEAR(hand.localScale().x, 0.7f, 1e-4);
    qf::RunFrames(4, 0.1);
    EXPECT_NEAR(hand.localScale().x, 1.0f, 1e-4);
    qf::RunFrames(6, 0.1);  // the pause
    EXPECT_NEAR(hand.localScale().x, 1.0f, 1e-4);
    qf::RunFrames(2, 0.1);
    float mid = hand.localScale().x;
    EXPECT_LT(mid, 0.99f);  // the next loop began at 1.4 s
    // Disabling freezes the scale where it stands instead of putting it back to 1, so the value is
    // unchanged after another 0.5 s.
    pulse.SetEnabled(false);
    qf::RunFrames(5, 0.1);
    EXPECT_FLOAT_EQ(hand.localScale().x, mid);
    EXPECT_FALSE(pulse.pulsing());
}

}  // namespace
