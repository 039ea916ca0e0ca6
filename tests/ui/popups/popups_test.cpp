// The shared tip, the text dialog and the choice buttons, on the shipped popup templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/content/resources.h"
#include "engine/frame/input.h"
#include "engine/frame/testing.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_test_support.h"
#include "ui/popups/dialog_utils.h"
#include "ui/popups/switch_popup.h"
#include "ui/ui_components.h"

namespace {

using qf::Object;

// Shows popups from the templates in the source tree and follows them over simulated time, with
// taps, key presses and direct clicks as input. SetUp registers the screen components before it
// sets the resource root, and both must be done before a popup is requested. Tests keep popup
// handles, which can outlast the popup, so visibility is asked through Showing. Waits are chosen
// around the two-second life of a tip and the shorter show and hide animations.
class PopupsTest : public qf::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterUIScreens();
        qf::Resources::SetRoot(QF_SOURCE_DIR "/assets");
    }
    // Alive is tested first, because the handle must not be followed once its popup is gone.
    static bool Showing(const qf::PopupHandle& p) { return p.alive() && p->IsVisible(); }
    static std::string Label(const qf::PopupHandle& p, size_t i) {
        return p->labels.at(i)->Get<qf::UIText>()->text();
    }
};

TEST_F(PopupsTest, TwoTipsAreTwoPopupsEachGoneTwoSecondsAfterItsOwnShow) {
    Canvas();
    auto first = DialogUtils::ShowTextTips("钻石不足", false);
    qf::RunSeconds(1.0);
    auto second = DialogUtils::ShowTextTips("金币不足", false);
    EXPECT_NE(first.tryGet(), second.tryGet());
    EXPECT_EQ(Label(first, 0), "钻石不足");
    EXPECT_EQ(Label(second, 0), "金币不足");
    // The times add up from the first show: at 1.9 s it is still up, at 2.3 s it is gone while the
    // second, shown at 1.0 s, is 1.3 s old. At 3.3 s the second has gone too.
    qf::RunSeconds(0.9);
    EXPECT_TRUE(Showing(first));
    qf::RunSeconds(0.4);  // the first hides at 2 s (plus its short fade)
    EXPECT_FALSE(Showing(first));
    EXPECT_TRUE(Showing(second));
    qf::RunSeconds(1.0);
    EXPECT_FALSE(Showing(second));
}

TEST_F(PopupsTest, ABlockingTipIgnoresTapsAndEscapeAnOpenOneHidesOnATap) {
    Object& canvas = Canvas();
    auto& under = Button(canvas, "Under", {0, 0}, {720, 1280});
    int clicks = 0;
    under.clicked.Add([&] { ++clicks; });
    auto blocked = DialogUtils::ShowTextTips("广告还没加载，请稍后重试", true);
    qf::RunFrames(1);
    Tap({360, 640});
    qf::Input::QueueKeyDown(qf::Key::Escape);
    qf::RunFrames(1);
    qf::Input::QueueKeyUp(qf::Key::Escape);
    Tap({10, 10});
    EXPECT_TRUE(Showing(blocked));
    // Blocking stops input, not the timer: the tip is still up after about 1.5 s and gone after
    // about 2.1 s.
    qf::RunSeconds(1.5);
    EXPECT_TRUE(Showing(blocked));
    qf::RunSeconds(0.6);
    EXPECT_FALSE(Showing(blocked));

    auto open = DialogUtils::ShowTextTips("已复制", false);
    qf::RunFrames(1);
    Tap({10, 10});
    // The tip is far from its two seconds here, so it is the tap that closed it.
    qf::RunSeconds(0.3);
    EXPECT_FALSE(Showing(open));
}

