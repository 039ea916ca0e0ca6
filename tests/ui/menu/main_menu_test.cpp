// The main menu in the shipped main scene: tab switches and their look, the unlock levels, the page opened on the
// next visit, the fight check, the stage button, the pending rewards behind a guide step and the H shortcut.
#include "ui/menu/main_ui_behavior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/desktop/fake_mediation_wrapper.h"
#include "core/framework/debug_manager.h"
#include "core/framework/scene_data_holder.h"
#include "engine/content/scene.h"
#include "engine/frame/input.h"
#include "engine/object/object.h"
#include "startup/game_scenes.h"
#include "support/screens_test_support.h"
#include "support/tutorial_support.h"
#include "tutorial/guide/guide_manager.h"
#include "ui/bonus/bonus_display_queue.h"

namespace {

using qf::Object;
using qf::UIMoveDirection;

// Drives the main menu through its real scene: a test prepares tables and stored values, calls
// Start, taps buttons by path and then reads the graph node, the views and the top popup. Start
// must come after those preparations, because the menu takes its locks, start page and captions
// from them while the scene starts. Time moves only when a test runs frames or seconds, so a check
// right after Tap sees a switch under way and a later one sees it finished. Entering a battle just
// raises a counter.
class MainMenuTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        RegisterGameScenes();
        RegisterDesktopJavaFakes();
        // The battle scene of these tests is empty; the loads it receives are counted.
        qf::Scenes::Register("GameScene", [this] { ++battles; });
    }
    void TearDown() override {
        ScreensTest::TearDown();
        qf::Scenes::Unregister(kLoadingScene);
        qf::Scenes::Unregister(kMainScene);
        // The callback registered in SetUp holds a pointer to this fixture, so it has to be gone
        // before the fixture is destroyed.
        qf::Scenes::Unregister("GameScene");
    }

    // Loads the data (when rows changed) and the main scene; the level caption's entry as the scene controller
    // leaves it.
    MainUIBehavior& Start(int level = 3) {
        Load();
        MarkTutorialDone();  // the main scene carries the tutorial
        // The level goes to two places: the stored value, which the locks are checked against, and
        // the scene data entry below, which feeds the caption.
        Prefs().Level.Set(level);
        SceneDataHolder::Put("Level", int32_t{level});
        qf::Scenes::LoadNow(kMainScene);
        // The frames give the new scene's components time to start before the menu is looked up
        // and handed to the test.
        qf::RunFrames(2);
        MainUIBehavior* menu = qf::FindFirst<MainUIBehavior>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    // Tab positions from left to right are 0 store, 1 hero, 2 main and 3 soldier. The move
    // directions and the stored start page use the same numbers.
    static Object& Tab(MainUIBehavior& m, int i) { return m._menuButtons.at(static_cast<size_t>(i))->object(); }
    static qf::UIView& View(const char* name) { return *qf::UIView::Find("MainScenes", name); }
    // Gives an empty string when no popup is up or the top one has no labels, so comparing with ""
    // checks that no tip appeared.
    static std::string TipText() {
        qf::UIPopup* top = qf::Popups::Top();
        return top && !top->labels.empty() ? qf::UITester::TextOf(*top->labels[0]) : "";
    }
    static qf::Color LabelColor(Object& tab) { return tab.Find("ShadowText")->Get<qf::UIText>()->color; }
    // A failed click adds a test failure with the reason and a dump of the UI, but the test goes
    // on. The short run afterwards lets the click take effect without finishing a page transition.
    bool Tap(const std::string& path) {
        bool ok = tester.Click(path);
        if (!ok) ADD_FAILURE() << tester.lastError() << "\n" << qf::UITester::Dump();
        qf::RunSeconds(0.05);
        return ok;
    }

    qf::UITester tester;
    int battles = 0;
};

