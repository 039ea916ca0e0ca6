// A headless run on the shipped data through the frame loop, with the real start-up and the real ad kit answered by
// the fake mediation wrapper: ad purchases across restarts, and a box from level points to its opening.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_factory.h"
#include "ads/ad_manager.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "core/framework/event_bus.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/timer_manager.h"
#include "core/player/prefs_data_manager.h"
#include "economy/box/main_box_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/wall_clock.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "startup/game_initializer.h"
#include "support/ad_kit_test_support.h"
#include "support/economy_test_support.h"
#include "support/fresh_process.h"
#include "support/startup_test_support.h"

namespace {

using BuyResult = ShopManager::BuyResult;

class CareerHost : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CareerHost";
    static constexpr bool kCopyable = false;
};

class EconomyCareerThreads : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override {
        qf::Random::SetSource(previous_);
        FreshGameProcess();
    }

    // A new run of the game: the main scene's facade, the start-up, and the kit's first frames.
    void Start() {
        FreshGameProcess();
        RegisterDesktopJavaFakes();
        qf::Object& o = qf::Object::Create("AdManager");
        o.SetActive(false);
        GameAdFactory& factory = o.AddComponent<GameAdFactory>();
        AdManager& ads = o.AddComponent<AdManager>();
        ads.adFactory = qf::Ref<AdFactory>(factory);
        o.SetActive(true);
        GameInitializer::Initialize();
        ASSERT_EQ(GameInitializer::StartupFailure(), "");
        host = &qf::Object::Create("CareerHost").AddComponent<CareerHost>();
        SettledFrames(2);
    }
    // The game is closed (the timers are saved as on leaving the app) and started again.
    void Restart(double secondsAway) {
        TimerManager::Instance().SaveTimer();
        clock_->Advance(secondsAway);
        Start();
    }
    static void WithoutTheWaiver() {
        AdManager* ads = AdManager::GetInstance();
        for (const auto& i : std::vector<std::shared_ptr<ShowAdInterceptor>>(ads->Interceptors()))
            ads->UnregisterInterceptor(i);
    }
    // Runs a purchase to its end; the first step's value and the callback's.
    std::pair<BuyResult, BuyResult> Buy(const ProductRef& product) {
        std::optional<BuyResult> called;
        auto handle = host->StartRoutine(ShopManager::Instance().BuyCard(product, [&](BuyResult r) { called = r; }));
        const BuyResult first = *handle.current();
        for (int i = 0; i < 20 && handle.running(); ++i) SettledFrame();
        EXPECT_TRUE(called.has_value());
        return {first, called.value_or(BuyResult::Waiting)};
    }
    std::string CoolDownEnd(const ProductRef& p) {
        return store_->GetString("ShopManager.WhenCoolDown." + p->title).value_or("<none>");
    }
    int32_t Remaining(const ProductRef& p) {
        int32_t limit = 0, left = 0;
        EXPECT_TRUE(ShopManager::Instance().TryGetLimit(p, limit, left));
        return left;
    }

    std::shared_ptr<qf::FakeWallClock> clock_ =
        std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 3, 1, 10, 0, 0));
    qf::ScopedWallClock wall_{clock_};
    qf::ScopedDataFolder data_{std::string(QF_SOURCE_DIR) + "/data"};
    ScopedResourcesRoot assets_{ShippedAssets()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    std::shared_ptr<qf::RandomSource> previous_ = qf::Random::source();
    CareerHost* host = nullptr;
};

