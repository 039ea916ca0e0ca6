// Controls and bindings: clicks through the router and from code, template bindings, toggles and sliders that notify
// only on change, progress bars, and listener isolation.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "ui_test_support.h"

namespace {

using qf::Object;
using qf::UIButton;

// Exercises UI controls both ways they are driven, by taps at screen points and by calls such as
// PerformClick and SetValue, then compares what listeners recorded in local vectors and counters.
// TestShop is the target for template bindings: the fixture registers its methods by name, a
// loaded template refers to those names, and its call log shows which copy was reached and with
// what argument. An element placed at {0, 0} on the canvas is centred on screen point (360, 640),
// with y growing upwards, and the literal tap points follow from that.
struct TestShop : qf::Component {
    static constexpr std::string_view kTypeName = "TestShop";
    std::vector<std::string> calls;
    void Buy() { calls.push_back("Buy"); }
    void Claim(int multiply) { calls.push_back("领取 " + std::to_string(multiply)); }
};

class UIControlsTest : public qf::test::UITest {
protected:
    // Registration has to come before a test body loads a template, because a binding to an
    // unregistered method makes the load throw.
    void SetUp() override {
        UITest::SetUp();
        qf::Components::Register<TestShop>();
        qf::UIActions::Register<TestShop>("Buy", &TestShop::Buy);
        // The extra int type lets the binding carry an argument: the template supplies the 2 that
        // Claim logs as "领取 2".
        qf::UIActions::Register<TestShop, int>("领取", &TestShop::Claim);
    }
};

TEST_F(UIControlsTest, TemplateBindingsCallRegisteredMethodsAndSurviveRemoveAll) {
    Object& canvas = Canvas();
    auto t = qf::Resources::Load<qf::Template>("Tests/ShopPanel");
    // A fatal check, since the next line dereferences the template.
    ASSERT_TRUE(t);
    Object& panel = qf::Instantiate(*t, &canvas, false);
    auto* shop = panel.Get<TestShop>();
    auto* buy = panel.Find("Buy")->Get<UIButton>();
    auto* claim = panel.Find("Claim")->Get<UIButton>();
    int extra = 0;
    buy->clicked.Add([&] { ++extra; });
    Tap(Centre(buy->object()));
    Tap(Centre(claim->object()));
    // Comparing the whole vector also proves that one tap makes one call, in tap order.
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"Buy", "领取 2"}));
    EXPECT_EQ(extra, 1);
    buy->clicked.RemoveAll();  // the template's binding stays
    buy->PerformClick();
    // The last entry was "领取 2" before this click, so "Buy" at the back can only come from the new
    // call.
    EXPECT_EQ(shop->calls.back(), "Buy");
    EXPECT_EQ(extra, 1);
    // A copy keeps its bindings, retargeted to the copy.
    shop->calls.clear();
    // Copies the live panel, not the template, so the bindings have to be carried over from an
    // existing object.
    Object& copy = qf::Instantiate(panel, &canvas, false);
    copy.Find("Buy")->Get<UIButton>()->PerformClick();
    EXPECT_EQ(copy.Get<TestShop>()->calls, (std::vector<std::string>{"Buy"}));
    // The original's log was cleared just before the copy, so a binding still aimed at the
    // original would show up here.
    EXPECT_TRUE(shop->calls.empty());
}

TEST_F(UIControlsTest, UnknownBoundMethodIsALoadError) {
    // The bad name surfaces when the template is loaded, before anything is instantiated or
    // clicked.
    EXPECT_THROW(qf::Resources::Load<qf::Template>("Tests/BadBinding"), qf::JsonError);
}

TEST_F(UIControlsTest, PerformClickIgnoresInteractiveButTapsDoNot) {
    Object& canvas = Canvas();
    UIButton& b = Button(canvas, "Fight", {0, 0}, {200, 100});
    int clicks = 0;
    b.clicked.Add([&] { ++clicks; });
    // Placed between two counting listeners on purpose: a click adds 2 only if the call continues
    // past the throw.
    b.clicked.Add([] { throw std::runtime_error("listener fault"); });
    b.clicked.Add([&] { ++clicks; });
    qf::ScopedLogCapture logs;
    b.SetInteractive(false);
    // The button is centred on this point, so the missing click is due to the interactive flag and
    // not to a tap that misses.
    Tap({360, 640});
    EXPECT_EQ(clicks, 0);
    b.PerformClick();
    EXPECT_EQ(clicks, 2);  // the throwing listener is logged and the rest run
    EXPECT_TRUE(logs->ContainsPart("listener fault"));
    b.SetInteractive(true);
    // A group above that is not interactive, or a disabled component, stops taps too.
    auto& g = canvas.AddComponent<qf::UIGroup>();
    // The button itself is interactive again by now, so only the group on its parent canvas can be
    // what stops the tap.
    g.interactive = false;
    Tap({360, 640});
    EXPECT_EQ(clicks, 2);
    g.interactive = true;
    b.SetEnabled(false);
    Tap({360, 640});
    EXPECT_EQ(clicks, 2);
    b.SetEnabled(true);
    Tap({360, 640});
    // With all three switches restored a tap gets through again: 2 from PerformClick plus 2 from
    // this tap.
    EXPECT_EQ(clicks, 4);
    // Lookups by (category, name) include inactive buttons.
    b.category = "MainScene";
    b.name = "Fight";
    b.object().SetActive(false);
    EXPECT_EQ(UIButton::Find("MainScene", "Fight"), &b);
}

