// The whole economy through the main scene, headless on the shipped data: the store page with its four tabs, a draw,
// an exchange, the daily gift, a featured cell across a restart, the box popup, and offline income after focus
// comes back and after a cold start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "ads/desktop/fake_mediation_wrapper.h"
#include "core/config/item_mapper.h"
#include "core/framework/timer_manager.h"
#include "core/player/prefs_data_manager.h"
#include "economy/box/main_box_manager.h"
#include "engine/animation/animator.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/object/object.h"
#include "startup/game_initializer.h"
#include "startup/game_scenes.h"
#include "support/fresh_process.h"
#include "support/store_test_support.h"
#include "support/tutorial_support.h"
#include "ui/bonus/bonus_utils.h"
#include "ui/main_box/main_box_views.h"
#include "ui/offline/offline_manager.h"
#include "ui/store/store_page.h"
#include "ui/store/store_tabs.h"
#include "ui/widgets/box_image.h"

namespace {

using qf::Object;

class StoreCareerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGameProcess();
        qf::Resources::SetRoot(QF_SOURCE_DIR "/assets");
        qf::RegisterUIComponents();
        RegisterGameScenes();
        RegisterDesktopJavaFakes();
    }
    void TearDown() override {
        FreshGameProcess();
        qf::Scenes::Unregister(kLoadingScene);
        qf::Scenes::Unregister(kMainScene);
        qf::Resources::SetRoot("assets");
    }

    // A new run of the executable on the stored save: the main scene runs the start-up.
    void ColdStart() {
        TimerManager::Instance().SaveTimer();
        FreshGameProcess();
        RegisterGameScenes();
        Load();
    }
    void Load() {
        MarkTutorialDone();  // the main scene carries the tutorial, whose mask would cover the store
        qf::App::SimulateFocus(true);
        qf::Scenes::LoadNow(kMainScene);
        qf::RunFrames(3);
        ASSERT_EQ(GameInitializer::StartupFailure(), "");
    }
    void OpenStore() {
        ASSERT_TRUE(Tap("MenuCanvas/TabBar/Function_Store"));
        qf::RunSeconds(0.6);
    }
    // Scrolls the store page until the element can be tapped (a tap on the page goes where the player's finger
    // could reach).
    static void ScrollTo(const std::string& path) { ScrollTo(qf::UITester::Find(path)); }
    static void ScrollTo(Object* target) {
        auto* page = qf::FindFirst<StoreViewBehavior>();
        if (!target || !page || !page->scrollRect) return;
        for (int i = 0; i <= 40; ++i) {
            page->scrollRect->SetVerticalNormalizedPosition(1.0f - static_cast<float>(i) / 40.0f);
            qf::RunFrames(1);
            if (qf::UITester::Clickable(*target)) return;
        }
    }
    bool Tap(Object& element) {
        ScrollTo(&element);
        const bool ok = tester.Click(element);
        if (!ok) ADD_FAILURE() << tester.lastError();
        qf::RunSeconds(0.05);
        return ok;
    }
    bool Tap(const std::string& path) {
        if (path.rfind(Content(), 0) == 0) ScrollTo(path);
        const bool ok = tester.Click(path);
        if (!ok) ADD_FAILURE() << tester.lastError();
        qf::RunSeconds(0.05);
        return ok;
    }
    static std::string Content() { return "MenuCanvas/StoreView/Scroll/Viewport/Content/"; }
    static Object& At(const std::string& path) {
        Object* o = qf::UITester::Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    static int64_t Balance(CurrencyId id) { return PlayerAssetsManager::Instance().GetFinancial(id); }
    // Hides every popup on screen, finishing their queue. Transitions run on real time, so a popup that began an
    // animated hide of its own is waited for.
    static void CloseAllPopups() {
        auto anyOnScreen = [] {
            for (Object* o : qf::Popups::Canvas().children())
                if (o->activeInTree() && !o->pendingDestroy()) return true;
            return false;
        };
        for (int i = 0; i < 400 && anyOnScreen(); ++i) {
            if (qf::UIPopup* top = qf::Popups::Top()) top->Hide(true);
            qf::RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(anyOnScreen());
    }
    static std::map<std::string, int64_t> Listed(qf::UIPopup& popup) {
        std::map<std::string, int64_t> listed;
        for (const auto& b : popup.object().FindInChildren<ClaimRewardView>(true)->bonusListView->BonusList)
            listed[b.BonusType] += b.Amount;
        return listed;
    }

    qf::ScopedDataFolder data_{std::string(QF_SOURCE_DIR) + "/data"};
    qf::ScopedMemoryStore store_;
    std::shared_ptr<qf::FakeWallClock> clock_ =
        std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 6, 1, 10, 0, 0));
    qf::ScopedWallClock wall_{clock_};
    qf::ScopedLogCapture log_;
    qf::UITester tester;
};

