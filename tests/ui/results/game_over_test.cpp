// The results screen on its shipped layout: the claim and display lists, the buttons by multiplier, the frame growth,
// and the claims (plain, by ad, defeat-only), each taken once.
#include "ui/results/game_over.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/show_ad_interceptor.h"
#include "battlefield/combat_data_manager.h"
#include "core/player/player_assets_manager.h"
#include "economy/box/main_box_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/content/template.h"
#include "support/ad_kit_test_support.h"
#include "support/screens_test_support.h"
#include "ui/bonus/bonus_display_queue.h"

namespace {

// These tests drive the results view through a finished battle and read the effect back from the
// player's balances, the box list, the bonus queue and the captured currency events. Open comes
// before Finish: it loads the tables and creates the view while the played level is stored, then
// Finish names the winner, advances the level on a win and shows the view. Gold() and Diamonds()
// are differences from the balances that Finish took. The interceptor decides whether an ad is
// skipped, so an ad claim can be made to succeed or fail without showing one.
struct Interceptor : ShowAdInterceptor {
    bool waive = true;
    bool SkipAd(const std::string&) override { return waive; }
};

// Reward rows: 9100 gold 100, 9105 diamonds 5, 9140 a normal box; levels 4 to 7 take what a case gives them.
constexpr const char* kRewards = R"({
  "9100": {"id": "9100", "rewardID": 9100, "rewardType": 1, "item_ID": "1", "rewardNum": "100"},
  "9105": {"id": "9105", "rewardID": 9105, "rewardType": 1, "item_ID": "3", "rewardNum": "5"},
  "9140": {"id": "9140", "rewardID": 9140, "rewardType": 1, "item_ID": "40000", "rewardNum": "1"}
})";

// `rewards` is a comma-separated list of reward ids such as "9100,9105". The caller writes the
// table key itself, and it has to name the same level as the row.
std::string LevelRow(int level, const std::string& rewards, int stageExp, int rewardBox) {
    return "{\"id\": \"" + std::to_string(level) + "\", \"level\": " + std::to_string(level) +
           ", \"GameLevelModel\": 1, \"rewardID\": \"" + rewards + "\", \"stageEXP\": " + std::to_string(stageExp) +
           ", \"rewardBox\": " + std::to_string(rewardBox) + ", \"boxPoint\": 0}";
}

using Pairs = std::vector<std::pair<std::string, int64_t>>;

// Keeps order and duplicates, so comparing the result also checks where each entry stands and that
// nothing was merged on the way.
Pairs Of(const std::vector<GameBonus>& list) {
    Pairs out;
    for (const auto& b : list) out.emplace_back(b.BonusType, b.Amount);
    return out;
}

class GameOverTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Only puts the reward table in place; Open adds the level and settings tables and then
        // loads them together.
        Rows("奖励表", kRewards);
    }

    // The level rows, settings 4 and 5, then the data is loaded and the results view made while `played` is the
    // persisted level (as the battle scene makes it).
    GameOver& Open(int played, const std::string& levelRows, int winMultiplier = 3, int loseMultiplier = 2) {
        Rows("关卡表", levelRows);
        // Setting 4 is the multiplier after a win and 5 the one after a defeat.
        Rows("综合配置表", "{\"4\": {\"value\": " + std::to_string(winMultiplier) + "}, \"5\": {\"value\": " +
                               std::to_string(loseMultiplier) + "}}");
        Load();
        // Stored before the view is created, because Finish moves the stored level on while the
        // view still has to report the level that was played.
        Prefs().Level.Set(played);
        ShopManager::Instance().RegisterAd({{Products::结算胜利翻倍, "2"}, {Products::结算失败翻倍, "3"}});
        // Kept in the fixture as well as registered, so a case can change `waive` between two taps
        // on the same screen.
        interceptor = std::make_shared<Interceptor>();
        CreateFacade().RegisterInterceptor(interceptor);
        auto t = qf::Resources::Load<qf::Template>("UI/Screens/ResultsView");
        qf::Object& view = qf::Instantiate(*t, &Canvas());
        qf::RunFrames(1);
        // Writes an event as "id:amount", so gold with amount 100 is recorded as "0:100". The list
        // belongs to the fixture and FreshGameProcess does not clear it, so a block that expects
        // it empty has to run before one that fills it.
        EventManager::Instance().AddListener(
            EventDictionary::event_GetCurrency,
            EventManager::OnEventHandler::FromClosure([this](const EventDesc<>&, const EventArgs& a) {
                Currency c = EventDictionary::event_GetCurrency.GetArg1(a);
                currencyEvents.push_back(std::to_string(c.id) + ":" + std::to_string(c.amount));
            }));
        return *view.Get<GameOver>();
    }

    // The battle ended: the record names the winner, a win has advanced the level; the view shows.
    void Finish(GameOver& screen, bool win) {
        auto record = std::make_shared<CombatData>();
        // Group 0 is the player's side, so any other winner counts as a defeat here.
        record->winnerGroupId = win ? 0 : 1;
        CombatDataManager::Instance().SetLastCombatData(record);
        // Must happen before Show: the view then meets a stored level one higher than the one it
        // has to reward.
        if (win) Prefs().UpLevel();
        // Taken before Show, so anything credited merely by showing the screen would be counted as
        // a gain too.
        gold0 = PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold);
        diamonds0 = PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Diamond);
        screen.uiView->Show();
        // These 0.4 s are part of the timings checked later: a further 0.3 s and 2.2 s make 2.9 s
        // since Show.
        qf::RunSeconds(0.4);
    }

    // Looks at the whole parent chain, but not at the scale: a button shrunk to 0 still counts as
    // visible.
    static bool Visible(const qf::Ref<qf::UIButton>& b) { return b->object().activeInTree(); }
    static float Scale(const qf::Ref<qf::UIButton>& b) { return b->object().localScale().x; }
    // Clicks the button directly instead of going through a screen position, so it also works on a
    // button whose scale is still 0.
    static void Tap(const qf::Ref<qf::UIButton>& b) {
        b->PerformClick();
        qf::RunFrames(2);
    }
    // Gained since the battle ended (the store lives on across the cases of one test).
    int64_t Gold() { return PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold) - gold0; }
    int64_t Diamonds() { return PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Diamond) - diamonds0; }
    int64_t gold0 = 0, diamonds0 = 0;

    std::shared_ptr<Interceptor> interceptor;
    std::vector<std::string> currencyEvents;
};

TEST_F(GameOverTest, ListsOfADefeatAndOfAWin) {
    {
        SCOPED_TRACE("a defeat keeps the gold rows at the defeat percentage, with no experience entry");
        GameOver& screen = Open(1, "{\"1\": " + LevelRow(1, "9100,9105", 40, 0) + "}");
        Finish(screen, false);
        // The 100 gold is halved and the 5 diamonds of row 9105 are dropped.
        EXPECT_EQ(Of(screen.claimList()), (Pairs{{"1", 50}}));
        EXPECT_EQ(Of(screen.displayList()), (Pairs{{"1", 50}}));
        EXPECT_TRUE(screen.defeated->activeOwn());
        EXPECT_FALSE(screen.win->activeOwn());
        EXPECT_EQ(screen.level->text(), "关卡 1");
        // The reward is queued for display although no button has been tapped yet.
        auto queued = BonusDisplayQueue::Instance().PopAllMerged();
        EXPECT_EQ(Of(queued), (Pairs{{"1", 50}}));
    }
    // Resets the game state between blocks; references to the earlier screen must not be used
    // after this.
    FreshGameProcess();
    {
        SCOPED_TRACE("a win leads with the experience of the level won and ends with its box");
        // Both levels get a row on purpose: the stored level is 8 once the win is counted, and
        // reading row 8 by mistake would give 50 experience and only gold.
        GameOver& screen = Open(7, "{\"7\": " + LevelRow(7, "9100,9105", 40, 40000) + ", \"8\": " +
                                       LevelRow(8, "9100", 50, 0) + "}");
        Finish(screen, true);
        ASSERT_EQ(Prefs().Level.Get(), 8);
        // Entry "4" is the row's stageEXP of 40 and "40000" its rewardBox. The claim list below
        // holds the same entries without the experience.
        EXPECT_EQ(Of(screen.displayList()), (Pairs{{"4", 40}, {"1", 100}, {"3", 5}, {"40000", 1}}));
        EXPECT_EQ(Of(screen.claimList()), (Pairs{{"1", 100}, {"3", 5}, {"40000", 1}}));
        EXPECT_EQ(screen.level->text(), "关卡 7");
        // The list view builds the four cells in the frame after it was given the list.
        EXPECT_EQ(screen.bonusListView->Container().childCount(), 4);
        EXPECT_EQ(qf::UITester::TextOf(screen.bonusListView->Container().GetChild(0)), "40");
    }
}

