/*
 * Checks the shop manager's tables and the entries it keeps in the store. Placements, cool-down
 * lengths, cuts and limits are held in memory per product object, while buy counts and cool-down
 * ends are stored under keys made from the product's title. Registering cool-downs is also the
 * moment when stored ends are loaded, so the tests write to the store before they register.
 */
#include "economy/shop/shop_manager.h"

#include <gtest/gtest.h>

#include "economy/shop/products.h"
#include "engine/base/errors.h"
#include "engine/content/kv_store.h"
#include "support/fresh_process.h"

namespace {

class ShopManagerTest : public ::testing::Test {
protected:
    // Every case starts with a registry as a new run has it; stored entries live in the case's own store.
    ScopedFreshSingletons fresh;
    qf::ScopedMemoryStore store;
    static ShopManager& Shop() { return ShopManager::Instance(); }
};

// A title is also part of the stored keys, so changing one would cut a player off from saved
// counts and cool-downs. That holds for the two swapped titles too.
TEST(ProductsTest, CatalogueOrderAndTheSwappedUpgradeTitles) {
    std::vector<std::string> titles;
    for (const auto& p : Products::All()) titles.push_back(p->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"金币广告激励", "结算胜利翻倍", "结算失败翻倍", "攻击力", "防御力",
                                                "墨水", "宝箱加速", "普通英雄抽奖", "高级英雄抽奖", "普通士兵抽奖",
                                                "高级士兵抽奖", "精选看广告获得", "挂机双倍领取", "看广告兑换金币",
                                                "溢出提示开启宝箱", "突破加速"}));
    EXPECT_EQ(Products::UpgradeDefense->title, "攻击力");
    EXPECT_EQ(Products::UpgradeAttack->title, "防御力");
}

TEST_F(ShopManagerTest, RegisteringReplacesTheEarlierEntryOfTheSameProduct) {
    Shop().RegisterAd({{Products::宝箱加速, "7"}, {Products::突破加速, "16"}});
    // Registering merges into the table: this replaces the entry for one product and leaves the
    // other at 16.
    Shop().RegisterAd({{Products::宝箱加速, "70"}});
    EXPECT_EQ(Shop().GetPlacement(Products::宝箱加速), "70");
    EXPECT_EQ(Shop().GetPlacement(Products::突破加速), "16");
    // A new object with the same title finds nothing, as the table goes by the object and not by
    // its text.
    EXPECT_EQ(Shop().GetPlacement(std::make_shared<Product>("宝箱加速")), std::nullopt);
}

TEST_F(ShopManagerTest, CoolDownEndsAreReloadedFromTheStoreAndBadTextReadsZero) {
    struct Case {
        const char* stored;  // null: nothing stored
        int64_t expected;
    };
    // The whole text must be a number that fits 64 bits. Trailing letters or an overflow give 0,
    // while surrounding spaces and a minus sign are accepted.
    const Case cases[] = {
        {"1700000300", 1700000300},  {"-5", -5},   {nullptr, 0}, {"", 0}, {"12abc", 0},
        {"99999999999999999999", 0}, {" 42 ", 42},
    };
    for (const Case& c : cases) {
        store->DeleteAll();
        ForgetAllSingletons();  // a new run: the shop registers its tables afresh
        if (c.stored) store->SetString("ShopManager.WhenCoolDown.宝箱加速", std::string(c.stored));
        // Comes after the store is filled, because this call reads the stored end. A length of 0
        // still registers the product and triggers the reading.
        Shop().RegisterCdTime({{Products::宝箱加速, 0}});
        EXPECT_EQ(Shop().GetWhenCoolDown(Products::宝箱加速), c.expected) << (c.stored ? c.stored : "(absent)");
        EXPECT_EQ(Shop().GetCdTime(Products::宝箱加速), 0);
    }
}