TEST_F(MainMenuTest, TabSwitchesSetTheMoveDirectionsAndTheButtonLook) {
    MainUIBehavior& menu = Start();
    qf::UIGraph& graph = *menu.menuGraph;
    // Taps on a locked tab do not switch pages, so the rest of this test has meaning only with
    // both tabs open.
    ASSERT_FALSE(menu.storeLocked());
    ASSERT_FALSE(menu.heroLocked());
    EXPECT_EQ(graph.currentNode(), "MainView");

    // The selected tab again: nothing moves, the graph stays.
    const float iconY = Tab(menu, 2).Find("Icon")->Get<qf::UIRect>()->anchoredPosition().y;
    Tap("MenuCanvas/TabBar/Function_Main");
    qf::RunSeconds(0.35);
    EXPECT_EQ(graph.currentNode(), "MainView");
    EXPECT_EQ(menu._menuViewIndex, 2);
    // Tapping the selected tab must not play the selection again, which would shift an icon that
    // is already raised.
    EXPECT_FLOAT_EQ(Tab(menu, 2).Find("Icon")->Get<qf::UIRect>()->anchoredPosition().y, iconY);

    Tap("MenuCanvas/TabBar/Function_Soldier");
    qf::RunSeconds(0.4);
    EXPECT_EQ(graph.currentNode(), "Function_Soldier");
    EXPECT_TRUE(View("SoldierView").IsVisible());
    Tap("MenuCanvas/TabBar/Function_Main");
    // A leaving view moves towards the side its own tab lies on, seen from the new tab. Soldier
    // (3) gives way to main (2) and leaves to the right; store (0) further down leaves to the
    // left.
    EXPECT_EQ(View("SoldierView").hideDirection, UIMoveDirection::Right);  // 3 -> 2

    Tap("MenuCanvas/TabBar/Function_Store");
    qf::RunSeconds(0.4);
    Tap("MenuCanvas/TabBar/Function_Main");
    EXPECT_EQ(View("StoreView").hideDirection, UIMoveDirection::Left);  // 0 -> 2
    qf::RunSeconds(0.4);

    Tap("MenuCanvas/TabBar/Function_Hero");
    qf::RunSeconds(0.4);
    Tap("MenuCanvas/TabBar/Function_Soldier");  // 1 -> 3
    EXPECT_EQ(View("HeroView").hideDirection, UIMoveDirection::Left);
    // Going from 1 to 3, the two views move as a pair: hero leaves to the left while soldier comes
    // in from the right.
    EXPECT_EQ(View("SoldierView").showDirection, UIMoveDirection::Right);
    Object& soldierView = View("SoldierView").object();
    // The view being shown is moved to the last place among its siblings, whatever its place in
    // the scene was.
    EXPECT_EQ(soldierView.siblingIndex(), soldierView.parent()->childCount() - 1);
    qf::RunSeconds(0.35);
    EXPECT_FALSE(View("HeroView").IsVisible());
    EXPECT_TRUE(View("SoldierView").IsVisible());

    Object& selected = Tab(menu, 3);
    // A selected tab has its icon raised by 80 and scaled to 1.3, its label scaled to 1.5 and its
    // background opaque. The hero tab, selected a moment ago, must be back at its resting values.
    EXPECT_FLOAT_EQ(selected.Find("Icon")->Get<qf::UIRect>()->anchoredPosition().y, 80);
    EXPECT_FLOAT_EQ(selected.Find("Icon")->localScale().x, 1.3f);
    EXPECT_FLOAT_EQ(selected.Find("ShadowText")->localScale().x, 1.5f);
    EXPECT_EQ(LabelColor(selected), qf::Color::white());
    EXPECT_TRUE(selected.Find("Icon/Enable")->activeOwn());
    EXPECT_FALSE(selected.Find("Icon/Unable")->activeOwn());
    Object& unselected = Tab(menu, 1);
    EXPECT_EQ(LabelColor(unselected), (qf::Color{0.7215686f, 0.6705883f, 1, 1}));  // RGB 184, 171, 255
    EXPECT_FLOAT_EQ(unselected.Find("Icon")->Get<qf::UIRect>()->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(unselected.Find("Icon")->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(unselected.Get<qf::UIImage>()->color.a, 0.0f);
    EXPECT_FLOAT_EQ(selected.Get<qf::UIImage>()->color.a, 1.0f);
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
}

TEST_F(MainMenuTest, AStoreLockedByItsLevelOnlyShowsItsTip) {
    // Setting 22 holds the level that has to be passed before the store opens. With 5, level 5 is
    // still locked and level 6 is open.
    Rows("综合配置表", R"({"22": {"value": 5}})");
    // Rows for levels 5 and 6 are supplied so that the menu can start on both.
    Rows("关卡表", R"({"5": {"id": "5", "level": 5, "rewardID": "51000", "stageEXP": 10},
                      "6": {"id": "6", "level": 6, "rewardID": "51000", "stageEXP": 10}})");
    {
        SCOPED_TRACE("level 5: locked");
        MainUIBehavior& menu = Start(5);
        EXPECT_TRUE(menu.storeLocked());
        EXPECT_TRUE(Tab(menu, 0).Find("LockIcon")->activeOwn());
        Tap("MenuCanvas/TabBar/Function_Store");
        EXPECT_EQ(TipText(), "通过关卡5后解锁");
        // The wait is as long as a page switch takes in the other tests, so a store that wrongly
        // opened would be visible by now.
        qf::RunSeconds(0.4);
        EXPECT_EQ(menu.menuGraph->currentNode(), "MainView");
        EXPECT_FALSE(View("StoreView").IsVisible());
        menu.CurrencyJumpTo();  // the currency buttons open the store: locked, only the tip
        EXPECT_EQ(menu.menuGraph->currentNode(), "MainView");
    }
    {
        SCOPED_TRACE("level 6: unlocked at the next start");
        MainUIBehavior& menu = Start(6);
        EXPECT_FALSE(menu.storeLocked());
        EXPECT_FALSE(Tab(menu, 0).Find("LockIcon")->activeOwn());
        // The gold counter leads to the store as well, and the graph already names the new node
        // before the transition ends.
        Tap("MenuCanvas/TopBar/GoldCounter");
        EXPECT_EQ(menu.menuGraph->currentNode(), "Function_Store");
    }
    {
        SCOPED_TRACE("the debug flag unlocks");
        // Level 5 is locked by the setting above, so the flag alone accounts for the open store.
        DebugManager::Instance().debug = true;
        MainUIBehavior& menu = Start(5);
        EXPECT_FALSE(menu.storeLocked());
    }
}

TEST_F(MainMenuTest, ThePageForTheNextVisitOpensOnceAndIsForgotten) {
    struct Case {
        int stored;
        std::string node;
        std::string tip;
        size_t warnings;
    };
    // Setting 24 = 4: the hero tab is locked on level 3.
    Rows("综合配置表", R"({"24": {"value": 4}})");
    // Value 3 opens the soldier page. Value 1 names the hero tab, which needs a level above 4, so
    // the menu stays on its main page and shows the tip. Value 7 matches no tab: no tip, one
    // warning.
    const Case cases[] = {{3, "Function_Soldier", "", 0}, {1, "MainView", "通过关卡4后解锁", 0}, {7, "MainView", "", 1}};
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs().AutoOpenMainMenu.Set(c.stored);
        // The log keeps growing over the cases, so each case compares with the count taken before
        // its own start.
        const size_t before = log_->CountLevel(qf::LogLevel::Warning);
        int started = 0;
        auto counter =
            EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs&) { ++started; });
        // The event is sent while the scene starts, so the listener has to be in place before
        // Start.
        EventManager::Instance().AddListener(EventDictionary::event_MainSceneStart, counter);
        MainUIBehavior& menu = Start(3);
        qf::RunSeconds(0.4);
        EXPECT_EQ(menu.menuGraph->currentNode(), c.node);
        EXPECT_EQ(TipText(), c.tip);
        // The stored page is reset to -1 in all three cases, even when the page was locked or
        // unknown, so the next visit opens normally.
        EXPECT_EQ(Prefs().AutoOpenMainMenu.Get(), -1);
        EXPECT_EQ(log_->CountLevel(qf::LogLevel::Warning) - before, c.warnings);
        // The start went through to its end.
        EXPECT_EQ(started, 1);
        EXPECT_EQ(qf::UITester::TextOf(*menu._stageButton->object().Find("Text")), "0/100");
        // The closure refers to a counter that ends with this loop pass, so it must not stay
        // registered.
        EventManager::Instance().RemoveListener(EventDictionary::event_MainSceneStart, counter);
    }
}