TEST_F(GameOverTest, ButtonsFollowTheMultiplier) {
    {
        SCOPED_TRACE("multiplier 1: only the plain claim");
        GameOver& screen = Open(1, "{\"1\": " + LevelRow(1, "9100", 10, 0) + "}", 1, 1);
        Finish(screen, true);
        EXPECT_TRUE(Visible(screen.无法翻倍时正常领取的按钮));
        EXPECT_FALSE(Visible(screen.adButton));
        EXPECT_FALSE(Visible(screen.continueButton));
        EXPECT_FALSE(Visible(screen.continueButton_AutoSolider));
    }
    FreshGameProcess();
    {
        SCOPED_TRACE("multiplier 3 after a win: the ad claim, then the continue button after 3 s");
        GameOver& screen = Open(1, "{\"1\": " + LevelRow(1, "9100", 10, 0) + "}", 3, 2);
        Finish(screen, true);
        EXPECT_EQ(qf::UITester::TextOf(screen.adButton->object()), "3倍领取");
        EXPECT_TRUE(Visible(screen.adButton));
        // Active from the start, but held at scale 0 until its delay is over, so presence and
        // scale are checked separately.
        EXPECT_TRUE(Visible(screen.continueButton));
        EXPECT_FALSE(Visible(screen.无法翻倍时正常领取的按钮));
        EXPECT_FALSE(Visible(screen.continueButton_AutoSolider));
        qf::RunSeconds(0.3);
        EXPECT_FLOAT_EQ(Scale(screen.adButton), 1.0f);  // grown in over 0.3 s once the view had shown
        EXPECT_FLOAT_EQ(Scale(screen.continueButton), 0.0f);
        qf::RunSeconds(2.2);  // 2.9 s after the show started
        EXPECT_FLOAT_EQ(Scale(screen.continueButton), 0.0f);
        // Now 3.4 s after Show, which leaves time for the growth that follows the 3 s delay.
        qf::RunSeconds(0.5);
        EXPECT_FLOAT_EQ(Scale(screen.continueButton), 1.0f);
    }
    FreshGameProcess();
    {
        SCOPED_TRACE("a defeat adds the defeat-only claim");
        GameOver& screen = Open(1, "{\"1\": " + LevelRow(1, "9100", 10, 0) + "}", 3, 2);
        Finish(screen, false);
        EXPECT_EQ(qf::UITester::TextOf(screen.adButton->object()), "2倍领取");
        EXPECT_TRUE(Visible(screen.continueButton_AutoSolider));
    }
}

