/*
 * Drives the store's selection, button, exchange, draw and gift code directly against the shared
 * managers, with no screen involved. Config tables, random values and the clock come from the
 * fixture, so each outcome can be worked out by hand. A premium selection flows from a table row
 * to an item, then to a product object, whose limit and cool-down the shop manager keeps. The
 * buttons' state is read back from that product. Tests that rely on tables call Start() first, and
 * values passed to Draws() must be queued before the call that consumes them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/config/config_data.h"
#include "core/framework/cycle_timer_manager.h"
#include "core/player/currency_id.h"
#include "core/player/player_assets_manager.h"
#include "economy/box/main_box_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "economy/store/buy_product_state.h"
#include "economy/store/exchange_offer.h"
#include "economy/store/premium_selection.h"
#include "economy/store/store_draws.h"
#include "economy/store/store_products.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "support/economy_test_support.h"

namespace {

ShopManager& Shop() { return ShopManager::Instance(); }

// Settings 12 = 2 and 13 = 1 on top of the fixture's settings.
std::string SettingsWith(int ads, int diamonds) {
    qf::Json table = qf::ParseJson(R"({})");
    // Starting from the fixture's own table keeps the other settings at their usual values; only
    // the two entries below are replaced.
    std::ifstream in(std::string(QF_TEST_FIXTURES) + "/data/Configs/综合配置表.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    table = qf::ParseJson(text);
    // Key 12 is the number of ad items in a selection and key 13 the number of diamond items: with
    // 0 and 1, a selection holds a single diamond row.
    table["12"]["value"] = ads;
    table["13"]["value"] = diamonds;
    return qf::DumpJson(table);
}

// Stage 5: three ad rows and two diamond rows fit; row 9 is for later stages.
const char* kPremium = R"({
 "1": {"id": "1", "item_ID": "1", "rewardNum": 500, "buyType": 1, "buyPrice": 0, "discount": 0, "stageID": "1,9"},
 "2": {"id": "2", "item_ID": "3", "rewardNum": 10, "buyType": 1, "buyPrice": 0, "discount": 0, "stageID": "1,9"},
 "3": {"id": "3", "item_ID": "1", "rewardNum": 800, "buyType": 1, "buyPrice": 0, "discount": 0, "stageID": "5,5"},
 "4": {"id": "4", "item_ID": "30001", "rewardNum": 5, "buyType": 2, "buyPrice": 30, "discount": 50, "stageID": "1,9"},
 "5": {"id": "5", "item_ID": "30000", "rewardNum": 5, "buyType": 2, "buyPrice": 40, "discount": 0, "stageID": "4,6"},
 "9": {"id": "9", "item_ID": "1", "rewardNum": 900, "buyType": 1, "buyPrice": 0, "discount": 0, "stageID": "10,20"}})";

class StoreLogicTest : public economytest::EconomyTest {
protected:
    // Stage 5 lies inside the ranges "1,9", "5,5" and "4,6" but outside "10,20", so rows 1 to 5
    // qualify and row 9 does not. Both ends count, as row 3 with "5,5" shows.
    void Start(int ads = 2, int diamonds = 1) {
        Tables({{"综合配置表", SettingsWith(ads, diamonds)}, {"精选表", kPremium}});
        StartRun();
        Prefs().Stage.Set(5);
    }
    // Reduces a selection to its ids, so that one comparison checks both which rows were taken and
    // their order.
    static std::vector<std::string> Ids(const std::vector<PremiumSelection::Item>& items) {
        std::vector<std::string> ids;
        for (const auto& item : items) ids.push_back(item->id);
        return ids;
    }
};

TEST_F(StoreLogicTest, ASelectionTakesDistinctAdRowsThenDiamondRowsAndKeepsItsProductsPerTitle) {
    Start();
    Draws({2, 0, 1});  // ad rows [1,2,3]: index 2 -> 3, then [1,2]: index 0 -> 1; diamond rows [4,5]: index 1 -> 5
    const auto selection = PremiumSelection::Select(5);
    EXPECT_EQ(Ids(selection), (std::vector<std::string>{"3", "1", "5"}));
    // An ad item in the first cell uses the shared ad product; items in later cells get a product
    // named after their row.
    EXPECT_EQ(PremiumSelection::ProductFor(0, *selection[0]), Products::精选看广告获得);
    const ProductRef second = PremiumSelection::ProductFor(1, *selection[1]);
    // The number in the title is the row's id, not the cell index: in the next test, row 4 in cell
    // 0 becomes "精选_4".
    EXPECT_EQ(second->title, "精选_1");
    EXPECT_EQ(Shop().GetPlacement(second), "精选_1");
    const ProductRef third = PremiumSelection::ProductFor(2, *selection[2]);
    // Row 5 costs 40 with no discount, and costs are reported as a negative amount, hence -40.
    EXPECT_EQ(Products::GetCost(third), (Currency{static_cast<int32_t>(CurrencyId::Diamond), -40}));
    EXPECT_EQ(PremiumSelection::ProductFor(1, *selection[1]), second);  // one object per title for the run
    EXPECT_EQ(StoreProducts::Get("精选_1"), second);

    // Reopening within the period shows the same items in the same order.
    PremiumSelection::RegisterTimer();
    // Starts as true so that the check below proves Current() wrote false. No draws are queued any
    // more: the items come from what Select() stored.
    bool isNew = true;
    EXPECT_EQ(Ids(PremiumSelection::Current(isNew)), (std::vector<std::string>{"3", "1", "5"}));
    EXPECT_FALSE(isNew);
}

TEST_F(StoreLogicTest, WithoutAdItemsTheFirstCellIsADiamondProductOfItsOwn) {
    Start(0, 1);
    // One value is enough, because no ad rows are drawn: index 0 of the diamond rows [4,5] gives
    // row 4.
    Draws({0});
    const auto selection = PremiumSelection::Select(5);
    ASSERT_EQ(Ids(selection), (std::vector<std::string>{"4"}));
    const ProductRef product = PremiumSelection::ProductFor(0, *selection[0]);
    EXPECT_EQ(product->title, "精选_4");
    EXPECT_NE(product, Products::精选看广告获得);
}

TEST_F(StoreLogicTest, ABoughtItemStaysBoughtAcrossARestartUntilANewPeriodAndTheTablesNeverChange) {
    Start();
    PremiumSelection::RegisterTimer();
    // Ad rows [1,2,3] at index 0 give 1, the remaining [2,3] at index 0 give 2, and diamond rows
    // [4,5] at index 0 give 4.
    Draws({0, 0, 0});
    bool isNew = false;
    auto selection = PremiumSelection::Current(isNew);
    EXPECT_TRUE(isNew);
    ASSERT_EQ(Ids(selection), (std::vector<std::string>{"1", "2", "4"}));
    const ProductRef product = PremiumSelection::ProductFor(1, *selection[1]);
    // Marks the item as bought and uses up its product's limit. Both must outlive the restart
    // below, where they are read back separately.
    PremiumSelection::MarkBought(selection, selection[1], product);
    EXPECT_TRUE(ConfigData::Instance().premiumDatas.At("2").enable);  // the copy is marked, not the row

    Restart();
    // The stage and the timer are set up again for the new run before the selection is asked for.
    Prefs().Stage.Set(5);
    PremiumSelection::RegisterTimer();
    auto reloaded = PremiumSelection::Current(isNew);
    EXPECT_FALSE(isNew);
    ASSERT_EQ(Ids(reloaded), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_FALSE(reloaded[1]->enable);
    int32_t limit = 0, remaining = 0;
    // The limit is 1 and one purchase was counted, so 1 - 1 = 0 remain and the button can't be
    // pressed.
    const ProductRef again = PremiumSelection::ProductFor(1, *reloaded[1]);
    ASSERT_TRUE(Shop().TryGetLimit(again, limit, remaining));
    EXPECT_EQ(limit, 1);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(BuyProductState::Of(again).interactive, false);

    // The next period: a new selection, every count back at 0, and row 2 can be drawn again.
    clock_->Advance(21600);
    // Index 1 of [1,2,3] gives row 2, index 0 of the remaining [1,3] gives row 1, and index 0 of
    // [4,5] gives row 4.
    Draws({1, 0, 0});
    auto renewed = PremiumSelection::Current(isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(Ids(renewed), (std::vector<std::string>{"2", "1", "4"}));
    EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan("PremiumStore"), 0);
    // Row 2 was bought in cell 1 but now sits in cell 0, so it maps to the shared ad product this
    // time.
    const ProductRef fresh = PremiumSelection::ProductFor(0, *renewed[0]);
    ASSERT_TRUE(Shop().TryGetLimit(fresh, limit, remaining));
    EXPECT_EQ(remaining, 1);
}

TEST_F(StoreLogicTest, AnUnreadableStoredSelectionIsSetAsideAndANewOneIsDrawn) {
    Start();
    // The JSON is cut off inside its first object, so parsing must fail. The raw text is expected
    // to survive under the same key with ".corrupt" added.
    store_->SetString("SelectPremiumDatas", "[{\"id\": 3");
    // The capture has to exist before Current() runs, since that call writes the message checked
    // at the end.
    qf::ScopedLogCapture log;
    bool isNew = false;
    Draws({0, 0, 0});
    const auto selection = PremiumSelection::Current(isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(selection.size(), 3u);
    EXPECT_EQ(store_->GetString("SelectPremiumDatas.corrupt"), "[{\"id\": 3");
    EXPECT_TRUE(log->ContainsPart("SelectPremiumDatas: stored value unreadable, reset to default"));
}

TEST_F(StoreLogicTest, TheButtonShowsOnePanelByLimitAndCoolDown) {
    Start();
    auto priced = StoreProducts::Get("test_priced");
    // The cost is entered as a positive 20, while the button state reports the price as -20.
    priced->cost = Currency{static_cast<int32_t>(CurrencyId::Diamond), 20};
    auto free = StoreProducts::Get("test_free");
    auto withCut = StoreProducts::Get("test_cut");
    auto noCut = StoreProducts::Get("test_wait");
    // 3700 seconds are 1 hour, 1 minute and 40 seconds, shown as "01:01:40" because the clock
    // stands still in this test. The cut of 60 seconds is shown as "减1:00".
    Shop().RegisterCdTime({{withCut, 3700}, {noCut, 3700}});
    Shop().RegisterCdDecreaseTime({{withCut, 60}});
    Shop().UpdateWhenCoolDown(withCut);
    Shop().UpdateWhenCoolDown(noCut);
    // A row lists everything the button shows for one product. With usedUp set, the loop brings
    // the product to its limit before reading the state.
    struct Case {
        const char* name;
        ProductRef product;
        bool usedUp;
        BuyPanel panel;
        bool interactive, background;
        std::string cut, cd;
    };
    const Case cases[] = {
        {"limit reached, priced", priced, true, BuyPanel::Price, false, false, "", ""},
        {"limit reached, free", free, true, BuyPanel::Free, false, false, "", ""},
        {"no cool-down, priced", priced, false, BuyPanel::Price, true, true, "", ""},
        {"no cool-down, free", free, false, BuyPanel::Free, true, true, "", ""},
        {"a cut", withCut, false, BuyPanel::CutCd, true, true, "减1:00", "01:01:40"},
        {"no cut", noCut, false, BuyPanel::Waiting, false, true, "", "01:01:40"},
    };
    for (const Case& c : cases) {
        if (c.usedUp) {
            Shop().RegisterLimit({{c.product, 1}});
            Shop().IncreaseBuyCount(c.product);
        } else {
            // The priced and free products appear twice, first used up and then available.
            // Clearing removes the limit that the earlier row registered.
            Shop().ClearLimit(c.product);
        }
        const BuyProductState state = BuyProductState::Of(c.product);
        EXPECT_EQ(state.panel, c.panel) << c.name;
        EXPECT_EQ(state.interactive, c.interactive) << c.name;
        EXPECT_EQ(state.background, c.background) << c.name;
        EXPECT_EQ(state.cutText, c.cut) << c.name;
        EXPECT_EQ(state.cdText, c.cd) << c.name;
    }
    EXPECT_EQ(BuyProductState::Of(priced).price, (Currency{static_cast<int32_t>(CurrencyId::Diamond), -20}));
    // A null product is a valid argument and yields the state without a panel.
    EXPECT_EQ(BuyProductState::Of(nullptr).panel, BuyPanel::None);
}

TEST_F(StoreLogicTest, ExchangeOffersRenewTheirDailyCountAndKeepTheLimit) {
    Start();
    EXPECT_EQ(ExchangeOffer::IconName(0), "public_gold_pile");
    EXPECT_EQ(ExchangeOffer::IconName(1), "public_gold_bag");
    EXPECT_EQ(ExchangeOffer::IconName(2), "public_gold_box");
    // There are three pictures, and index 3 shows the first one again.
    EXPECT_EQ(ExchangeOffer::IconName(3), "public_gold_pile");

    CurrencyExchangeData adRow{};
    adRow.id = "1";
    adRow.rewardNum = 300;
    adRow.buyType = 1;
    adRow.buyTime = 3;
    // buyTime becomes the daily limit of the product, here 3. The text shows what is left over the
    // limit, so it starts at 3/3.
    const ExchangeOffer ad = ExchangeOffer::Make(adRow);
    EXPECT_EQ(ad.product, Products::看广告兑换金币);
    EXPECT_EQ(ad.Residue(), "今日可领3/3");
    Shop().IncreaseBuyCount(ad.product);  // what a watched ad does
    EXPECT_EQ(ad.Residue(), "今日可领2/3");
    Shop().IncreaseBuyCount(ad.product);
    Shop().IncreaseBuyCount(ad.product);
    // With nothing left, the text counts down to midnight: 14 hours to go means the clock stands
    // at 10:00:00.
    EXPECT_EQ(ad.Residue(), "14:00:00后刷新");
    // One second more than the countdown moves the clock just past midnight.
    clock_->Advance(14 * 3600 + 1);
    EXPECT_EQ(ad.Residue(), "今日可领3/3");  // renewed after midnight, the limit kept
    EXPECT_EQ(ad.Residue(), "今日可领3/3");

    CurrencyExchangeData diamondRow{};
    diamondRow.id = "2";
    diamondRow.rewardNum = 500;
    diamondRow.buyType = 2;
    diamondRow.cost = 20;
    diamondRow.buyTime = 5;
    const ExchangeOffer diamonds = ExchangeOffer::Make(diamondRow);
    EXPECT_EQ(diamonds.product->title, "兑换金币_2");
    EXPECT_EQ(Products::GetCost(diamonds.product), (Currency{static_cast<int32_t>(CurrencyId::Diamond), -20}));
    const int64_t gold = PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold);
    // Grant() credits the gold and returns the amount credited; it leaves the daily count alone,
    // as the residue below shows.
    EXPECT_EQ(diamonds.Grant(), (Currency{static_cast<int32_t>(CurrencyId::Gold), 500}));
    EXPECT_EQ(PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold), gold + 500);
    EXPECT_EQ(diamonds.Residue(), "今日可领5/5");  // a diamond purchase counts nothing

    CurrencyExchangeData none{};
    // buyTime stays 0 from the value initialisation, which means that there is no limit.
    none.id = "3";
    none.buyType = 2;
    none.cost = 5;
    EXPECT_EQ(ExchangeOffer::Make(none).Residue(), std::nullopt);  // without a limit there is no text
    CurrencyExchangeData bad{};
    bad.id = "4";
    // Only 1 (ad) and 2 (diamonds) are accepted here as ways to buy; 3 makes Make() throw.
    bad.buyType = 3;
    EXPECT_THROW(ExchangeOffer::Make(bad), qf::ArgumentError);
}

TEST_F(StoreLogicTest, DrawUnitsPickTheirProductAndBoxPicture) {
    using P = GameBonusPosition;
    struct Case {
        P positon;
        bool high;
        ProductRef product;
        MainBoxType type;
    };
    // The last two positions belong to neither heroes nor soldiers and give the normal soldier
    // draw with the Normal box, even when high is true.
    const Case cases[] = {
        {P::HeroRandom, true, Products::高级英雄抽奖, MainBoxType::HeroHigh},
        {P::HeroGuarantee, false, Products::普通英雄抽奖, MainBoxType::HeroNormal},
        {P::SoldierGuarantee, true, Products::高级士兵抽奖, MainBoxType::SoldierHigh},
        {P::SoldierRandom, false, Products::普通士兵抽奖, MainBoxType::SoldierNormal},
        {P::MainViewRandom, true, Products::普通士兵抽奖, MainBoxType::Normal},
        {P::EquipmentRandom, false, Products::普通士兵抽奖, MainBoxType::Normal},
    };
    for (const Case& c : cases) {
        const DrawUnitKind kind = DrawUnitKind::For(c.positon, c.high);
        EXPECT_EQ(kind.product, c.product) << qf::EnumName(c.positon) << c.high;
        EXPECT_EQ(kind.type, c.type) << qf::EnumName(c.positon) << c.high;
    }
}

TEST_F(StoreLogicTest, TheTutorialSoldierDrawGrantsTheTutorialEntriesWithoutDrawing) {
    Start();
    // The tutorial applies to the pair of step and position: the same step with a hero position
    // takes the ordinary path further down.
    const auto granted = StoreDraw(GameBonusPosition::SoldierRandom, false, kStoreTutorialDrawStep);
    ASSERT_EQ(granted.size(), 2u);  // both SoldierRandom entries of the tutorial row, in table order
    EXPECT_EQ(rewards.size(), 2u);
    EXPECT_EQ(reasons, (std::vector<std::string>{"新手引导", "新手引导"}));
    EXPECT_TRUE(source_->values.empty());

    // The fixture collects rewards and reasons across calls, so they are emptied to make front()
    // belong to the hero draw.
    rewards.clear();
    reasons.clear();
    StoreDraw(GameBonusPosition::HeroRandom, false, kStoreTutorialDrawStep);  // a hero draw draws as usual
    ASSERT_FALSE(reasons.empty());
    EXPECT_NE(reasons.front(), "新手引导");
}

TEST_F(StoreLogicTest, TheDailyGiftCountsAndCreditsTheFirstTypeTwoReward) {
    Start();
    std::vector<std::string> announced;
    EventManager::Instance().AddListener(
        EventDictionary::event_GetCurrency,
        EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs& a) {
            const Currency c = EventDictionary::event_GetCurrency.GetArg1(a);
            // Each event is flattened to "id:amount:source", so the final comparison also proves
            // that exactly one event was sent.
            announced.push_back(std::to_string(c.id) + ":" + std::to_string(c.amount) + ":" +
                                qf::EnumName(EventDictionary::event_GetCurrency.GetArg2(a)));
        }));
    const int64_t before = PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Diamond);
    EXPECT_EQ(GrantDailyAdGift(), (Currency{static_cast<int32_t>(CurrencyId::Diamond), 20}));
    EXPECT_EQ(Prefs().AdGiftTimes.Get(), 1);
    EXPECT_EQ(PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Diamond), before + 20);
    EXPECT_EQ(announced, (std::vector<std::string>{"1:20:主界面金币广告"}));
}

TEST_F(StoreLogicTest, OnlyTheFirstCountingDownBoxBehindTheFourIsAnOverflow) {
    Start();
    auto& boxes = MainBoxManager::Instance();
    // Six boxes fill indices 0 to 5: the first four are the regular ones, and 4 and 5 lie behind
    // them.
    for (int i = 0; i < 6; ++i) {
        auto box = std::make_shared<MainBoxData>();
        box->grade = box->GetMaxGrade();
        boxes.AddMainBoxData(box);
    }
    // Box 4 is not counting down, so it is passed over and box 5 becomes the overflow.
    boxes.GetMainBox()[4]->state = MainBoxState::Unactivated;
    auto overflow = boxes.OverflowBoxes();
    ASSERT_EQ(overflow.size(), 1u);
    EXPECT_EQ(overflow[0], boxes.GetMainBox()[5]);
    MainBoxManager::MakeReadyNow(*overflow[0]);
    EXPECT_EQ(overflow[0]->state, MainBoxState::CanOpen);
    EXPECT_FLOAT_EQ(boxes.GetRemainingTime(*overflow[0]), -1.0f);
    // Box 5 is now ready to open and box 4 is still unactivated, so nothing behind the four counts
    // down.
    EXPECT_TRUE(boxes.OverflowBoxes().empty());
}

}  // namespace
