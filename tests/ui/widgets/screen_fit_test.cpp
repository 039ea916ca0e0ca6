// Screen-fitting layout components: a share of the screen's height or width, a linear scale of the aspect, and the
// scale-up of a rectangle wider than the canvas's reference width.
#include <gtest/gtest.h>

#include "engine/frame/testing.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_test_support.h"
#include "ui/ui_components.h"
#include "ui/widgets/layout_widgets.h"

namespace {

class ScreenFitTest : public qf::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterUIScreens();
    }
};

TEST_F(ScreenFitTest, SelfAdaptionFitsAShareOfTheScreenWhenEnabled) {
    qf::Object& canvas = Canvas();
    struct Case {
        SelfAdaption::Pattern pattern;
        qf::Vector2 size;
        float scale;
    };
    // Headless screen 720 x 1280; the rect starts at 200 x 100.
    const Case cases[] = {{SelfAdaption::Pattern::HeightRatio, {200, 640}, 1},
                          {SelfAdaption::Pattern::WidthRatio, {360, 100}, 1},
                          {SelfAdaption::Pattern::Linear, {200, 100}, 0.5f + 0.25f * 1280 / 720}};
    for (const Case& c : cases) {
        qf::Object& o = Element(canvas, "Fit", {0, 0}, {200, 100});
        o.SetActive(false);
        auto& fit = o.AddComponent<SelfAdaption>();
        fit.pattern = c.pattern;
        fit.m_heightRatio = 0.5f;
        fit.m_widthRatio = 0.5f;
        fit.m_linera_b = 0.5f;
        fit.m_linear_k = 0.25f;
        o.SetActive(true);
        EXPECT_EQ(o.Get<qf::UIRect>()->sizeDelta(), c.size);
        EXPECT_FLOAT_EQ(o.localScale().x, c.scale);
    }
}

TEST_F(ScreenFitTest, MatchWidthScaleScalesUpOnlyPastTheReferenceWidth) {
    qf::Object& canvas = Canvas();
    canvas.AddComponent<qf::UIScaler>();  // reference 720 wide
    qf::Object& wide = Element(canvas, "Wide", {0, 0}, {1080, 100});
    wide.AddComponent<MatchWidthScale>();
    qf::Object& narrow = Element(canvas, "Narrow", {0, 0}, {600, 100});
    narrow.AddComponent<MatchWidthScale>();
    qf::RunFrames(2);
    EXPECT_FLOAT_EQ(wide.localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(narrow.localScale().x, 1.0f);
}

}  // namespace