TEST_F(MainMenuTest, FightNeedsADeployedSoldier) {
    Prefs().SetFormationSoldiers({});
    MainUIBehavior& menu = Start();
    Tap("MenuCanvas/MainView/Fight");
    EXPECT_EQ(TipText(), "上阵士兵不能为空，请前去派兵布阵");
    // The refused fight also takes the player to the soldier page, where the formation can be
    // filled.
    EXPECT_EQ(menu.menuGraph->currentNode(), "Function_Soldier");
    qf::RunFrames(2);
    EXPECT_EQ(battles, 0);

    Prefs().SetFormationSoldiers({DrawItem::Infantry});
    Start();
    Tap("MenuCanvas/MainView/Fight");
    qf::RunFrames(2);
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(qf::Scenes::activeName(), "GameScene");
}

TEST_F(MainMenuTest, TheStageButtonShowsTheStageAndFollowsStageRewards) {
    // Stage 2 gets a reward id without a row, for the last check of this test; stage 1 keeps its
    // gold reward.
    Rows("等级表", R"({"2": {"rewardID": "99999"}})");
    Prefs().StageProgress.Set(30);
    MainUIBehavior& menu = Start();
    Object& stage = menu._stageButton->object();
    EXPECT_EQ(qf::UITester::TextOf(*stage.Find("Text")), "30/100");
    EXPECT_FLOAT_EQ(menu.stageProgress->max(), 100);
    EXPECT_FLOAT_EQ(menu.stageProgress->currentValue(), 30);
    EXPECT_EQ(qf::UITester::TextOf(*stage.Find("经验展示/Stage/Text")), "1");
    EXPECT_EQ(stage.Find("Image/Reward")->Get<qf::UIImage>()->spriteName(), "gold");

    auto claimed = [](const char* reason) {
        EventDictionary::领取了物品.Broadcast(std::make_shared<GameBonus>("1", 10), std::string(reason));
    };
    // The stored progress changes first, and the button does not follow by itself. A claim with
    // another reason leaves it at 30; the stage reward reason makes it read the store again and
    // show 40.
    Prefs().StageProgress.Set(40);
    claimed("通关");
    EXPECT_EQ(qf::UITester::TextOf(*stage.Find("Text")), "30/100");
    claimed("等级奖励");
    EXPECT_EQ(qf::UITester::TextOf(*stage.Find("Text")), "40/100");
    EXPECT_FLOAT_EQ(menu.stageProgress->currentValue(), 40);

    // A stage whose reward names no row shows no icon.
    Prefs().Stage.Set(2);
    // The gold icon of stage 1 must be cleared, not left standing, when the new stage has nothing
    // to show.
    claimed("等级奖励");
    EXPECT_EQ(stage.Find("Image/Reward")->Get<qf::UIImage>()->sprite(), nullptr);
}

