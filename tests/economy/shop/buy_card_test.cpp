/*
 * Drives ad-paid purchases from start to finish against a fake mediation layer. A test starts the
 * BuyCard routine on a host component and then steps frames, while the ad facade asks the
 * interceptor, shows the fake ad and raises events that the shop manager turns into a result.
 * Placements, cool-downs and cuts are registered on the shop first, and the fake clock decides
 * whether a cool-down is still running. The last fixture builds on the same set-up to check that a
 * box speed-up follows the result of its purchase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_factory.h"
#include "ads/ad_manager.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "ads/kit/ads_events.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "economy/box/main_box_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "support/ad_kit_test_support.h"
#include "support/fresh_process.h"

namespace {

using BuyResult = ShopManager::BuyResult;

// Waives the ad when told to, and counts how often the facade asked.
struct CountingInterceptor : ShowAdInterceptor {
    bool waive = false;
    int asked = 0;
    bool SkipAd(const std::string&) override {
        // Counted before answering, so waived requests count too. An unchanged count therefore
        // means that the purchase ended before the facade reached its interceptors.
        ++asked;
        return waive;
    }
};

// An empty component that gives the tests something to start routines on.
class BuyHost : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "BuyHost";
    static constexpr bool kCopyable = false;
};

class BuyCardThreads : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGameProcess();
        RegisterDesktopJavaFakes();
        AdManager& ads = GameFacade();
        interceptor = std::make_shared<CountingInterceptor>();
        ads.RegisterInterceptor(interceptor);
        host = &qf::Object::Create("BuyHost").AddComponent<BuyHost>();
        SettledFrames(2);  // the kit starts and the rewarded ad loads
    }
    void TearDown() override { FreshGameProcess(); }

    static AdManager& GameFacade() {
        qf::Object& o = qf::Object::Create("AdManager");
        // The object stays inactive while it is put together, so adFactory is already set when
        // SetActive(true) brings the manager up.
        o.SetActive(false);
        GameAdFactory& factory = o.AddComponent<GameAdFactory>();
        AdManager& ads = o.AddComponent<AdManager>();
        ads.adFactory = qf::Ref<AdFactory>(factory);
        o.SetActive(true);
        return ads;
    }
    static ShopManager& Shop() { return ShopManager::Instance(); }
    static void Outcome(FakeMediationWrapper::RewardedShow show) {
        // Built anew on each call, so fields other than rewardedShow go back to their defaults
        // instead of carrying over from an earlier outcome.
        FakeMediationWrapper::Outcome o;
        o.rewardedShow = show;
        FakeMediationWrapper::SetOutcome("rv-0", o);
    }

    // Runs a purchase and records what it yields: the value after the first step and after each frame, as
    // "W", "F", "S", with "cb:X" when the callback runs; stops a frame after the routine ends.
    std::vector<std::string> Buy(const ProductRef& product, int maxFrames = 8) {
        std::vector<std::string> seen;
        auto letter = [](BuyResult r) { return std::string(r == BuyResult::Waiting ? "W" : r == BuyResult::Fail ? "F" : "S"); };
        // The callback writes to the local list by reference, so the routine has to finish before
        // Buy returns. The frame limit and the running() check at the end watch over that.
        auto handle = host->StartRoutine(Shop().BuyCard(product, [&, letter](BuyResult r) { seen.push_back("cb:" + letter(r)); }));
        // The routine runs up to its first yield inside StartRoutine, so a value is there to read
        // before any frame has passed.
        seen.push_back(letter(*handle.current()));
        for (int i = 0; i < maxFrames && handle.running(); ++i) {
            SettledFrame();
            // A finished routine still holds its last value, which is skipped when the callback
            // was the latest entry. A purchase refused at once thus reads F, cb:F and not F, cb:F,
            // F.
            if (handle.running() || seen.back().rfind("cb:", 0) != 0) seen.push_back(letter(*handle.current()));
        }
        EXPECT_FALSE(handle.running());
        return seen;
    }
    // Reads the store directly rather than asking the shop, so it shows what was really written.
    // Nullopt means that the key is absent.
    std::optional<std::string> Stored(const std::string& kind, const ProductRef& p) {
        const std::string key = "ShopManager." + kind + "." + p->title;
        if (!store_->HasKey(key)) return std::nullopt;
        return store_->GetString(key);
    }

    qf::ScopedDataFolder data_{std::string(QF_TEST_FIXTURES) + "/data"};
    KitAssets assets_{KitSettings()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    // Must stay above wall_, whose initialiser uses it.
    std::shared_ptr<qf::FakeWallClock> clock_ =
        std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 5, 1, 10, 0, 0));
    qf::ScopedWallClock wall_{clock_};
    std::shared_ptr<CountingInterceptor> interceptor;
    // Not owned here: the component belongs to the object created in SetUp.
    BuyHost* host = nullptr;
};

// The steps build on each other and can't be reordered freely. The cool-down left by the rewarded
// purchase, for instance, is what makes the next purchase of that product fail.
TEST_F(BuyCardThreads, TheRoadsOfAPurchase) {
    const int64_t start = clock_->UnixSeconds();
    // Ads waived: Success at the first step, the callback a frame later, nothing counted.
    interceptor->waive = true;
    Shop().RegisterAd({{Products::普通士兵抽奖, "10"}, {Products::金币广告激励, "1"}});
    Shop().RegisterCdTime({{Products::普通士兵抽奖, 600}, {Products::金币广告激励, 300}});
    EXPECT_EQ(Buy(Products::普通士兵抽奖), (std::vector<std::string>{"S", "cb:S"}));
    EXPECT_EQ(interceptor->asked, 1);
    EXPECT_EQ(Shop().GetBuyCount(Products::普通士兵抽奖), 0);
    // The product has a registered cool-down of 600 s, so the missing entry shows that a waived ad
    // doesn't start it.
    EXPECT_EQ(Stored("WhenCoolDown", Products::普通士兵抽奖), std::nullopt);
    EXPECT_EQ(Shop().LastBuyResult, BuyResult::Success);
    interceptor->waive = false;

    // Reward then close: waits, then Success with the cool-down and the count.
    Outcome(FakeMediationWrapper::RewardedShow::Reward);
    std::vector<std::string> seen = Buy(Products::金币广告激励);
    EXPECT_EQ(seen.front(), "W");
    // The number of waiting frames is left open, so only the first and the last two entries are
    // compared.
    EXPECT_EQ(seen[seen.size() - 2], "S");
    EXPECT_EQ(seen.back(), "cb:S");
    // The clock hasn't been advanced yet, so the end is the starting second plus the registered
    // 300. After the 100 s below, 200 remain.
    EXPECT_EQ(Stored("WhenCoolDown", Products::金币广告激励), std::to_string(start + 300));
    EXPECT_EQ(Shop().GetBuyCount(Products::金币广告激励), 1);
    EXPECT_TRUE(log_->Contains("ShopManager. AdsEventsOnOnRewardedVideoGotRewardEvent: 1"));
    EXPECT_TRUE(log_->Contains("ShopManager. BuyResult.Success: 金币广告激励"));
    clock_->Advance(100);
    EXPECT_EQ(Shop().GetCdRemaining(Products::金币广告激励), 200);

    // In cool-down without a cut: Fail at once, no ad asked.
    const int asked = interceptor->asked;
    EXPECT_EQ(Buy(Products::金币广告激励), (std::vector<std::string>{"F", "cb:F"}));
    EXPECT_EQ(interceptor->asked, asked);

    // No placement: Fail at once, no ad asked.
    EXPECT_EQ(Buy(Products::突破加速), (std::vector<std::string>{"F", "cb:F"}));
    EXPECT_EQ(interceptor->asked, asked);

    // Close only, failure to play: Fail after waiting; nothing counted.
    Shop().ClearCd(Products::普通士兵抽奖);
    for (auto show : {FakeMediationWrapper::RewardedShow::CloseOnly, FakeMediationWrapper::RewardedShow::FailToPlay}) {
        Outcome(show);
        SettledFrames(2);  // the next ad loads
        seen = Buy(Products::普通士兵抽奖);
        // In the second round this also shows that the failure before it started no cool-down.
        // With one running, the purchase would begin with F.
        EXPECT_EQ(seen.front(), "W");
        EXPECT_EQ(seen.back(), "cb:F");
        EXPECT_EQ(Shop().GetBuyCount(Products::普通士兵抽奖), 0);
    }
    EXPECT_TRUE(log_->Contains("ShopManager. BuyResult.Fail: 普通士兵抽奖"));

    // The facade answers Failed (an empty placement): Fail at once.
    Shop().RegisterAd({{Products::普通士兵抽奖, ""}});
    const int before = interceptor->asked;
    EXPECT_EQ(Buy(Products::普通士兵抽奖), (std::vector<std::string>{"F", "cb:F"}));
    EXPECT_EQ(interceptor->asked, before);  // the facade refuses before its interceptors
}

// With a cut registered, an ad can be watched during a cool-down, but it pays for the shortening
// and not for the product. The purchase then reports Fail and the buy count stays at 0. A further
// ad buys the product once the cool-down is over.
TEST_F(BuyCardThreads, AWatchedAdCutsARunningCoolDownAndReportsFail) {
    Outcome(FakeMediationWrapper::RewardedShow::Reward);
    Shop().RegisterAd({{Products::高级英雄抽奖, "9"}});
    Shop().RegisterCdTime({{Products::高级英雄抽奖, 14400}});
    Shop().RegisterCdDecreaseTime({{Products::高级英雄抽奖, 120}});
    const int64_t now = clock_->UnixSeconds();
    // Sets the end by hand, so the registered 14400 s plays no part here: 500 - 120 leaves 380.
    Shop().SetWhenCoolDown(Products::高级英雄抽奖, now + 500);
    EXPECT_EQ(Buy(Products::高级英雄抽奖).back(), "cb:F");
    EXPECT_EQ(Shop().GetWhenCoolDown(Products::高级英雄抽奖), now + 380);
    EXPECT_EQ(Stored("WhenCoolDown", Products::高级英雄抽奖), std::to_string(now + 380));
    EXPECT_TRUE(log_->Contains("ShopManager. DecreaseWhenCoolDown: 高级英雄抽奖"));
    EXPECT_EQ(Shop().GetBuyCount(Products::高级英雄抽奖), 0);

    Shop().SetWhenCoolDown(Products::高级英雄抽奖, now + 100);
    SettledFrames(2);
    EXPECT_EQ(Buy(Products::高级英雄抽奖).back(), "cb:F");
    // The cut isn't clamped at the present: 100 - 120 puts the end 20 s in the past. The purchase
    // still reports Fail, because the cool-down was running when it began.
    EXPECT_EQ(Shop().GetWhenCoolDown(Products::高级英雄抽奖), now - 20);
    const int asked = interceptor->asked;
    SettledFrames(2);
    EXPECT_EQ(Buy(Products::高级英雄抽奖).back(), "cb:S");  // out of cool-down: a real purchase
    EXPECT_EQ(interceptor->asked, asked + 1);

    try {
        // This product has no registered cut, and asking for one throws with the product's title
        // at the front of the message.
        Shop().DecreaseWhenCoolDown(Products::普通英雄抽奖);
        ADD_FAILURE() << "no cut, no throw";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "普通英雄抽奖不支持缩减CD");
    }
}

// LastBuyResult is a single field that the latest purchase overwrites. Callers with overlapping
// purchases must take their result from the callback or from co_await, and this test runs both
// ways side by side.
TEST_F(BuyCardThreads, EachPurchaseReportsItsOwnResult) {
    interceptor->waive = true;
    Shop().RegisterAd({{Products::普通英雄抽奖, "8"}});
    std::vector<std::string> results;
    auto record = [&](const char* who) {
        return [&results, who](BuyResult r) { results.push_back(std::string(who) + (r == BuyResult::Success ? ":S" : ":F")); };
    };
    // The product is taken by value because the coroutine outlives the call that starts it. Its
    // captures live in the lambda object, so awaiting must stay in scope until the frames below
    // have finished both routines.
    auto awaiting = [&](ProductRef p, const char* who) -> qf::Routine {
        std::optional<BuyResult> r = co_await Shop().BuyCard(p);
        results.push_back(std::string("await ") + who + (r == BuyResult::Success ? ":S" : ":F"));
    };
    host->StartRoutine(Shop().BuyCard(Products::普通英雄抽奖, record("waived")));
    host->StartRoutine(Shop().BuyCard(Products::突破加速, record("no placement")));
    host->StartRoutine(awaiting(Products::普通英雄抽奖, "waived"));
    host->StartRoutine(awaiting(Products::突破加速, "no placement"));
    // Read before any frame has run: each purchase settled its result in its first step, and the
    // last one started had no placement.
    EXPECT_EQ(Shop().LastBuyResult, BuyResult::Fail);  // the later purchase's
    SettledFrames(2);
    // Sorted because the order in which the routines finish isn't part of what is checked.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<std::string>{"await no placement:F", "await waived:S", "no placement:F", "waived:S"}));
}

TEST_F(BuyCardThreads, AnOutcomeWithoutAPlacementOnlyLogs) {
    // Creates the manager first, since it has to be listening before the events are raised.
    ShopManager::Instance();
    AdsEvents::RaiseRewardedVideoGotRewardEvent(std::string("rv-0"), std::nullopt);
    AdsEvents::RaiseRewardedVideoClosedEvent(std::string("rv-0"), std::string("7"));
    AdsEvents::RaiseRewardedVideoGotRewardEvent(std::string("rv-0"), std::string("7"));
    EXPECT_TRUE(log_->Contains("ShopManager. AdsEventsOnOnRewardedVideoGotRewardEvent: "));
    // The reward without a placement left no entry, and the reward for 7 replaced what the close
    // before it had recorded.
    EXPECT_EQ(Shop().ShowAdResult, (std::map<std::string, bool>{{"7", true}}));
    AdsEvents::RaiseRewardedVideoClosedEvent(std::string("rv-0"), std::string("7"));  // a reward first stays
    EXPECT_TRUE(Shop().ShowAdResult.at("7"));
    // Unlike a close, a failure to play overwrites a reward already recorded for the placement.
    AdsEvents::RaiseRewardedVideoFailedToPlayEvent(std::string("rv-0"), std::string("e"), std::string("7"));
    EXPECT_FALSE(Shop().ShowAdResult.at("7"));
}

class BoxSpeedUpThreads : public BuyCardThreads {
protected:
    void SetUp() override {
        // Runs first because it starts with FreshGameProcess. The item mapper and the config are
        // set up on top of that fresh state.
        BuyCardThreads::SetUp();
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        ConfigData::Instance().Initialize();
    }
};

TEST_F(BoxSpeedUpThreads, ABoughtSpeedUpOpensTheBoxAndAFailedOneLeavesItCounting) {
    auto& boxes = MainBoxManager::Instance();
    auto box = std::make_shared<MainBoxData>();
    box->grade = box->GetMaxGrade();
    boxes.AddMainBoxData(box);
    // Kept to compare at the end, which shows that the speed-up changes the box in memory only.
    const std::string saved = *store_->GetString("MainBox");

    // No placement for the speed-up: the purchase fails and the box keeps counting down.
    boxes.ShowAdUpSpeed(box);
    SettledFrames(2);
    EXPECT_EQ(box->state, MainBoxState::Timing);
    EXPECT_GT(boxes.GetRemainingTime(*box), 0.0f);

    interceptor->waive = true;
    Shop().RegisterAd({{Products::宝箱加速, "7"}});
    boxes.ShowAdUpSpeed(box);
    // A waived purchase already has its Success at this point, but the box changes only when the
    // routine has run to its end, one frame later.
    EXPECT_EQ(box->state, MainBoxState::Timing);  // the speed-up waits for the purchase to end
    SettledFrame();
    EXPECT_EQ(box->state, MainBoxState::CanOpen);
    // A box that can be opened reports -1 and not 0, so callers should test the sign or the state.
    EXPECT_FLOAT_EQ(boxes.GetRemainingTime(*box), -1.0f);
    EXPECT_EQ(*store_->GetString("MainBox"), saved);  // not saved, as the speed-up leaves it
}

}  // namespace
