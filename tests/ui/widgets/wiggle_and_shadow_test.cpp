// The wiggle's timing and its return to rest when switched off; outline and shadow that follow the font size.
#include <gtest/gtest.h>

#include "engine/frame/testing.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_test_support.h"
#include "ui/ui_components.h"
#include "ui/widgets/shadow_text.h"
#include "ui/widgets/ui_wiggle.h"

namespace {

class WiggleTest : public qf::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterUIScreens();
    }
    // The local z rotation in -180..180 degrees.
    static float Z(const qf::Object& o) {
        float z = o.localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

TEST_F(WiggleTest, SwingsOnTimeAndTurnsBackWhenDisabled) {
    qf::Object& canvas = Canvas();
    qf::Object& card = Element(canvas, "Card", {0, 0}, {100, 140});
    auto& w = card.AddComponent<UIWiggle>();
    qf::RunSeconds(0.06);
    EXPECT_NEAR(Z(card), -3.0f, 1e-3f);
    qf::RunSeconds(0.1);
    EXPECT_NEAR(Z(card), 3.0f, 1e-3f);
    qf::RunSeconds(0.1);
    EXPECT_NEAR(Z(card), -3.0f, 1e-3f);
    qf::RunSeconds(0.04);  // mid-swing
    w.SetEnabled(false);
    float at = Z(card);
    EXPECT_NE(at, 0.0f);
    qf::RunSeconds(0.12);
    EXPECT_NEAR(Z(card), 0.0f, 1e-3f);
    qf::RunSeconds(0.3);  // the swing routine is gone, the card stays at rest
    EXPECT_NEAR(Z(card), 0.0f, 1e-3f);

    // Removed while wiggling: back to rest as well.
    w.SetEnabled(true);
    qf::RunSeconds(0.1);
    qf::Destroy(w);
    qf::RunSeconds(0.15);
    EXPECT_NEAR(Z(card), 0.0f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(WiggleTest, ShadowTextScalesOutlineAndShadowWithTheFontSize) {
    qf::Object& canvas = Canvas();
    qf::Object& o = Element(canvas, "Label", {0, 0}, {300, 60});
    o.SetActive(false);
    o.AddComponent<qf::UIText>().SetFontSize(40);
    o.AddComponent<qf::UIOutline>();
    auto& outline = o.AddComponent<qf::UIOutline>();  // the last outline is the one kept
    auto& shadow = o.AddComponent<qf::UIShadow>();
    auto& st = o.AddComponent<ShadowText>();
    st.borderExtra = 1;
    st.shadowExtra = 2;
    o.SetActive(true);
    EXPECT_EQ(st.textSize, 40);
    st.UpdateText();
    EXPECT_EQ(outline.distance, qf::Vector2(3, 3));
    EXPECT_EQ(outline.circleCount, 2);
    EXPECT_EQ(shadow.distance.x, 0.0f);
    // 40 / 15 + 2 in single precision is a tie between two floats and rounds to even (-4.666667); within an ulp of
    // the -4.6666665 a wider intermediate gives.
    EXPECT_FLOAT_EQ(shadow.distance.y, -4.6666665f);
    EXPECT_EQ(o.GetAll<qf::UIOutline>()[0]->circleCount, 1);  // the first outline is left alone
    st.textSize = 60;
    st.UpdateText();
    EXPECT_EQ(o.Get<qf::UIText>()->fontSize(), 60);
}

}  // namespace