TEST_F(MainMenuTest, TheLevelCaptionShowsTheStoredLevel) {
    Start(3);
    Object* caption = qf::UIView::Find("MainScenes", "BackGround")->object().Find("ShadowText");
    EXPECT_EQ(qf::UITester::TextOf(*caption), "关卡 3");
    // With the scene data empty, the level can come only from the stored value. The scene is
    // loaded directly because Start would put the entry back.
    SceneDataHolder::Data().clear();
    Load();
    qf::Scenes::LoadNow(kMainScene);
    qf::RunFrames(2);
    // The caption is looked up again because the earlier pointer belongs to the scene that was
    // just replaced.
    caption = qf::UIView::Find("MainScenes", "BackGround")->object().Find("ShadowText");
    // The main scene's boot names the level to build again before the menu reads it.
    EXPECT_EQ(qf::UITester::TextOf(*caption), "关卡 3");
}

TEST_F(MainMenuTest, PendingRewardsWaitForTheGuideStepToEnd) {
    // Archer (10001) is locked; its unlock needs the fragments given here.
    int32_t count = 0, need = 0;
    Load();
    // The needed count is read from the loaded tables, so the archer gets exactly enough
    // fragments, whatever the tables ask for.
    Soldiers().GetChipCountNeedRatio("10001", count, need);
    Prefs().SetChip("10001", need);
    BonusDisplayQueue::Instance().Push({GameBonus("1", 100), GameBonus("30001", 10)});
    Object& guideHost = Object::Create("Guide");
    // Start loads a scene, and the guide object has to outlive that load to hold the rewards back.
    qf::MarkSurviveLoads(guideHost);
    GuideManager& guide = guideHost.AddComponent<GuideManager>();
    // Any id other than 0 serves as a running guide step here; setting it to 0 further down ends
    // the step.
    guide.showingGuideId = 7;
    Start();
    qf::RunSeconds(0.5);
    EXPECT_EQ(qf::Popups::Top(), nullptr);
    // The rewards must still be queued, so the missing popup means waiting and not loss.
    EXPECT_FALSE(BonusDisplayQueue::Instance().empty());

    guide.showingGuideId = 0;
    qf::RunSeconds(0.5);
    qf::UIPopup* popup = qf::Popups::Top();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->object().name(), "ProgressPopup(Clone)");
    EXPECT_TRUE(BonusDisplayQueue::Instance().empty());
    EXPECT_NE(qf::UITester::FindByText("可解锁"), nullptr);
}