TEST_F(StoreCareerTest, TheStoreTheBoxesAndOfflineIncomeOnTheShippedData) {
    // The save: level 7, stage 2, 25 diamonds, one normal box ready to open.
    store_->SetInt("Level", 7);
    store_->SetInt("Stage", 2);
    store_->SetString(PlayerAssetsManager::GetKey(1), "25");
    store_->SetString("MainBox", R"([{"Hash":"box-1","state":2,"type":0,"stage":2,"grade":10}])");
    Load();
    ASSERT_EQ(Balance(CurrencyId::Diamond), 25);

    // 1. The page.
    OpenStore();
    auto* premium = qf::FindFirst<PremiumStore>();
    ASSERT_NE(premium, nullptr);
    ASSERT_EQ(premium->_selectedData.size(), 6u);
    int ads = 0;
    for (const auto& item : premium->_selectedData) ads += item->buyType == 1;
    EXPECT_EQ(ads, 2);
    for (const char* unit : {"HeroNormal", "SoldierNormal"})
        EXPECT_EQ(At(Content() + "LuckyDraw/" + unit + "/residue").Get<qf::UIText>()->text(), "今日剩余次数：5");
    auto* exchange = qf::FindFirst<CurrencyExchange>();
    ASSERT_EQ(exchange->_units.size(), 4u);
    EXPECT_EQ(exchange->_units[0]->residue->text(), "今日可领3/3");
    EXPECT_EQ(exchange->_units[1]->residue->text(), "今日可领5/5");
    std::vector<std::string> icons;
    for (auto& u : exchange->_units) icons.push_back(u->icon->spriteName());
    EXPECT_EQ(icons, (std::vector<std::string>{"public_gold_pile", "public_gold_bag", "public_gold_box",
                                                "public_gold_pile"}));
    EXPECT_EQ(At(Content() + "DailyAdGift/adGiftResidueNum").Get<qf::UIText>()->text(), "今日剩余次数:5");

    // 2. The normal soldier draw (ads waived): the draw popup with the rewards merged by item and the box picture.
    ASSERT_TRUE(Tap(Content() + "LuckyDraw/SoldierNormal/playButton/免费看广告面板/Button"));
    qf::RunFrames(3);
    ASSERT_NE(qf::Popups::Top(), nullptr);
    EXPECT_EQ(qf::Popups::Top()->object().name(), "LuckyDrawPopup(Clone)");
    auto* picture = qf::Popups::Top()->object().FindInChildren<宝箱图片设置>(true);
    ASSERT_NE(picture, nullptr);
    const auto boxIcon = GameBonusIconMapping::GetIcon(ItemMapper::GetItemId(MainBoxType::SoldierNormal));
    ASSERT_TRUE(boxIcon.has_value());
    EXPECT_EQ(picture->关闭->spriteName(), boxIcon->name);
    const auto drawn = Listed(*qf::Popups::Top());
    EXPECT_FALSE(drawn.empty());
    CloseAllPopups();

    // 3. The 20-diamond offer: 5 diamonds left, 2,000 gold more, the count unchanged.
    const int64_t gold = Balance(CurrencyId::Gold);
    Object& offer = exchange->_units[1]->buyProduct->object();
    ASSERT_TRUE(Tap(*offer.Find("花钱买面板/Button")));
    EXPECT_EQ(Balance(CurrencyId::Diamond), 5);
    EXPECT_EQ(Balance(CurrencyId::Gold), gold + 2000);
    qf::RunSeconds(0.3);
    EXPECT_EQ(exchange->_units[1]->residue->text(), "今日可领5/5");
    CloseAllPopups();

    // 4. The gift: 20 diamonds, one gift counted.
    ASSERT_TRUE(Tap(Content() + "DailyAdGift/buyProduct/免费看广告面板/Button"));
    qf::RunFrames(3);
    EXPECT_EQ(Balance(CurrencyId::Diamond), 25);
    EXPECT_EQ(PrefsDataManager::Instance().AdGiftTimes.Get(), 1);
    CloseAllPopups();

    // 5. A featured ad cell is granted and greys; after a restart the same cells show, that one still grey.
    std::vector<std::string> ids;
    for (const auto& item : premium->_selectedData) ids.push_back(item->id);
    Object& first = *premium->container->children().at(0);
    ASSERT_TRUE(Tap(*first.Find("buyProduct/免费看广告面板/Button")));
    qf::RunSeconds(0.3);
    EXPECT_FALSE(first.FindInChildren<PremiumUnit>()->buyProduct->_interactive);
    CloseAllPopups();
    ColdStart();
    OpenStore();
    premium = qf::FindFirst<PremiumStore>();
    std::vector<std::string> again;
    for (const auto& item : premium->_selectedData) again.push_back(item->id);
    EXPECT_EQ(again, ids);
    qf::RunSeconds(0.3);
    EXPECT_FALSE(premium->container->children().at(0)->FindInChildren<PremiumUnit>()->buyProduct->_interactive);
    EXPECT_TRUE(premium->container->children().at(1)->FindInChildren<PremiumUnit>()->buyProduct->_interactive);
    ASSERT_TRUE(Tap("MenuCanvas/TabBar/Function_Main"));  // back to the main view
    qf::RunSeconds(0.6);

    // 6. The box popup: slot 1 ready with its dot and wiggle, slots 2 to 4 empty; a tap opens the box.
    qf::Popups::Get("MainBoxPopup")->ShowNow();
    qf::RunFrames(3);
    auto* view = qf::FindFirst<MainBoxView>();
    ASSERT_NE(view, nullptr);
    MainBox* box = view->luckyBoxsTransform[0]->FindInChildren<MainBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->红点->activeOwn());
    EXPECT_TRUE(box->晃动->enabled());
    for (int i = 1; i < 4; ++i) EXPECT_EQ(qf::UITester::TextOf(*view->luckyBoxsTransform[i]), "暂无宝箱");
    box->selfButton->PerformClick();
    qf::RunFrames(3);
    EXPECT_TRUE(MainBoxManager::Instance().GetMainBox().empty());
    qf::UIPopup* opened = qf::Popups::Top();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->object().name(), "LuckyDrawPopup(Clone)");
    const auto normalIcon = GameBonusIconMapping::GetIcon(ItemMapper::GetItemId(MainBoxType::Normal));  // 40000
    ASSERT_TRUE(normalIcon.has_value());
    EXPECT_EQ(opened->object().FindInChildren<宝箱图片设置>(true)->关闭->spriteName(), normalIcon->name);
    CloseAllPopups();

    // 7. Two hours away with the game in the background: the popup 0.4 s after focus, the doubled claim.
    qf::App::SimulateFocus(false);
    clock_->Advance(2 * 3600);
    qf::App::SimulateFocus(true);
    qf::RunSeconds(0.3);
    EXPECT_EQ(qf::Popups::Top(), nullptr);
    qf::RunSeconds(0.2);
    ASSERT_NE(qf::Popups::Top(), nullptr);
    ASSERT_EQ(qf::Popups::Top()->object().name(), "OfflineRewardPopup(Clone)");
    auto* income = qf::Popups::Top()->object().FindInChildren<OfflineRewardView>(true);
    EXPECT_EQ(income->金币速率->text(), "120/小时");
    EXPECT_EQ(income->钻石速率->text(), "1/小时");
    EXPECT_EQ(income->提示文本->text(), "关卡越高，收益越高，最多保留8小时收益");
    const int64_t goldBefore = Balance(CurrencyId::Gold);
    const int64_t diamondsBefore = Balance(CurrencyId::Diamond);
    income->双倍领取();
    qf::RunFrames(3);
    EXPECT_EQ(Balance(CurrencyId::Gold), goldBefore + 480);
    EXPECT_EQ(Balance(CurrencyId::Diamond), diamondsBefore + 4);
    ASSERT_NE(qf::Popups::Top(), nullptr);
    EXPECT_EQ(qf::Popups::Top()->object().name(), "RewardPopup(Clone)");
    EXPECT_EQ(Listed(*qf::Popups::Top()), (std::map<std::string, int64_t>{
                                              {ItemMapper::GetItemId(CurrencyId::Gold), 480},
                                              {ItemMapper::GetItemId(CurrencyId::Diamond), 4}}));
    CloseAllPopups();
    ASSERT_TRUE(Tap("MenuCanvas/MainView/OfflineBox"));
    EXPECT_EQ(qf::UITester::TextOf(*qf::Popups::Top()->labels[0]), "现在还没有收益，请等会再来吧");
    CloseAllPopups();

    // 8. A cold start two hours later: the box glows, and a tap opens the popup.
    clock_->Advance(2 * 3600);
    ColdStart();
    qf::RunFrames(2);
    EXPECT_EQ(qf::Popups::Top(), nullptr);  // the launch's focus came before the manager
    EXPECT_TRUE(At("MenuCanvas/MainView/OfflineBox").Get<qf::Animator>()->GetFlag("CanOpen"));
    ASSERT_TRUE(Tap("MenuCanvas/MainView/OfflineBox"));
    qf::RunFrames(2);
    ASSERT_NE(qf::Popups::Top(), nullptr);
    EXPECT_EQ(qf::Popups::Top()->object().name(), "OfflineRewardPopup(Clone)");
}

