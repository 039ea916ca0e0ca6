// The attribute upgrade button on a fixture screen (no shipped screen hosts it): gold or the ad, the refresh after a
// level-up, the top of the table, a free level.
#include "ui/widgets/attribute_level_up.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ad_manager.h"
#include "ads/show_ad_interceptor.h"
#include "core/player/player_assets_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/content/template.h"
#include "support/ad_kit_test_support.h"
#include "support/screens_test_support.h"

namespace {

// Decides how an ad purchase ends without playing an ad. While waive is true the ad is skipped and
// the purchase succeeds; with false the normal ad path runs.
struct Waiver : ShowAdInterceptor {
    bool waive = true;
    bool SkipAd(const std::string&) override { return waive; }
};

class AttributeLevelUpTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        Rows("墨水量表", R"({"1": {"goldCost": 100}, "2": {"goldCost": 200}})");
        Open();
    }
    // Loads the tables and builds a new button, so a test that changes rows must call it again.
    // button then points to the newest one.
    void Open() {
        Load();
        ShopManager::Instance().RegisterAd({{Products::UpgradeInk, "6"}});
        waiver = std::make_shared<Waiver>();
        CreateFacade().RegisterInterceptor(waiver);
        qf::Object& screen = qf::Instantiate(*qf::Resources::Load<qf::Template>("UI/Widgets/AttributeButton"), &Canvas());
        button = screen.Get<AttributeLevelUp>();
        EventManager::Instance().AddListener(
            EventDictionary::event_ConsumeReward,
            EventManager::OnEventHandler::FromClosure([this](const EventDesc<>&, const EventArgs& a) {
                // Keeps the signed amount as text, so a payment of 100 gold is recorded as "-100".
                consumed.push_back(std::to_string(EventDictionary::event_ConsumeReward.GetArg1(a).amount));
            }));
    }
    // The wallet only takes changes, so the difference is applied: going from 150 to 50 books
    // -100. Id 0 is gold.
    void SetGold(int64_t gold) {
        auto& wallet = PlayerAssetsManager::Instance();
        wallet.ChangeFinancial(Currency{0, gold - wallet.GetFinancial(CurrencyId::Gold)}, "test");
    }
    int64_t Gold() { return PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold); }
    // The frames after the click let the purchase finish and the button refresh its level and
    // price.
    void Tap() {
        button->object().Get<qf::UIButton>()->PerformClick();
        qf::RunFrames(3);
    }
    bool AdShown() { return button->广告->activeOwn(); }
    std::string Price() { return button->花费->text->text(); }

    AttributeLevelUp* button = nullptr;
    std::shared_ptr<Waiver> waiver;
    std::vector<std::string> consumed;
};

TEST_F(AttributeLevelUpTest, ShortOfGoldTheAdBuysTheLevelAndAFailedAdChangesNothing) {
    // 50 gold is below the first price of 100, so the ad replaces the price. Paying by ad must
    // leave the gold alone and broadcast no consumption.
    SetGold(50);
    button->SetProduct(Products::UpgradeInk);
    qf::RunFrames(1);
    EXPECT_TRUE(AdShown());
    EXPECT_FALSE(button->花费->object().activeOwn());
    EXPECT_EQ(button->currentText->text(), "Lv1");

    waiver->waive = false;  // no ad is loaded: the purchase fails
    Tap();
    EXPECT_EQ(Prefs().InkLevel.Get(), 1);
    EXPECT_EQ(Gold(), 50);

    waiver->waive = true;
    Tap();
    EXPECT_EQ(Prefs().InkLevel.Get(), 2);
    EXPECT_EQ(Gold(), 50);
    EXPECT_TRUE(consumed.empty());
    EXPECT_EQ(button->currentText->text(), "Lv2");
}

TEST_F(AttributeLevelUpTest, GoldPaysTheLevelAndTheButtonShowsTheNextPriceAtOnce) {
    // 150 - 100 leaves 50, which is short of the second price of 200, so one tap moves the button
    // from the gold price to the ad.
    SetGold(150);
    button->SetProduct(Products::UpgradeInk);
    qf::RunFrames(1);
    EXPECT_FALSE(AdShown());
    EXPECT_EQ(Price(), "100");
    Tap();
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(consumed, (std::vector<std::string>{"-100"}));
    EXPECT_EQ(button->currentText->text(), "Lv2");
    EXPECT_EQ(Price(), "200");
    EXPECT_TRUE(AdShown()) << "50 gold is short of the next price";
}

TEST_F(AttributeLevelUpTest, AtTheTopThePriceReadsMaxAndATapDoesNothing) {
    Prefs().InkLevel.Set(5);  // the four ink rows price the levels up to 5
    // With this much gold, a refused tap can only come from the level being at its top.
    SetGold(10000);
    button->SetProduct(Products::UpgradeInk);
    qf::RunFrames(2);
    EXPECT_EQ(Price(), "MAX");
    Tap();
    EXPECT_EQ(Prefs().InkLevel.Get(), 5);
    EXPECT_EQ(Gold(), 10000);
}

TEST_F(AttributeLevelUpTest, APriceOfZeroUpgradesForFree) {
    Rows("墨水量表", R"({"1": {"goldCost": 0}})");
    Open();
    SetGold(0);
    button->SetProduct(Products::UpgradeInk);
    Tap();
    EXPECT_EQ(Prefs().InkLevel.Get(), 2);
    // Even a free level goes through the payment step, so the consumption is broadcast once.
    EXPECT_EQ(consumed.size(), 1u);
}

}  // namespace