TEST_F(MainMenuTest, TheHKeyShowsTheFirstHerosStarUpUnlessATextFieldEdits) {
    MainUIBehavior& menu = Start();
    (void)menu;
    qf::Input::QueueKeyDown(qf::Key::H);
    // The frame between key down and key up lets the menu see the press before it is released.
    qf::RunFrames(1);
    qf::Input::QueueKeyUp(qf::Key::H);
    qf::RunSeconds(0.5);
    qf::UIPopup* popup = qf::Popups::Top();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->object().name(), "英雄升星弹窗(Clone)");
    // The first popup is removed at once, so that an empty popup stack at the end can only mean
    // that the second press opened nothing.
    popup->Hide(true);
    qf::RunFrames(2);

    Object& field = Object::Create("Field", *qf::UIView::Find("MainScenes", "BackGround")->object().parent());
    auto& text = field.AddComponent<qf::UITextField>();
    text.Focus();
    qf::Input::QueueKeyDown(qf::Key::H);
    qf::RunFrames(1);
    qf::Input::QueueKeyUp(qf::Key::H);
    qf::RunSeconds(0.5);
    EXPECT_EQ(qf::Popups::Top(), nullptr);
}

}  // namespace

namespace {

TEST_F(MainMenuTest, TheMenuBadgesFollowTheirConditions) {
    MainUIBehavior& menu = Start();
    Object& stageDot = *menu._stageButton->object().Find("RedDot");
    Object& storeDot = *Tab(menu, 0).Find("RedDot");
    // Lets the first badge refresh run, so the dot is off by its condition and not just by its
    // initial state.
    qf::RunSeconds(0.1);
    EXPECT_FALSE(stageDot.activeOwn());
    Prefs().StageRewardState.Set("1", 2);  // a stage reward waits to be claimed
    // Badges are refreshed about once a second, so a change in the store needs slightly more than
    // that to show.
    qf::RunSeconds(1.1);
    EXPECT_TRUE(stageDot.activeOwn());
    // The store dot stays dark because no condition is registered for it.
    EXPECT_FALSE(storeDot.activeOwn());
}

}  // namespace

namespace {

TEST_F(MainMenuTest, TheStageButtonOpensTheStageRewardsAndTheirCloseButtonReturns) {
    MainUIBehavior& menu = Start();
    Tap("MenuCanvas/MainView/Stage");
    qf::RunSeconds(0.4);
    EXPECT_EQ(menu.menuGraph->currentNode(), "StageRewardView");
    EXPECT_TRUE(View("StageRewardView").IsVisible());
    auto* list = View("StageRewardView").object().FindInChildren<qf::UIScrollList>(true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cellCount(), 2);  // the fixture's two stages
    // The count alone comes from the data; active cells show that the list really built rows for
    // the visible view.
    EXPECT_FALSE(list->activeCells().empty());
    Tap("MenuCanvas/StageRewardView/Close");
    qf::RunSeconds(0.4);
    EXPECT_EQ(menu.menuGraph->currentNode(), "MainView");
    EXPECT_FALSE(View("StageRewardView").IsVisible());
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
}

}  // namespace