TEST_F(GameOverTest, TheFrameGrowsOnceWhenTheRewardsNeedASecondRow) {
    struct Case {
        const char* rewards;
        size_t shown;
        float grow;
    };
    // With the experience entry in front: 4 entries fit one row, 5 and 9 need more.
    const Case cases[] = {{"9100,9105,9140", 4, 0},
                          {"9100,9105,9140,9100", 5, 250},
                          {"9100,9105,9140,9100,9105,9140,9100,9105", 9, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Needed at the head of the loop because every pass loads a different level table.
        FreshGameProcess();
        GameOver& screen = Open(1, "{\"1\": " + LevelRow(1, c.rewards, 10, 0) + "}");
        // The resting layout has to be read between Open and Finish, since showing the view is
        // what changes it.
        const qf::Vector2 frame = screen.胜利背景框->sizeDelta();
        const float frameY = screen.胜利背景框->anchoredPosition().y;
        const float bottomY = screen.底部移动->anchoredPosition().y;
        Finish(screen, true);
        // Repeated ids stay separate entries: 9100,9105,9140,9100 plus the experience makes 5.
        ASSERT_EQ(screen.displayList().size(), c.shown);
        EXPECT_FLOAT_EQ(screen.胜利背景框->sizeDelta().y, frame.y + c.grow);
        // For a growth of 250 the frame moves down by 125 and the bottom group by the full 250.
        // Nine entries grow it no further than five do.
        EXPECT_FLOAT_EQ(screen.胜利背景框->anchoredPosition().y, frameY - c.grow / 2);
        EXPECT_FLOAT_EQ(screen.底部移动->anchoredPosition().y, bottomY - c.grow);
    }
}

TEST_F(GameOverTest, TheAdClaimMultipliesTheCurrenciesOnlyAndReportsATrailingCurrency) {
    {
        SCOPED_TRACE("gold then a box: gold doubled, one box, no currency event");
        GameOver& screen = Open(1, "{\"1\": " + LevelRow(1, "9100,9140", 10, 0) + "}", 2, 2);
        Finish(screen, true);
        // Counted after the view has shown, so the extra box can only come from the claim.
        const size_t boxes = MainBoxManager::Instance().GetMainBox().size();
        Tap(screen.adButton);
        EXPECT_EQ(Gold(), 200);
        EXPECT_EQ(MainBoxManager::Instance().GetMainBox().size(), boxes + 1);
        EXPECT_TRUE(currencyEvents.empty());
        // Both ways of claiming are tried again, because either one closes the other.
        Tap(screen.adButton);
        Tap(screen.continueButton);
        EXPECT_EQ(Gold(), 200) << "a second tap credits nothing";
    }
    FreshGameProcess();
    {
        SCOPED_TRACE("a box then gold: one event with the listed amount");
        GameOver& screen = Open(1, "{\"1\": " + LevelRow(1, "9140,9100", 10, 0) + "}", 2, 2);
        Finish(screen, true);
        Tap(screen.adButton);
        EXPECT_EQ(Gold(), 200);
        // The event carries the listed 100 although 200 was credited. It is raised here because
        // the currency is the last entry; in the block above the box came last.
        EXPECT_EQ(currencyEvents, (std::vector<std::string>{"0:100"}));
    }
}

TEST_F(GameOverTest, AFailedAdLeavesEveryClaimOpen) {
    GameOver& screen = Open(1, "{\"1\": " + LevelRow(1, "9100", 10, 0) + "}", 3, 2);
    Finish(screen, true);
    interceptor->waive = false;  // no ad is loaded: the purchase fails
    Tap(screen.adButton);
    EXPECT_EQ(Gold(), 0);
    EXPECT_FALSE(screen.claimed());
    // Ads are waived again so that the last tap is refused because the reward was taken, not
    // because the ad failed.
    interceptor->waive = true;
    // The continue button is still within its 3 s delay here, which the direct click ignores.
    Tap(screen.continueButton);
    EXPECT_EQ(Gold(), 100);
    Tap(screen.adButton);
    EXPECT_EQ(Gold(), 100);
}

TEST_F(GameOverTest, TheDefeatOnlyClaimOpensTheSoldierTabNextAndLeaves) {
    GameOver& screen = Open(1, "{\"1\": " + LevelRow(1, "9100,9105", 10, 0) + "}", 3, 2);
    Finish(screen, false);
    int left = 0;
    // A small graph whose single link leads from the continue event to "Left", so arriving there
    // shows that the claim raised the event.
    qf::Object& graphHost = qf::Object::Create("Graph");
    auto& graph = graphHost.AddComponent<qf::UIGraph>();
    graph.nodes = {{"Results", {}, {}, ""}, {"Left", {}, {}, ""}};
    graph.links = {{"", "event_GameOverContine", "Left"}};
    graph.GoToNode("Results");
    Tap(screen.continueButton_AutoSolider);
    left = graph.currentNode() == "Left";
    EXPECT_EQ(left, 1);
    // The defeat's half of 100 gold, without the defeat multiplier of 2.
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(Diamonds(), 0);
    EXPECT_EQ(Prefs().AutoOpenMainMenu.Get(), 3);
    Tap(screen.continueButton_AutoSolider);
    EXPECT_EQ(Gold(), 50);
    // The queue merges equal items, so a second claim that queued again would show up as 100.
    EXPECT_EQ(Of(BonusDisplayQueue::Instance().PopAllMerged()), (Pairs{{"1", 50}}));
}

// Finish is not called, so gold0 stays 0 and Gold() is the whole balance.
TEST_F(GameOverTest, WithoutARecordNothingIsFilledOrWired) {
    GameOver& screen = Open(1, "{\"1\": " + LevelRow(1, "9100", 10, 0) + "}", 3, 2);
    CombatDataManager::Instance().SetLastCombatData(nullptr);
    screen.uiView->Show();
    qf::RunSeconds(0.4);
    EXPECT_TRUE(screen.claimList().empty());
    // Clicked directly to show that the button has no claim behind it when the record is null.
    screen.continueButton->PerformClick();
    qf::RunFrames(1);
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(BonusDisplayQueue::Instance().empty());
}

}  // namespace
