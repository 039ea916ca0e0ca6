// Rich-text helpers and the animation widgets under the fake clock.
#include <gtest/gtest.h>

#include <string>

#include "engine/frame/testing.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_test_support.h"
#include "ui/ui_components.h"
#include "ui/widgets/animation_widgets.h"
#include "ui/widgets/color_string_utils.h"
#include "ui/widgets/layout_widgets.h"

namespace {

using qf::Object;

TEST(ColorStringUtilsTest, TagsAndStrikes) {
    struct Case {
        std::string got, want;
    };
    // The strike mark is the combining character U+0336, in UTF-8 the bytes CC B6, placed after
    // the character it strikes. The expected strings are split into pieces because a hex escape
    // takes in every hex digit that follows: "\xB6b" would be read as one escape, not as the byte
    // and a letter b.
    const Case cases[] = {
        {ColorStringUtils::GetColorString("x", "FF0000"), "<color=#FF0000>x</color>"},
        {ColorStringUtils::GetColorString("x", qf::Color(1, 0, 0)), "<color=#FF0000>x</color>"},
        // Channels clamp to 0..1; 0.5 * 255 = 127.5 rounds away from zero; alpha is left out.
        {ColorStringUtils::GetColorString("y", qf::Color(2, -1, 0.5f, 0.2f)), "<color=#FF0080>y</color>"},
        {ColorStringUtils::GetColorString("", qf::Color(0.7215686f, 0.6705883f, 1)), "<color=#B8ABFF></color>"},
        {ColorStringUtils::Bold("粗"), "<b>粗</b>"},
        {ColorStringUtils::GetStrikeString("abc"), "a\xCC\xB6" "b\xCC\xB6" "c\xCC\xB6"},
        {ColorStringUtils::GetStrikeString(""), ""},
        // A multi-byte character is struck once, not per byte.
        {ColorStringUtils::GetStrikeString("金1"), "金\xCC\xB6" "1\xCC\xB6"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

class WidgetsTest : public qf::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterUIScreens();
    }
};

TEST_F(WidgetsTest, DelayEnableSwitchesItemsOnAfterTheirAddedDelays) {
    Object& canvas = Canvas();
    Object& host = Element(canvas, "Host", {0, 0}, {10, 10});
    Object& a = Element(canvas, "A", {0, 0}, {10, 10});
    Object& b = Element(canvas, "B", {0, 0}, {10, 10});
    host.SetActive(false);
    auto& d = host.AddComponent<DelayEnable>();
    // Delays add up along the list: A is due at 0.5 s and B at 0.5 + 0.5 = 1.0 s. The checks fall
    // 0.04 s to either side, at 0.46, 0.54, 0.96 and 1.04 s, which leaves room for whole frames.
    d.items = {{0.5f, {qf::Ref<Object>(&a)}}, {0.5f, {qf::Ref<Object>(&b)}}};
    host.SetActive(true);
    // Enabling the host is what switches the items off; both were active until then.
    EXPECT_FALSE(a.activeOwn());
    EXPECT_FALSE(b.activeOwn());
    qf::RunSeconds(0.46);
    EXPECT_FALSE(a.activeOwn());
    qf::RunSeconds(0.08);
    EXPECT_TRUE(a.activeOwn());
    EXPECT_FALSE(b.activeOwn());
    qf::RunSeconds(0.42);
    EXPECT_FALSE(b.activeOwn());
    qf::RunSeconds(0.08);
    EXPECT_TRUE(b.activeOwn());

    // An empty list does nothing, and no routine is left running.
    Object& empty = Element(canvas, "Empty", {0, 0}, {10, 10});
    auto& e = empty.AddComponent<DelayEnable>();
    qf::RunFrames(2);
    EXPECT_EQ(e.routineCount(), 0);
}

TEST_F(WidgetsTest, DelayEnableChildShowsChildrenOneIntervalApart) {
    Object& canvas = Canvas();
    Object& host = Element(canvas, "Host", {0, 0}, {10, 10});
    host.SetActive(false);
    Object* kids[3];
    for (int i = 0; i < 3; ++i) kids[i] = &Element(host, "C" + std::to_string(i), {0, 0}, {10, 10});
    host.AddComponent<DelayEnableChild>().interval = 0.2f;
    host.SetActive(true);
    for (Object* k : kids) EXPECT_FALSE(k->activeOwn());
    qf::RunFrames(1);  // the first frame starts the routine
    // Time already run since the routine began. For the first child, due at 0.2 s, the loop runs
    // to 0.16 and then 0.22 s; for the second, due at 0.4 s, it runs 0.14 s more to 0.36 and then
    // 0.42 s.
    double at = 0;
    for (int i = 0; i < 3; ++i) {
        double due = 0.2 * (i + 1);
        qf::RunSeconds(due - 0.04 - at);
        EXPECT_FALSE(kids[i]->activeOwn()) << i;
        qf::RunSeconds(0.06);
        EXPECT_TRUE(kids[i]->activeOwn()) << i;
        at = due + 0.02;
    }
}

TEST_F(WidgetsTest, AnimateOnEnableGrowsOnceWithOvershoot) {
    Object& canvas = Canvas();
    Object& o = Element(canvas, "Grow", {0, 0}, {10, 10});
    o.SetActive(false);
    // The scale is set before the component first wakes, since it is the size the animation must
    // end at; enabling then drops it to 0.
    o.SetLocalScale({2, 2, 2});
    o.AddComponent<AnimateOnEnable>();
    o.SetActive(true);
    EXPECT_EQ(o.localScale().x, 0.0f);
    float peak = 0;
    // The overshoot exists only between start and end, so the highest scale is sampled after every
    // frame. The 20 frames must also cover the whole animation, as the final scale is checked
    // right after.
    for (int i = 0; i < 20; ++i) {
        qf::RunFrames(1);
        peak = std::max(peak, o.localScale().x);
    }
    EXPECT_GT(peak, 2.0f);
    EXPECT_FLOAT_EQ(o.localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(o.localScale().z, 2.0f);
    // A second enable does nothing.
    o.SetActive(false);
    o.SetActive(true);
    // A restarted animation would still be away from 2 after a single frame, so one frame is
    // enough to tell.
    qf::RunFrames(1);
    EXPECT_FLOAT_EQ(o.localScale().x, 2.0f);
}

TEST_F(WidgetsTest, ImageSwitcherShowsTheNewIndexNextFrame) {
    Object& canvas = Canvas();
    Object& o = Image(canvas, "Box", {0, 0}, {10, 10});
    auto& s = o.AddComponent<ImageSwitcher>();
    s.image = qf::Ref<qf::UIImage>(o.Get<qf::UIImage>());
    // The sprites are null and carry just a name, which is all spriteName needs.
    s.sprites = {{nullptr, "closed"}, {nullptr, "open"}};
    qf::RunFrames(1);
    EXPECT_EQ(o.Get<qf::UIImage>()->spriteName(), "closed");
    s.index = 1;
    qf::RunFrames(1);
    EXPECT_EQ(o.Get<qf::UIImage>()->spriteName(), "open");
    // An index outside the list clears the image instead of failing every frame.
    s.index = 5;
    qf::RunFrames(2);
    EXPECT_EQ(o.Get<qf::UIImage>()->spriteName(), "");
}

TEST_F(WidgetsTest, SameSizeAsFollowsTheTargetAndPlacesIt) {
    Object& canvas = Canvas();
    Object& target = Element(canvas, "Target", {0, 0}, {100, 40});
    Object& self = Element(canvas, "Frame", {0, 0}, {10, 10});
    auto& s = self.AddComponent<SameSizeAs>();
    s.target = qf::Ref<qf::UIRect>(target.Get<qf::UIRect>());
    // Padding is added to the target's size: 150 + 20 by 60 + 10 gives 170 x 70. The four margins
    // move the target, not the frame: x is left - right = 5 - 2 = 3, y is bottom - top = 4 - 1 =
    // 3.
    s.padding = {20, 10};
    s.left = 5;
    s.right = 2;
    s.top = 1;
    s.bottom = 4;
    qf::RunFrames(2);
    // Resized after the first layout has settled, so the test proves that the size is followed and
    // not just copied once.
    target.Get<qf::UIRect>()->SetSizeDelta({150, 60});
    qf::RunFrames(1);
    EXPECT_EQ(self.Get<qf::UIRect>()->size(), qf::Vector2(170, 70));
    EXPECT_EQ(target.Get<qf::UIRect>()->anchoredPosition(), qf::Vector2(3, 3));
}

TEST_F(WidgetsTest, BlinkAndBobLoopForever) {
    Object& canvas = Canvas();
    Object& lamp = Image(canvas, "Lamp", {0, 0}, {10, 10});
    auto& blink = lamp.AddComponent<ImageBlink>();
    blink.image = qf::Ref<qf::UIImage>(lamp.Get<qf::UIImage>());
    // Despite its name this is the length of a cycle in seconds: 0.8 s is two cycles, and 0.2 s
    // more is half a cycle, where alpha reaches 0. The 0.06 tolerance allows for a frame's worth
    // of fading.
    blink.frequency = 0.4f;
    Object& bob = Object::Create("Bob");
    bob.AddComponent<UpAndDown>().frequency = 2;  // 0.25 s up, 0.25 s down, 0.5 s rest
    qf::RunFrames(1);
    // Two whole cycles on: the image is back at full alpha, faded out mid-cycle.
    qf::RunSeconds(0.8);
    EXPECT_NEAR(lamp.Get<qf::UIImage>()->color.a, 1.0f, 0.06f);
    qf::RunSeconds(0.2);
    EXPECT_NEAR(lamp.Get<qf::UIImage>()->color.a, 0.0f, 0.06f);
    // The bob: up by one at 0.25 s, back down at 0.5 s, still there through the rest, up again in the next cycle.
    EXPECT_NEAR(bob.position().y, 0.0f, 1e-4f);  // 1.0 s: a cycle has just ended
    qf::RunSeconds(0.24);
    EXPECT_GT(bob.position().y, 0.9f);  // at the top, give or take a frame
    // About 0.74 s into the cycle, which is inside the rest that follows the way down.
    qf::RunSeconds(0.5);
    EXPECT_NEAR(bob.position().y, 0.0f, 1e-4f);
}

TEST_F(WidgetsTest, DisableActionRunsItsTemplateBindingWhenSwitchedOff) {
    Object& canvas = Canvas();
    Object& o = Element(canvas, "Panel", {0, 0}, {10, 10});
    auto& view = o.AddComponent<qf::UIView>();
    auto& d = o.AddComponent<DisableAction>();
    // The binding is built by hand in place of template data: a target component, the name of the
    // call and its argument.
    d.action.bindings.push_back({});
    d.action.bindings.back().target = qf::Ref<qf::Component>(&view);
    d.action.bindings.back().call = "Hide";
    d.action.bindings.back().arg = true;
    qf::RunFrames(1);
    EXPECT_TRUE(view.IsVisible());
    // No frame is run before the check, so the binding must fire inside SetEnabled itself.
    d.SetEnabled(false);
    EXPECT_FALSE(view.IsVisible());
}

}  // namespace