TEST_F(EconomyCareerThreads, AdPurchasesAcrossRestarts) {
    // 1. A real ad, rewarded then closed.
    WithoutTheWaiver();
    const int64_t bought = clock_->UnixSeconds();
    EXPECT_EQ(Buy(Products::高级士兵抽奖), std::make_pair(BuyResult::Waiting, BuyResult::Success));
    EXPECT_EQ(CoolDownEnd(Products::高级士兵抽奖), std::to_string(bought + 14400));
    EXPECT_EQ(ShopManager::Instance().GetBuyCount(Products::高级士兵抽奖), 1);

    // 2. The end comes back after a restart; a watched ad then cuts it and the purchase fails.
    Restart(10);
    WithoutTheWaiver();
    EXPECT_EQ(ShopManager::Instance().GetWhenCoolDown(Products::高级士兵抽奖), bought + 14400);
    EXPECT_EQ(Buy(Products::高级士兵抽奖).second, BuyResult::Fail);
    EXPECT_EQ(CoolDownEnd(Products::高级士兵抽奖), std::to_string(bought + 14400 - 1800));
    EXPECT_EQ(ShopManager::Instance().GetBuyCount(Products::高级士兵抽奖), 1);

    // 3. The daily limit: five purchases, each after the 600 s cool-down; renewed by a restart past midnight.
    EXPECT_EQ(Remaining(Products::普通士兵抽奖), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Buy(Products::普通士兵抽奖).second, BuyResult::Success) << i;
        clock_->Advance(601);
    }
    EXPECT_EQ(Remaining(Products::普通士兵抽奖), 0);
    clock_->Set(qf::LocalDateTime::FromFields(2024, 3, 2, 0, 5, 0));
    Restart(0);
    EXPECT_EQ(Remaining(Products::普通士兵抽奖), 5);

    // 4. The shipped state: the waiver answers at the first step and nothing is counted; a cool-down without a cut
    //    still fails without asking for an ad.
    EXPECT_EQ(Buy(Products::普通英雄抽奖), std::make_pair(BuyResult::Success, BuyResult::Success));
    EXPECT_EQ(ShopManager::Instance().GetBuyCount(Products::普通英雄抽奖), 0);
    ShopManager::Instance().SetWhenCoolDown(Products::普通英雄抽奖, clock_->UnixSeconds() + 100);
    const size_t clicks = log_->lines().size();
    EXPECT_EQ(Buy(Products::普通英雄抽奖), std::make_pair(BuyResult::Fail, BuyResult::Fail));
    for (size_t i = clicks; i < log_->lines().size(); ++i)
        EXPECT_EQ(log_->lines()[i].text.find("ShopManager. Ads"), std::string::npos);
}

TEST_F(EconomyCareerThreads, ABoxFromLevelPointsToItsOpening) {
    // 1. Five won levels of 2 points fill one normal box, which counts down 1800 s.
    for (int i = 0; i < 5; ++i) PrefsDataManager::Instance().UpLevel();
    auto& list = MainBoxManager::Instance().GetMainBox();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->state, MainBoxState::Timing);
    EXPECT_EQ(list[0]->grade, 10);
    EXPECT_NEAR(MainBoxManager::Instance().GetRemainingTime(*list[0]), 1800.0f, 0.5f);
    const std::string hash = list[0]->Hash;

    // 2. Back 31 minutes later: ready to open in the first frame.
    Restart(31 * 60);
    std::vector<std::shared_ptr<GameBonus>> rewards;
    std::vector<std::string> reasons, opened;
    EventManager::Instance().AddListener(
        EventDictionary::领取了物品, EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs& a) {
            rewards.push_back(EventDictionary::领取了物品.GetArg1(a));
            reasons.push_back(EventDictionary::领取了物品.GetArg2(a).value_or(""));
        }));
    EventManager::Instance().AddListener(
        EventDictionary::event_OpenBox, EventManager::OnEventHandler::FromClosure(
                                            [&](const EventDesc<>&, const EventArgs& a) {
                                                opened.push_back(EventDictionary::event_OpenBox.GetArg1(a)->Hash);
                                            }));
    auto& boxes = MainBoxManager::Instance().GetMainBox();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->Hash, hash);
    EXPECT_EQ(boxes[0]->state, MainBoxState::CanOpen);

    // 3. Opening draws three rewards of row 21; t = 20 draws reward 57000 (0 gold), replaced from the guarantee
    //    column (t = 0: its lightest entry).
    auto source = std::make_shared<economytest::ScriptedSource>();
    source->values = {20, 0, 0, 0};
    qf::Random::SetSource(source);
    MainBoxManager::Instance().OpenBox(boxes[0]);
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(reasons, (std::vector<std::string>(3, "21_MainViewRandom")));
    for (const auto& r : rewards) EXPECT_NE(r->Amount, 0) << r->BonusType;
    EXPECT_TRUE(log_->Contains("本次奖励结果：" + rewards[0]->BonusType + "-" + std::to_string(rewards[0]->Amount)));
    // 4. Announced once.
    EXPECT_EQ(opened, (std::vector<std::string>{hash}));
    EXPECT_TRUE(MainBoxManager::Instance().GetMainBox().empty());
}

}  // namespace
