// The buy button with a real rewarded ad on the fake mediation wrapper: a second tap while the first purchase waits
// for its ad starts nothing, so one watched ad counts and grants once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_factory.h"
#include "ads/ad_manager.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "economy/shop/shop_manager.h"
#include "economy/store/store_products.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/object/object.h"
#include "support/ad_kit_test_support.h"
#include "support/fresh_process.h"
#include "ui/store/buy_product.h"

namespace {

// Sets up an ad manager over the fake mediation wrapper, whose rewarded ad is told to pay out, and
// taps one buy button repeatedly. The purchase spans several frames, so the test counts grants and
// recorded buys after it has settled.
class BuyProductAdThreads : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGameProcess();
        RegisterDesktopJavaFakes();
        qf::Object& o = qf::Object::Create("AdManager");
        // Kept inactive while the components are added and the factory is assigned, so the manager
        // does not come alive without its factory.
        o.SetActive(false);
        GameAdFactory& factory = o.AddComponent<GameAdFactory>();
        AdManager& ads = o.AddComponent<AdManager>();
        ads.adFactory = qf::Ref<AdFactory>(factory);
        o.SetActive(true);
        SettledFrames(2);  // the kit starts and the rewarded ad loads
        FakeMediationWrapper::Outcome outcome;
        outcome.rewardedShow = FakeMediationWrapper::RewardedShow::Reward;
        FakeMediationWrapper::SetOutcome("rv-0", outcome);
    }
    void TearDown() override { FreshGameProcess(); }

    qf::ScopedDataFolder data_{std::string(QF_TEST_FIXTURES) + "/data"};
    KitAssets assets_{KitSettings()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    // Declared before wall_, whose initialiser uses it.
    std::shared_ptr<qf::FakeWallClock> clock_ =
        std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 5, 1, 10, 0, 0));
    qf::ScopedWallClock wall_{clock_};
};

TEST_F(BuyProductAdThreads, ASecondTapWhileTheAdIsOnItsWayDoesNothing) {
    const ProductRef product = StoreProducts::Get("ui_ad_product");
    ShopManager::Instance().RegisterAd({{product, "ui_ad_product"}});
    qf::Object& root = qf::Object::Create("Buy");
    qf::Object& freePanel = qf::Object::Create("免费看广告面板");
    freePanel.SetParent(&root, false);
    BuyProduct& button = root.AddComponent<BuyProduct>();
    button.免费看广告面板 = freePanel;
    button.product = product;
    int granted = 0;
    button.OnBuy.Add([&](const ProductRef&) { ++granted; });
    SettledFrame();
    ASSERT_EQ(button.shownPanel(), BuyPanel::Free);

    button.Buy();
    ASSERT_TRUE(button.purchasing());
    // Tapped once in the same frame and again a frame later, to cover both moments of the wait.
    button.Buy();  // the ad is still on its way
    SettledFrame();
    button.Buy();
    // Bounded at 20 rounds, so a purchase that never ends fails the check below instead of
    // hanging.
    for (int i = 0; i < 20 && button.purchasing(); ++i) SettledFrame();
    // Extra frames give a wrongly started second purchase time to show up in the counts.
    SettledFrames(2);
    EXPECT_FALSE(button.purchasing());
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ShopManager::Instance().GetBuyCount(product), 1);
}

}  // namespace