TEST_F(UIControlsTest, TogglesAndSlidersNotifyOnlyOnRealChanges) {
    Object& canvas = Canvas();
    auto& music = Image(canvas, "音乐", {0, 0}, {100, 100}).AddComponent<qf::UIToggle>();
    std::vector<bool> seen;
    music.changed.Add([&](bool on) { seen.push_back(on); });
    // The toggle starts off, so this is no change. The silent setter then turns it on, which makes
    // SetOn(true) no change either, and the tap below is the first call that notifies.
    music.SetOn(false);
    music.SetOnWithoutNotify(true);
    music.SetOn(true);
    EXPECT_TRUE(seen.empty());
    Tap({360, 640});
    EXPECT_EQ(seen, (std::vector<bool>{false}));

    // A group keeps at most one on.
    auto& group = canvas.AddComponent<qf::UIToggleGroup>();
    auto& a = Image(canvas, "A", {-200, 300}, {100, 100}).AddComponent<qf::UIToggle>();
    auto& b = Image(canvas, "B", {200, 300}, {100, 100}).AddComponent<qf::UIToggle>();
    a.group = b.group = qf::Ref<qf::UIToggleGroup>(&group);
    a.SetOn(true);
    b.SetOn(true);
    // Turning b on switched a off through the shared group, with no direct call on a.
    EXPECT_FALSE(a.on());
    EXPECT_TRUE(group.AnyOn());

    Object& track = Image(canvas, "hpSlider", {0, -300}, {200, 40});
    auto& slider = track.AddComponent<qf::UISlider>();
    slider.min = 0;
    slider.max = 10;
    slider.wholeNumbers = true;
    std::vector<float> values;
    slider.changed.Add([&](float v) { values.push_back(v); });
    // Trace: 3.4 rounds to 3 and notifies, 3.2 rounds to the same 3 and stays silent, NaN is
    // ignored, and 99 is clamped to the maximum 10 and notifies.
    slider.SetValue(3.4f);
    slider.SetValue(3.2f);  // rounds to the same whole number
    slider.SetValue(NAN);
    slider.SetValue(99);
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    // The 200-wide track is centred on x 360, so it starts at 260, and 310 is 50 / 200 of the way
    // along. On a range of 0 to 10 that gives 2.5.
    Tap({360 - 100 + 50, 340});          // a quarter along the track
    EXPECT_FLOAT_EQ(slider.value(), 2);  // 2.5 rounds half to even
}

TEST_F(UIControlsTest, ProgressBarInstantAndAnimated) {
    Object& canvas = Canvas();
    Object& o = Image(canvas, "Bar", {0, 0}, {300, 20});
    // Get returns a pointer, and [0] turns it into a reference.
    auto& fill = Image(o, "Fill", {0, 0}, {300, 20}).Get<qf::UIImage>()[0];
    fill.kind = qf::UIImageKind::Filled;
    auto& bar = o.AddComponent<qf::UIProgressBar>();
    bar.fill = qf::Ref<qf::UIImage>(&fill);
    bar.SetMax(200);
    bar.SetValue(150);
    EXPECT_FLOAT_EQ(bar.currentValue(), 150);  // no speed: at once
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.75f);
    bar.animationSpeed = 100;
    // At 100 units a second the way from 150 to 50 takes one second. value() jumps to the target
    // while currentValue() travels.
    bar.SetValue(50);
    EXPECT_FLOAT_EQ(bar.value(), 50);
    EXPECT_FLOAT_EQ(bar.currentValue(), 150);
    qf::RunSeconds(0.5);
    // The tolerance is about 0.02 seconds of travel, which leaves room for movement in whole
    // frames.
    EXPECT_NEAR(bar.currentValue(), 100, 2.01);
    qf::RunSeconds(1);
    // 1.5 seconds in total is longer than the move needs, so this also checks that the bar stops
    // at its target.
    EXPECT_FLOAT_EQ(bar.currentValue(), 50);
    // The second argument skips the animation although a speed is set.
    bar.SetValue(180, true);
    EXPECT_FLOAT_EQ(bar.currentValue(), 180);
    bar.SetMin(200);
    EXPECT_EQ(bar.fraction(), 0);  // max equal to min reads 0, never NaN
}

