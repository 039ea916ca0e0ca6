// The settings popup on its shipped template: version, player group and copy, and the three switches written through.
#include "ui/settings/setting_view.h"

#include <gtest/gtest.h>

#include "core/media/audio_manager.h"
#include "core/media/game_vibrate_manager.h"
#include "engine/frame/app.h"
#include "support/screens_test_support.h"

namespace {

// Opens the settings popup over seeded preferences, then checks that what it shows matches them
// and that changing a switch reaches the store or the managers without closing the popup.
class SettingViewTest : public screenstest::ScreensTest {};

TEST_F(SettingViewTest, ShowsTheBuildAndWritesTheSwitchesAtOnce) {
    Canvas();
    // Seeded before the popup is fetched, as the switches take their first state from here.
    // Vibration is left unset and shows as off.
    store_->SetInt("AudioManager._enableMusic", 1);
    store_->SetInt("AudioManager._enableAudio", 0);
    qf::PopupHandle popup = qf::Popups::Get("SettingPopup");
    popup->ShowNow();
    qf::RunSeconds(0.3);
    auto& view = *popup->object().FindInChildren<SettingView>(true);
    EXPECT_EQ(view.版本号->text(), "v" + qf::App::version());
    EXPECT_EQ(view.内测QQ群->text(), "内测QQ群：100000000");
    EXPECT_TRUE(view.音乐->on());
    EXPECT_FALSE(view.音效->on());
    EXPECT_FALSE(view.震动->on());

    qf::UITester tester;
    ASSERT_TRUE(tester.Click(view.音乐->object())) << tester.lastError();
    qf::RunFrames(3);
    EXPECT_FALSE(view.音乐->on());
    EXPECT_EQ(store_->GetInt("AudioManager._enableMusic"), 0);
    // Set in code rather than tapped, so the write must hang on the value change and not on the
    // click.
    view.震动->SetOn(true);
    EXPECT_TRUE(GameVibrateManager::Instance().Enabled.Get());
    view.音效->SetOn(true);
    EXPECT_TRUE(AudioManager::Instance().OpenAudio());

    ASSERT_TRUE(tester.Click(*popup->object().Find("Container/Copy"))) << tester.lastError();
    qf::RunFrames(3);
    // Only the number is copied, without the label in front of it.
    EXPECT_EQ(qf::App::clipboard(), "100000000");
    qf::UIPopup* top = qf::Popups::Top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(qf::UITester::TextOf(*top->labels.at(0)), "已复制");
}

}  // namespace