TEST_F(PopupsTest, TextDialogRunsOnCloseOnceAfterItsHide) {
    Canvas();
    auto plain = DialogUtils::ShowTextDialog("标题", "正文");
    EXPECT_EQ(Label(plain, 0), "标题");
    EXPECT_EQ(Label(plain, 1), "正文");
    // Without a callback nothing is attached to the hide event, so a plain dialog carries no
    // listener.
    EXPECT_EQ(plain->hideFinished.listenerCount(), 0);
    plain->Hide(true);

    int closed = 0;
    auto dialog = DialogUtils::ShowTextDialog("a", "b", [&] { ++closed; });
    qf::RunFrames(2);
    dialog->Hide();
    // Hide without an argument plays out over time, and the callback waits for its end.
    EXPECT_EQ(closed, 0);  // not before the hide has finished
    qf::RunSeconds(0.5);
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupsTest, SwitchPopupKeepsOrderAndHidesBeforeTheActionRuns) {
    Canvas();
    // The dialog template serves only as a host: the switch component is added in code and given
    // its unit template and parent before SetSwitch builds the buttons.
    auto popup = qf::Popups::Get("TextDialogPopup");
    Object& column = Element(*popup->container, "Column", {0, 0}, {400, 300});
    auto& sw = popup->object().AddComponent<SwitchPopup>();
    sw.switchUnitPre = qf::Resources::Load<qf::Template>("UI/Widgets/SwitchUnit");
    sw.context = qf::Ref<Object>(&column);

    sw.SetSwitch({});
    EXPECT_TRUE(column.children().empty());

    std::vector<std::string> seen;
    // The action records whether the popup was still visible when it ran, which makes the order of
    // hiding and acting testable.
    sw.SetSwitch({{"玩关卡", [&] { seen.push_back(popup->IsVisible() ? "visible" : "hiding"); }},
                  {"商店抽奖", [&] { seen.push_back("store"); }}});
    ASSERT_EQ(column.children().size(), 2u);
    EXPECT_EQ(column.GetChild(0).Find("Text")->Get<qf::UIText>()->text(), "玩关卡");
    EXPECT_EQ(column.GetChild(1).Find("Text")->Get<qf::UIText>()->text(), "商店抽奖");
    popup->ShowNow();
    qf::RunSeconds(0.5);
    column.GetChild(0).Get<qf::UIButton>()->PerformClick();
    // No frame has run since the click, so hiding and action both happen inside it, in that order.
    // The single entry also shows that the second choice stayed quiet.
    EXPECT_EQ(seen, (std::vector<std::string>{"hiding"}));
}

TEST_F(PopupsTest, TheSourcePopupTemplateBuildsItsChoicesAndClosesByItsButton) {
    Canvas();
    auto popup = qf::Popups::Get("SourcePopup");
    ASSERT_NE(popup->object().Get<SourcePopup>(), nullptr);
    auto* sw = popup->object().Get<SwitchPopup>();
    ASSERT_NE(sw, nullptr);
    int store = 0;
    sw->SetSwitch({{"玩关卡", [] {}}, {"商店抽奖", [&] { ++store; }}});
    popup->ShowNow();
    // The popup must have finished its show before the taps below are aimed at positions on it.
    qf::RunSeconds(0.5);
    Object* context = sw->context.tryGet();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->children().size(), 2u);
    // The vertical layout puts the first choice above the second.
    EXPECT_GT(Centre(context->GetChild(0)).y, Centre(context->GetChild(1)).y);
    Tap(Centre(context->GetChild(1)));
    EXPECT_EQ(store, 1);
    qf::RunSeconds(0.5);
    EXPECT_FALSE(Showing(popup));

    // The popup is requested again after it closed, so that the close button is tried without a
    // choice having been made.
    auto again = qf::Popups::Get("SourcePopup");
    again->ShowNow();
    qf::RunSeconds(0.5);
    Object* close = again->container->Find("Close");
    ASSERT_NE(close, nullptr);
    Tap(Centre(*close));
    qf::RunSeconds(0.5);
    EXPECT_FALSE(Showing(again));
}

}  // namespace