TEST_F(UIControlsTest, TextFieldTypesEndsEditsAndReadsWholeNumbers) {
    Object& canvas = Canvas();
    Object& o = Image(canvas, "inputField_Level", {0, 0}, {300, 60});
    auto& shown = Element(o, "Text", {0, 0}, {300, 60}).AddComponent<qf::UIText>();
    auto& field = o.AddComponent<qf::UITextField>();
    field.textComponent = qf::Ref<qf::UIText>(&shown);
    field.contentKind = qf::UITextContent::IntegerNumber;
    std::vector<std::string> ends, changes;
    field.endEdit.Add([&](std::string t) { ends.push_back(t); });
    field.changed.Add([&](std::string t) { changes.push_back(t); });
    qf::UITester ui;
    ASSERT_TRUE(ui.Click(o)) << ui.lastError();
    ui.Step(2);
    EXPECT_TRUE(qf::UIRouter::editingText());
    // The letter is dropped by the integer filter, leaving "-123". The text typed in one step
    // raises a single change.
    ui.Type("-12a3");
    ui.Step(1);
    EXPECT_EQ(field.text(), "-123");
    EXPECT_EQ(shown.text(), "-123");
    // Key down and key up are queued on either side of a step, so the field sees the press in a
    // frame of its own.
    qf::Input::QueueKeyDown(qf::Key::Backspace);
    ui.Step(1);
    qf::Input::QueueKeyUp(qf::Key::Backspace);
    qf::Input::QueueKeyDown(qf::Key::Return);
    ui.Step(1);
    qf::Input::QueueKeyUp(qf::Key::Return);
    EXPECT_EQ(ends, (std::vector<std::string>{"-12"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"-123", "-12"}));
    EXPECT_FALSE(qf::UIRouter::editingText());
    // Focus again, then a press elsewhere ends the edit; set from code raises nothing.
    field.Focus();
    // Set while the field has focus: the later end of edit reports "7", yet the count of changes
    // stays at 2.
    field.SetText("7");
    // The field covers x 210 to 510 and y 610 to 670, so this point is well outside it. The press
    // alone ends the edit, with no release.
    ui.PressAt({10, 10});
    ui.Step(1);
    EXPECT_EQ(ends, (std::vector<std::string>{"-12", "7"}));
    EXPECT_EQ(changes.size(), 2u);
    // Not interactive: typing does nothing.
    field.SetInteractive(false);
    field.Focus();
    ui.Type("9");
    ui.Step(1);
    EXPECT_EQ(field.text(), "7");
}

TEST_F(UIControlsTest, DropdownOpensAboveEverythingAndClosesOnChoiceOrOutsideTap) {
    Object& canvas = Canvas();
    Object& o = Image(canvas, "dropdown_Level", {0, 300}, {300, 60});
    auto& caption = Element(o, "Label", {0, 0}, {300, 60}).AddComponent<qf::UIText>();
    auto& dd = o.AddComponent<qf::UIDropdown>();
    dd.caption = qf::Ref<qf::UIText>(&caption);
    std::vector<std::string> levels;
    for (int i = 1; i <= 200; ++i) levels.push_back(std::to_string(i));
    dd.SetOptions(levels);
    // The caption follows the options at once, showing the one at index 0.
    EXPECT_EQ(caption.text(), "1");
    std::vector<int> seen;
    dd.changed.Add([&](int v) { seen.push_back(v); });
    auto popup = qf::Popups::Get("Plain");
    qf::UITester ui;
    ASSERT_TRUE(ui.Click(o)) << ui.lastError();
    ui.Step(2);
    ASSERT_TRUE(dd.isOpen());
    // Shown after the list has opened, so plain order of opening would put the popup on top of it.
    popup->ShowNow();  // the list stays above popups
    // Items are named by index from 0, so "Item 2" is the third option: value 2, caption "3".
    ASSERT_TRUE(ui.Click("DropdownList/Item 2")) << ui.lastError();
    ui.Step(2);
    EXPECT_FALSE(dd.isOpen());
    EXPECT_EQ(dd.value(), 2);
    EXPECT_EQ(caption.text(), "3");
    EXPECT_EQ(seen, (std::vector<int>{2}));
    popup->Hide(true);
    ui.Step(1);
    ASSERT_TRUE(ui.Click(o)) << ui.lastError();
    ui.Step(2);
    ASSERT_TRUE(dd.isOpen());
    ui.PressAt({700, 20});
    ui.Step(1);
    ui.ReleaseAt({700, 20});
    ui.Step(2);
    EXPECT_FALSE(dd.isOpen());
    // Closing by an outside tap chooses nothing, so no second notification arrives.
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