TEST_F(StoreCareerTest, TheOverflowClaimIsOneAdThatMakesTheBoxReady) {
    std::string boxes = "[";
    for (int i = 0; i < 6; ++i) {
        const int state = i == 4 ? 0 : 1;
        boxes += std::string(i ? "," : "") + R"({"Hash":"box-)" + std::to_string(i) + R"(","state":)" +
                 std::to_string(state) + R"(,"type":0,"stage":1,"grade":)" + (state == 0 ? "3" : "10") + "}";
    }
    store_->SetString("MainBox", boxes + "]");
    Load();
    auto& manager = MainBoxManager::Instance();
    ASSERT_EQ(manager.GetMainBox().size(), 6u);
    for (int i : {0, 1, 2, 3, 5}) MainBoxManager::ReadyToTiming(*manager.GetMainBox()[static_cast<size_t>(i)]);
    qf::RunFrames(1);
    ASSERT_EQ(manager.GetMainBox()[5]->state, MainBoxState::Timing);
    manager.CheckAndNotifyBoxOverflow();
    qf::RunFrames(2);
    ASSERT_NE(qf::Popups::Top(), nullptr);
    ASSERT_EQ(qf::Popups::Top()->object().name(), "宝箱溢出提示弹窗(Clone)");
    ASSERT_TRUE(Tap(qf::UITester::PathOf(qf::Popups::Top()->object()) + "/Container/Claim"));
    qf::RunFrames(3);  // ads are waived by the start-up: the purchase succeeds at once
    EXPECT_EQ(manager.GetMainBox()[5]->state, MainBoxState::CanOpen);
    EXPECT_FLOAT_EQ(manager.GetRemainingTime(*manager.GetMainBox()[5]), -1.0f);
    EXPECT_EQ(manager.GetMainBox()[4]->state, MainBoxState::Unactivated);
}

}  // namespace
