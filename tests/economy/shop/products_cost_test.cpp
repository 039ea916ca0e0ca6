/*
 * Checks product prices, purchase limits and the table of reward ads. Prices are looked up from
 * the player's stored levels and come back negated, ready to be added to a balance. The table
 * tests write their own CSV into a data copy and read it through the shop manager, which keeps the
 * rows until the singletons are forgotten.
 */
#include <gtest/gtest.h>

#include "core/config/config_data.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "core/config/csv_reader.h"
#include "core/framework/singleton_registry.h"
#include "support/data_copy.h"
#include "support/player_test_support.h"

namespace {

class ProductsCostTest : public playertest::PlayerTest {};

TEST_F(ProductsCostTest, UpgradesCostTheirNextLevelAndEveryPriceIsNegated) {
    const auto& config = ConfigData::Instance();
    // These are the levels already reached, and an upgrade is priced at the level after it:
    // defence 2 asks for 3, attack 1 for 2 and ink 2 for 3.
    Prefs().DefenceLevel.Set(2);
    Prefs().AttackLevel.Set(1);
    Prefs().InkLevel.Set(2);
    // A product outside the catalogue is priced from its own cost field, so 40 becomes -40.
    auto custom = std::make_shared<Product>("兑换金币_7");
    custom->cost = Currency{1, 40};
    struct Case {
        ProductRef product;
        Currency expected;
    };
    const Case cases[] = {
        {Products::UpgradeDefense, config.GetCurrencyForDefenseUp(3).Inverted()},
        {Products::UpgradeAttack, config.GetCurrencyForAtkUp(2).Inverted()},
        {Products::UpgradeInk, Currency{0, -200}},  // ink level 3 costs the second ink row's 200
        {Products::宝箱加速, Currency{0, 0}},
        {custom, Currency{1, -40}},
    };
    for (const Case& c : cases) EXPECT_EQ(Products::GetCost(c.product), c.expected) << c.product->title;
    EXPECT_NE(config.GetCurrencyForDefenseUp(3), config.GetCurrencyForDefenseUp(2));  // the level matters here
}

TEST_F(ProductsCostTest, ClearingALimitKeepsTheStoredCount) {
    auto& shop = ShopManager::Instance();
    shop.RegisterLimit({{Products::普通英雄抽奖, 3}});
    // Written straight to the store, which shows that the count is read from there: limit 3 minus
    // 3 bought leaves 0.
    store_->SetInt("ShopManager.BuyCount.普通英雄抽奖", 3);
    int32_t limit = 0, remaining = -1;
    EXPECT_TRUE(shop.TryGetLimit(Products::普通英雄抽奖, limit, remaining));
    EXPECT_EQ(remaining, 0);
    shop.ClearLimit(Products::普通英雄抽奖);
    EXPECT_FALSE(shop.TryGetLimit(Products::普通英雄抽奖, limit, remaining));
    // A product without a limit also gets 0 here, so remaining means something only when the call
    // returns true.
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(store_->GetInt("ShopManager.BuyCount.普通英雄抽奖"), 3);
    shop.IncreaseBuyCount(Products::普通英雄抽奖);
    // Clearing removes the limit but not the history, so counting goes on from the stored 3.
    EXPECT_EQ(shop.GetBuyCount(Products::普通英雄抽奖), 4);
}

}  // namespace

namespace {

class RewardAdCsvTest : public playertest::PlayerTest {
protected:
    DataCopy copy_;
};

TEST_F(RewardAdCsvTest, TheTableIsReadOnceWithTheHeaderRules) {
    // The column whose header starts with # is dropped together with its value x, which leaves two
    // of the three cells.
    copy_.Write("Ad/adInfo.csv", "#note,rit_scene,name\nx,1,video\n");
    UseData(copy_.Root());
    const auto& rows = ShopManager::RewardAdCsv();
    ASSERT_EQ(rows.size(), 1u);
    // Copied into a vector of pairs so that the order of the columns is compared as well as their
    // contents.
    EXPECT_EQ(std::vector<CsvRow::value_type>(rows[0].begin(), rows[0].end()),
              (std::vector<CsvRow::value_type>{{"rit_scene", "1"}, {"name", "video"}}));
    copy_.Write("Ad/adInfo.csv", "rit_scene\n2\n3\n");
    // The rewritten file has two rows, so a size of 1 can only come from the rows kept from the
    // first read.
    EXPECT_EQ(ShopManager::RewardAdCsv().size(), 1u);  // read once

    ForgetAllSingletons();  // a new run reads it again; a missing file gives no rows and the reader's line
    copy_.Remove("Ad/adInfo.csv");
    qf::ScopedLogCapture log;
    EXPECT_TRUE(ShopManager::RewardAdCsv().empty());
    EXPECT_TRUE(log->ContainsPart("读取错误. 文件路径:"));
}

TEST_F(RewardAdCsvTest, ShownButtonsReportADiscardedRecordOnlyWithAPlacement) {
    qf::ScopedLogCapture log;
    ShopManager::Instance().RegisterAd({{Products::宝箱加速, "7"}});
    ShopManager::Instance().OnCardShown(Products::突破加速);
    // Checked before the product with a placement is shown, because the capture keeps earlier
    // lines and the text would be found from then on.
    EXPECT_FALSE(log->Contains("已经废弃:ad_button_show"));
    ShopManager::Instance().OnCardShown(Products::宝箱加速);
    EXPECT_TRUE(log->Contains("已经废弃:ad_button_show"));
}

}  // namespace