TEST_F(ShopManagerTest, RegisteringCoolDownsReloadsEveryProductAlreadyRegistered) {
    Shop().RegisterCdTime({{Products::普通英雄抽奖, 300}});
    store->SetString("ShopManager.WhenCoolDown.普通英雄抽奖", std::string("500"));
    // Registers a different product, yet the end written for the first one is picked up as well.
    // Its length of 300 stays, since only the ends are reloaded.
    Shop().RegisterCdTime({{Products::高级英雄抽奖, 60}});
    EXPECT_EQ(Shop().GetWhenCoolDown(Products::普通英雄抽奖), 500);
    EXPECT_EQ(Shop().GetCdTime(Products::普通英雄抽奖), 300);
    EXPECT_EQ(Shop().GetCdTime(Products::高级英雄抽奖), 60);
}

TEST_F(ShopManagerTest, CutsLimitsAndBuyCounts) {
    Shop().RegisterCdDecreaseTime({{Products::高级士兵抽奖, 120}});
    // A limit of 0 counts as no limit: TryGetLimit returns false for that product, just as for one
    // that was not registered.
    Shop().RegisterLimit({{Products::普通英雄抽奖, 3}, {Products::宝箱加速, 0}});
    EXPECT_EQ(Shop().GetCdDecrease(Products::高级士兵抽奖), 120);
    EXPECT_EQ(Shop().GetCdDecrease(Products::普通士兵抽奖), 0);

    store->SetInt("ShopManager.BuyCount.普通英雄抽奖", 3);
    int32_t limit = -1, remaining = -1;
    EXPECT_TRUE(Shop().TryGetLimit(Products::普通英雄抽奖, limit, remaining));
    EXPECT_EQ(limit, 3);
    EXPECT_EQ(remaining, 0);
    EXPECT_FALSE(Shop().TryGetLimit(Products::宝箱加速, limit, remaining));
    EXPECT_EQ(remaining, 0);
    EXPECT_FALSE(Shop().TryGetLimit(Products::突破加速, limit, remaining));

    Shop().ResetBuyCount(Products::普通英雄抽奖);
    // The fallback of -1 tells a stored 0 from a missing key, so a reset writes zero and does not
    // delete the entry.
    EXPECT_EQ(store->GetInt("ShopManager.BuyCount.普通英雄抽奖", -1), 0);
    EXPECT_TRUE(Shop().TryGetLimit(Products::普通英雄抽奖, limit, remaining));
    EXPECT_EQ(remaining, 3);
}

// With a limit of 2 and one purchase stored under the shared title, a has 1 left. The other
// product has no limit of its own but reads the same count of 1.
TEST_F(ShopManagerTest, ProductsWithOneTitleShareStoredEntriesButNotTableEntries) {
    auto a = std::make_shared<Product>("同名");
    auto b = std::make_shared<Product>("同名");
    Shop().RegisterLimit({{a, 2}});
    store->SetInt("ShopManager.BuyCount.同名", 1);
    int32_t limit = 0, remaining = 0;
    EXPECT_TRUE(Shop().TryGetLimit(a, limit, remaining));
    EXPECT_EQ(remaining, 1);
    EXPECT_FALSE(Shop().TryGetLimit(b, limit, remaining));
    EXPECT_EQ(Shop().GetBuyCount(b), 1);
}

TEST_F(ShopManagerTest, AnEmptyProductIsRefusedInsteadOfDereferenced) {
    const ProductRef none;
    EXPECT_THROW(ShopManager::GetKeyPrefix(none, "BuyCount"), qf::ArgumentError);
    EXPECT_THROW(Shop().ResetBuyCount(none), qf::ArgumentError);
    EXPECT_THROW(Shop().GetBuyCount(none), qf::ArgumentError);
    // Lookups of the tables simply find nothing, and registrations skip it.
    Shop().RegisterAd({{none, "1"}});
    Shop().RegisterCdTime({{none, 30}});
    EXPECT_EQ(Shop().GetPlacement(none), std::nullopt);
    EXPECT_EQ(Shop().GetCdTime(none), 0);
    int32_t limit = -1, remaining = -1;
    EXPECT_FALSE(Shop().TryGetLimit(none, limit, remaining));
    // The output is overwritten even when the lookup fails, so the -1 set above doesn't survive.
    EXPECT_EQ(remaining, 0);
    // A skipped registration must not leave an entry under a key that ends without a title.
    EXPECT_FALSE(store->HasKey("ShopManager.WhenCoolDown."));
}

}  // namespace
