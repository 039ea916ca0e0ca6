// The store page's tabs and buy button, the box slots and their overflow popup, and offline income on screen, each
// driven through its components and the shipped templates on fixture data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/item_mapper.h"
#include "core/framework/cycle_timer_manager.h"
#include "core/framework/event_dictionary.h"
#include "core/media/image_utils.h"
#include "economy/box/main_box_manager.h"
#include "economy/offline/offline_bonus_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "economy/store/premium_selection.h"
#include "economy/store/store_products.h"
#include "engine/frame/app.h"
#include "engine/object/object.h"
#include "support/store_test_support.h"
#include "tutorial/guide/guide_manager.h"
#include "ui/main_box/main_box_views.h"
#include "ui/offline/offline_manager.h"
#include "ui/store/buy_product.h"
#include "ui/store/store_page.h"
#include "ui/store/store_tabs.h"
#include "ui/widgets/layout_widgets.h"
#include "ui/widgets/shadow_text.h"

namespace {

using qf::Object;
using storetest::StoreScreensTest;

// ---------------------------------------------------------------- the refresh cadence

class CountingMod : public StoreUIMod {
public:
    // A probe for the refresh timer: OnUpdate runs once per frame and hands over to TryUpdate,
    // which decides whether ModUpdate is due, so the recorded frame numbers show the cadence
    // itself.
    static constexpr std::string_view kTypeName = "CountingMod";
    std::vector<int> refreshedOn;
    int frame = 0;
    void ModUpdate() override { refreshedOn.push_back(frame); }
    void OnUpdate() override {
        // Counted before TryUpdate, so the first frame is recorded as 1 and not 0.
        ++frame;
        TryUpdate();
    }
};

// Time left over from one refresh has to count towards the next. If the timer restarted from zero
// at each refresh, frames of 0.1875 s against a period of 0.25 s would refresh on every second
// frame instead.
TEST(StoreRefreshCadenceTest, TheOvershootCarriesOverSoTheAverageIsOneRefreshPerPeriod) {
    qf::TestWorld world;
    CountingMod& exact = Object::Create("Exact").AddComponent<CountingMod>();
    exact.refreshCd = 0.25f;
    // Both values are exact in binary, so the pattern carries no rounding. Four frames last 0.75
    // s, which is three periods, so each group of four frames skips one: 1, 2, 3, then 5, 6, 7,
    // then 9. The first frame refreshes without waiting out a period.
    qf::RunFrames(9, 0.1875);
    EXPECT_EQ(exact.refreshedOn, (std::vector<int>{1, 2, 3, 5, 6, 7, 9}));

    CountingMod& shipped = Object::Create("Shipped").AddComponent<CountingMod>();
    // refreshCd keeps its default here. Forty frames make 6 s, and 31 refreshes are one at the
    // start plus thirty more, an average of one per 0.2 s.
    qf::RunFrames(40, 0.15);
    EXPECT_EQ(shipped.refreshedOn.size(), 31u);  // 4 x 0.15f lands a hair above 0.6: the fourth refresh slips
}

// ---------------------------------------------------------------- the buy button

class BuyProductTest : public StoreScreensTest {
protected:
    void SetUp() override {
        StoreScreensTest::SetUp();
        Start();
    }
    // Builds a fresh button from the shipped template on each call. Every button of a test reports
    // into the same bought list, so the list shows the order of purchases across buttons.
    BuyProduct& Button() {
        Object& o = Make("UI/Store/BuyProduct");
        BuyProduct* b = o.Get<BuyProduct>();
        b->OnBuy.Add([this](const ProductRef& p) { bought.push_back(p->title); });
        return *b;
    }
    // Joins the names of all visible panels with "+". Two panels showing at once give "a+b" and no
    // panel gives an empty string, so a comparison with one name also proves that the other three
    // are hidden.
    static std::string ShownPanel(BuyProduct& b) {
        std::string shown;
        for (const char* name : {"免费看广告面板", "看广告剪CD面板", "等倒计时面板", "花钱买面板"})
            if (b.object().Find(name)->activeOwn()) shown += (shown.empty() ? "" : "+") + std::string(name);
        return shown;
    }
    // An empty image list counts as not grey, so a button that collected no images cannot pass as
    // greyed out. NoneGrey has no such condition and accepts an empty list.
    static bool AllGrey(BuyProduct& b) {
        for (auto& image : b._images)
            if (!ImageUtils::IsGray(*image)) return false;
        return !b._images.empty();
    }
    static bool NoneGrey(BuyProduct& b) {
        for (auto& image : b._images)
            if (ImageUtils::IsGray(*image)) return false;
        return true;
    }
    std::vector<std::string> bought;
};

// The panel follows from three things: whether the product has a cost, whether it is cooling down,
// and whether that cool-down can be cut. The buy limit leaves the panel as it is and only takes
// away the interaction and the background.
TEST_F(BuyProductTest, OnePanelByLimitAndCoolDownWithItsLookAndTexts) {
    auto atlas = qf::Resources::Load<qf::SpriteAtlas>("Atlases/Public");
    auto priced = StoreProducts::Get("ui_priced");
    priced->cost = Currency{static_cast<int32_t>(CurrencyId::Diamond), 20};
    auto free = StoreProducts::Get("ui_free");
    auto cut = StoreProducts::Get("ui_cut");
    auto wait = StoreProducts::Get("ui_wait");
    auto& shop = ShopManager::Instance();
    // Both products cool down for 3700 s, which is 3600 + 60 + 40 and reads 01:01:40. Only cut
    // also gets a decrease, 60 s shown as 1:00, and that alone separates its panel from the plain
    // countdown of wait.
    shop.RegisterCdTime({{cut, 3700}, {wait, 3700}});
    shop.RegisterCdDecreaseTime({{cut, 60}});
    shop.UpdateWhenCoolDown(cut);
    shop.UpdateWhenCoolDown(wait);
    // usedUp prepares the shop for the row; panel, interactive and background are the expected
    // results. background says whether the panel's button takes the sprite assigned to
    // buttonBackground.
    struct Case {
        const char* name;
        ProductRef product;
        bool usedUp;
        const char* panel;
        bool interactive;
        bool background;
    };
    // The two inactive looks differ: a product at its limit loses the assigned background, while
    // one that is waiting out its cool-down is greyed but keeps it.
    const Case cases[] = {
        {"limit reached, priced", priced, true, "花钱买面板", false, false},
        {"limit reached, free", free, true, "免费看广告面板", false, false},
        {"no cool-down, priced", priced, false, "花钱买面板", true, true},
        {"no cool-down, free", free, false, "免费看广告面板", true, true},
        {"a cut", cut, false, "看广告剪CD面板", true, true},
        {"no cut", wait, false, "等倒计时面板", false, true},
    };
    for (const Case& c : cases) {
        if (c.usedUp) {
            // With a limit of 1, the count is first reset to 0 and then raised to 1, so the
            // product is used up whatever was counted before.
            shop.RegisterLimit({{c.product, 1}});
            shop.ResetBuyCount(c.product);
            shop.IncreaseBuyCount(c.product);
        } else {
            // priced and free appear earlier in the table with a limit of 1 already reached.
            // Without this call their "no cool-down" rows would still be at the limit.
            shop.ClearLimit(c.product);
        }
        BuyProduct& b = Button();
        b.buttonBackground = qf::UISpriteName{atlas, "public_btn_bule"};
        b.product = c.product;
        qf::RunFrames(2);  // the button refreshes, then its price display shows the amount
        EXPECT_EQ(ShownPanel(b), c.panel) << c.name;
        EXPECT_EQ(b._interactive, c.interactive) << c.name;
        // A button that is not interactive must have every image grey, and an interactive one must
        // have none, so a half-grey button fails either way.
        EXPECT_EQ(c.interactive ? NoneGrey(b) : AllGrey(b), true) << c.name;
        qf::UIImage* background = b.object().Find(c.panel)->Find("Button")->Get<qf::UIImage>();
        EXPECT_EQ(background->spriteName() == "public_btn_bule", c.background) << c.name;
        if (c.product == cut) {
            EXPECT_EQ(b.剪CD文字->text(), "减1:00");
            EXPECT_EQ(b.CD文字->text(), "01:01:40");
        }
        if (c.product == wait) {
            EXPECT_EQ(b.倒计时CD文字->text(), "01:01:40");
        }
        if (c.product == priced) {
            EXPECT_EQ(b.花费->text->text(), "20");
        }
        // Removes this row's button before the next row makes its own, so buttons from earlier
        // rows do not go on refreshing beside it.
        qf::Destroy(b.object());
    }
}

// Buy takes the price first and raises OnBuy only when the payment went through, so a listener may
// hand out goods without checking the balance again.
TEST_F(BuyProductTest, APriceIsPaidBeforeOnBuyAndARefusalShowsTheTip) {
    auto priced = StoreProducts::Get("ui_price_20");
    priced->cost = Currency{static_cast<int32_t>(CurrencyId::Diamond), 20};
    BuyProduct& b = Button();
    b.product = priced;
    qf::RunFrames(1);

    // 15 diamonds do not cover the price of 20. The refusal takes no part payment, so the balance
    // stays at 15 and OnBuy is not raised.
    SetBalance(CurrencyId::Diamond, 15);
    b.Buy();
    EXPECT_EQ(Balance(CurrencyId::Diamond), 15);
    EXPECT_TRUE(bought.empty());
    EXPECT_EQ(TipText(), "钻石不足");

    // The balance now covers the price, so only the button's own state can stop the next two
    // calls. Once both states are restored, the single payment leaves 25 - 20 = 5.
    SetBalance(CurrencyId::Diamond, 25);
    b.SetInteractive(false);
    b.Buy();  // not interactive: nothing
    b.SetInteractive(true);
    b.SetEnabled(false);
    b.Buy();  // disabled: nothing
    EXPECT_EQ(Balance(CurrencyId::Diamond), 25);
    b.SetEnabled(true);
    b.Buy();
    EXPECT_EQ(Balance(CurrencyId::Diamond), 5);
    EXPECT_EQ(bought, (std::vector<std::string>{"ui_price_20"}));
}

// ---------------------------------------------------------------- the tabs

const char* kExchange = R"({
 "1": {"id": "1", "item_ID": "1", "rewardNum": 300, "buyType": 1, "cost": 0, "buyTime": 3},
 "2": {"id": "2", "item_ID": "1", "rewardNum": 500, "buyType": 2, "cost": 20, "buyTime": 5},
 "3": {"id": "3", "item_ID": "1", "rewardNum": 2000, "buyType": 2, "cost": 80, "buyTime": 0},
 "4": {"id": "4", "item_ID": "1", "rewardNum": 9000, "buyType": 2, "cost": 300, "buyTime": 0}})";

class StoreTabsTest : public StoreScreensTest {
protected:
    // Creates a bare tab without a template. A test therefore assigns the fields the tab needs
    // first and then calls ModStart and ModUpdate itself, in that order.
    template <class T>
    T& Tab() {
        Object& o = Object::Create(std::string(T::kTypeName));
        o.SetParent(canvas, false);
        return o.AddComponent<T>();
    }
};

TEST_F(StoreTabsTest, TheExchangeMakesOneOfferPerRowAndATapGrantsTheGoldWithItsPopup) {
    Start({{"汇率表", kExchange}});
    auto& tab = Tab<CurrencyExchange>();
    // Has to be set before ModStart, which instantiates one unit from it for each row of the
    // table.
    tab.unitPre = qf::Resources::Load<qf::Template>("UI/Store/CurrencyExchangeUnit");
    tab.ModStart();
    ASSERT_EQ(tab._units.size(), 4u);
    std::vector<std::string> icons;
    for (auto& unit : tab._units) icons.push_back(unit->icon->spriteName());
    // There are three pictures for four rows, so the fourth offer shows the pile of the first one
    // again.
    EXPECT_EQ(icons, (std::vector<std::string>{"public_gold_pile", "public_gold_bag", "public_gold_box",
                                                "public_gold_pile"}));
    qf::RunFrames(2);
    tab.ModUpdate();
    // The counter is what is left today over buyTime, so a row with buyTime 3 starts at 3/3. A
    // buyTime of 0 means no daily limit, and the counter is hidden instead of reading 0/0.
    EXPECT_EQ(tab._units[0]->residue->text(), "今日可领3/3");
    EXPECT_EQ(tab._units[1]->residue->text(), "今日可领5/5");
    EXPECT_FALSE(tab._units[2]->residue->object().activeOwn());

    CurrencyExchangeUnit& offer = *tab._units[1];
    EXPECT_EQ(offer.title->text(), "500");
    EXPECT_EQ(offer.content->text(), ConfigData::Instance().itemDatas.At("1").name);
    // Row 2 costs 20 diamonds, so 15 are refused and the gold must stay where it was. With 25 the
    // purchase leaves 5 and adds the row's rewardNum of 500 gold.
    SetBalance(CurrencyId::Diamond, 15);
    const int64_t gold = Balance(CurrencyId::Gold);
    offer.buyProduct->Buy();
    EXPECT_EQ(TipText(), "钻石不足");
    EXPECT_EQ(Balance(CurrencyId::Gold), gold);
    qf::RunSeconds(3);
    SetBalance(CurrencyId::Diamond, 25);
    offer.buyProduct->Buy();
    EXPECT_EQ(Balance(CurrencyId::Diamond), 5);
    EXPECT_EQ(Balance(CurrencyId::Gold), gold + 500);
    EXPECT_EQ(TopPopup(), "RewardPopup(Clone)");
    tab.ModUpdate();
    EXPECT_EQ(offer.residue->text(), "今日可领5/5");  // paid with diamonds: nothing counted
}

TEST_F(StoreTabsTest, TheDailyGiftShowsOneOfItsTwoTextsAndGrantsTheDiamonds) {
    Start();
    auto& tab = Tab<DailyAdGift>();
    // The tab is built without a template, so its button and its two texts are wired by hand. All
    // three must be in place before ModStart and ModUpdate use them.
    Object& button = Make("UI/Store/BuyProduct");
    tab.buyProduct = button.Get<BuyProduct>();
    Object& used = Object::Create("adGiftText");
    used.SetParent(canvas, false);
    tab.adGiftText = used.AddComponent<qf::UIText>();
    Object& left = Object::Create("adGiftResidueNum");
    left.SetParent(canvas, false);
    tab.adGiftResidueNum = left.AddComponent<qf::UIText>();
    tab.ModStart();
    // Registered after ModStart, so ModUpdate has to read the limit from the shop at each refresh:
    // nothing is bought yet, and 5 of 5 are left.
    ShopManager::Instance().RegisterLimit({{Products::金币广告激励, 5}});
    tab.ModUpdate();
    EXPECT_TRUE(left.activeOwn());
    EXPECT_FALSE(used.activeOwn());
    EXPECT_EQ(tab.adGiftResidueNum->text(), "今日剩余次数:5");
    // Five purchases against a limit of 5 leave 0. At that point the remaining count gives way to
    // the text about tomorrow's reset.
    for (int i = 0; i < 5; ++i) ShopManager::Instance().IncreaseBuyCount(Products::金币广告激励);
    tab.ModUpdate();
    // ModUpdate changes only the tab's own texts. The button refreshes in its own update, so it
    // needs a frame before its panel and its interactive flag can be checked.
    qf::RunFrames(1);
    EXPECT_TRUE(used.activeOwn());
    EXPECT_FALSE(left.activeOwn());
    EXPECT_EQ(tab.adGiftText->text(), "明天0:00重置");
    EXPECT_TRUE(button.Find("免费看广告面板")->activeOwn());
    EXPECT_FALSE(tab.buyProduct->_interactive);

    const int64_t diamonds = Balance(CurrencyId::Diamond);
    // Calls the reward handler directly, without a tap on the button, which is no longer
    // interactive. One call adds one to the saved counter and pays 20 diamonds.
    tab.OnAdGift(Products::金币广告激励);
    EXPECT_EQ(Prefs().AdGiftTimes.Get(), 1);
    EXPECT_EQ(Balance(CurrencyId::Diamond), diamonds + 20);
    EXPECT_EQ(TopPopup(), "RewardPopup(Clone)");
}

TEST_F(StoreTabsTest, DrawUnitsCountTheirDrawsAndQueueTheDrawPopupWithTheirBox) {
    Start();
    // Builds a unit by hand. positon and high are set before any frame runs, because the unit
    // picks its product and its box type from them on its first update.
    auto unitOn = [this](GameBonusPosition positon, bool high) -> LuckyDrawUnit& {
        Object& o = Object::Create("Unit");
        o.SetParent(canvas, false);
        Object& text = Object::Create("residue");
        text.SetParent(&o, false);
        auto& unit = o.AddComponent<LuckyDrawUnit>();
        unit.residue = text.AddComponent<qf::UIText>();
        Object& button = Make("UI/Store/BuyProduct");
        button.SetParent(&o, false);
        unit.playButton = button.Get<BuyProduct>();
        unit.positon = positon;
        unit.high = high;
        return unit;
    };
    // Both units share one position, so the high flag alone decides between the normal and the
    // high soldier draw.
    LuckyDrawUnit& normal = unitOn(GameBonusPosition::SoldierRandom, false);
    LuckyDrawUnit& high = unitOn(GameBonusPosition::SoldierRandom, true);
    qf::RunFrames(1);
    EXPECT_EQ(normal.playButton->product, Products::普通士兵抽奖);
    EXPECT_EQ(high.playButton->product, Products::高级士兵抽奖);
    EXPECT_EQ(normal._type, MainBoxType::SoldierNormal);
    EXPECT_FALSE(high.residue->object().activeOwn());
    ShopManager::Instance().RegisterLimit({{Products::普通士兵抽奖, 5}});
    // One draw of five leaves 4, and four more bring it to 0, where the text changes to the reset
    // notice. The colon in this text is full-width, unlike the ASCII colon of the daily gift, and
    // the comparison is exact.
    ShopManager::Instance().IncreaseBuyCount(Products::普通士兵抽奖);
    normal.UnitUpdate();
    EXPECT_EQ(normal.residue->text(), "今日剩余次数：4");
    for (int i = 0; i < 4; ++i) ShopManager::Instance().IncreaseBuyCount(Products::普通士兵抽奖);
    normal.UnitUpdate();
    EXPECT_EQ(normal.residue->text(), "明日0:00恢复次数");

    normal.LuckyDraw();
    // These two checks end the test early on an empty list, since front() on an empty vector is
    // undefined.
    ASSERT_FALSE(rewards.empty());
    ASSERT_FALSE(PopupNames().empty());
    EXPECT_EQ(PopupNames().front(), "LuckyDrawPopup(Clone)");
}

const char* kPremium = R"({
 "1": {"id": "1", "item_ID": "1", "rewardNum": 500, "buyType": 1, "buyPrice": 0, "discount": 0, "stageID": "1,9"},
 "2": {"id": "2", "item_ID": "30001", "rewardNum": 5, "buyType": 2, "buyPrice": 30, "discount": 50, "stageID": "1,9"},
 "3": {"id": "3", "item_ID": "3", "rewardNum": 10, "buyType": 2, "buyPrice": 30, "discount": 0, "stageID": "1,9"},
 "4": {"id": "4", "item_ID": "10000", "rewardNum": 1, "buyType": 2, "buyPrice": 10, "discount": 0, "stageID": "1,9"}})";

TEST_F(StoreTabsTest, FeaturedCellsShowTheirSaleAndABoughtCellStaysGreyAfterARestart) {
    Start({{"精选表", kPremium}});
    std::vector<std::string> events;
    // Records the id of the row in each purchase broadcast, so a refused purchase can be told
    // apart by the list staying empty.
    EventManager::Instance().AddListener(
        EventDictionary::event_BuyPremium,
        EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs& a) {
            events.push_back(EventDictionary::event_BuyPremium.GetArg1(a)->id);
        }));
    // Used before and after the restart, so both tabs are set up alike. container and unitPre come
    // before ModStart, which makes the selection and fills the container with cells.
    auto build = [this]() -> PremiumStore& {
        auto& tab = Tab<PremiumStore>();
        Object& cells = Object::Create("Cells");
        cells.SetParent(&tab.object(), false);
        tab.container = cells;
        tab.unitPre = qf::Resources::Load<qf::Template>("UI/Store/PremiumUnit");
        tab.ModStart();
        return tab;
    };
    // Must come before build, because the rows are drawn while the tab starts.
    Draws({0, 0});  // setting 12 = 1: the ad row; setting 13 = 1: the first diamond row (2)
    PremiumStore& tab = build();
    ASSERT_EQ(tab._selectedData.size(), 2u);
    auto cell = [&](int i) { return tab.container->children().at(static_cast<size_t>(i))->Get<PremiumUnit>(); };
    EXPECT_EQ(cell(1)->originalPrice->text(), "原价：15");
    EXPECT_EQ(cell(1)->折扣文字->text(), "优惠\n50%");
    // The discount badge depends on the row: 50 shows it, and the 0 of the ad row hides it.
    EXPECT_TRUE(cell(1)->折扣容器->activeOwn());
    EXPECT_FALSE(cell(0)->折扣容器->activeOwn());
    EXPECT_FALSE(cell(0)->sale->activeOwn());
    // The background follows buyType: blue for the diamond row, yellow for the ad row.
    EXPECT_EQ(cell(1)->buyProduct->buttonBackground->name, "public_btn_bule");
    EXPECT_EQ(cell(0)->buyProduct->buttonBackground->name, "public_btn_yellow");
    EXPECT_EQ(cell(0)->buyProduct->product, Products::精选看广告获得);

    qf::RunFrames(1);
    // 10 diamonds are short of the 30 that row 2 charges, so no purchase is broadcast. With 40 the
    // same tap goes through and leaves 10.
    SetBalance(CurrencyId::Diamond, 10);
    cell(1)->buyProduct->Buy();
    EXPECT_EQ(TipText(), "钻石不足");
    EXPECT_TRUE(events.empty());
    SetBalance(CurrencyId::Diamond, 40);
    const int32_t chips = Prefs().GetChip("30001");
    cell(1)->buyProduct->Buy();
    EXPECT_EQ(events, (std::vector<std::string>{"2"}));
    EXPECT_EQ(Balance(CurrencyId::Diamond), 10);
    (void)chips;
    qf::RunSeconds(0.3);  // the button's next refresh
    EXPECT_FALSE(cell(1)->buyProduct->_interactive);  // bought once per selection

    // An item that is neither a currency nor a unit's fragment grants nothing.
    rewards.clear();
    const int64_t goldBefore = Balance(CurrencyId::Gold);
    // Row 4 was not selected, so it is handed to a cell directly. Its item 10000 must end in a
    // logged error, with neither gold nor fragments added.
    cell(0)->AcquireItem(ConfigData::Instance().premiumDatas.At("4"));
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Error, "精选购买的物品非法"));
    EXPECT_EQ(Balance(CurrencyId::Gold), goldBefore);
    EXPECT_EQ(Prefs().GetChip("10000"), 0);

    Restart();
    // No draws are prepared this time. The same two rows must come back from saved data, with row
    // 2 again in the second place.
    Start({{"精选表", kPremium}});
    PremiumStore& again = build();
    // Looks cells up through the new tab, because the earlier lambda is bound to the tab from
    // before the restart.
    auto cellAgain = [&](int i) { return again.container->children().at(static_cast<size_t>(i))->Get<PremiumUnit>(); };
    qf::RunSeconds(0.3);
    ASSERT_EQ(again._selectedData.size(), 2u);
    EXPECT_EQ(again._selectedData[1]->id, "2");
    // Being bought is kept per cell: the ad cell was never bought and stays usable, while the
    // diamond cell is still spent.
    EXPECT_TRUE(cellAgain(0)->buyProduct->_interactive);
    EXPECT_FALSE(cellAgain(1)->buyProduct->_interactive);
}

// ---------------------------------------------------------------- boxes

class BoxScreensTest : public StoreScreensTest {
protected:
    void SetUp() override {
        StoreScreensTest::SetUp();
        const char* main = R"({
 "21": {"id": "21", "stageID": "1,99", "itemGuarantee": "9011,10", "itemRandom": "9001,10", "heroCircle": 3, "type": 1},
 "22": {"id": "22", "stageID": "1,99", "itemGuarantee": "9011,10", "itemRandom": "9002,10", "heroCircle": 5, "type": 2}})";
        Start({{"大厅抽取表", main}});
    }
    // Adds a box in a chosen state. A negative grade means a full box, at its maximum grade. The
    // state is written after the box is added, so it replaces whatever adding has set, and it
    // reaches the manager because both hold the same object.
    std::shared_ptr<MainBoxData> Box(MainBoxState state, int grade = -1) {
        auto box = std::make_shared<MainBoxData>();
        box->grade = grade < 0 ? box->GetMaxGrade() : grade;
        MainBoxManager::Instance().AddMainBoxData(box);
        box->state = state;
        return box;
    }
    // Opens the box popup at once and gives it two frames to fill its slots before a test reads
    // them.
    MainBoxView& Popup() {
        qf::PopupHandle popup = qf::Popups::Get("MainBoxPopup");
        popup->ShowNow();
        qf::RunFrames(2);
        return *popup->object().FindInChildren<MainBoxView>(true);
    }
    static Object& Slot(MainBoxView& view, int i) { return *view.luckyBoxsTransform.at(static_cast<size_t>(i)); }
};

// Three boxes go into the view, one per state, so slots 0 to 2 each show a different look and slot
// 3 stays empty.
TEST_F(BoxScreensTest, EachSlotShowsItsBoxStateAndAnEmptySlotSaysSo) {
    Box(MainBoxState::Unactivated, 7);
    Box(MainBoxState::Timing);
    Box(MainBoxState::CanOpen);
    MainBoxView& view = Popup();
    MainBox* unactivated = Slot(view, 0).FindInChildren<MainBox>();
    MainBox* timing = Slot(view, 1).FindInChildren<MainBox>();
    MainBox* ready = Slot(view, 2).FindInChildren<MainBox>();
    // Stops here if a slot holds no box, because the checks below dereference all three pointers.
    ASSERT_TRUE(unactivated && timing && ready);
    // Fixture setting 8 is 100 points.
    EXPECT_EQ(qf::UITester::TextOf(unactivated->selfButton->object()), "7/100");
    EXPECT_TRUE(unactivated->progressor->object().activeOwn());
    // The bar works in points, not in a fraction: a grade of 7 gives the value 7 and not 0.07.
    EXPECT_FLOAT_EQ(unactivated->progressor->value(), 7);
    EXPECT_FALSE(unactivated->ad->activeOwn());
    EXPECT_TRUE(timing->ad->activeOwn());
    EXPECT_EQ(timing->adTime->text(), "9:59");  // 600 s less the frames run since
    EXPECT_FALSE(timing->progressor->object().activeOwn());
    EXPECT_TRUE(ready->红点->activeOwn());
    EXPECT_TRUE(ready->晃动->enabled());
    EXPECT_FALSE(timing->红点->activeOwn());
    EXPECT_FALSE(timing->晃动->enabled());
    // The switcher shows image 0 for an empty slot and image 1 for one that holds a box.
    EXPECT_EQ(Slot(view, 3).Get<ImageSwitcher>()->index, 0);
    EXPECT_EQ(Slot(view, 0).Get<ImageSwitcher>()->index, 1);
    EXPECT_EQ(qf::UITester::TextOf(Slot(view, 3)), "暂无宝箱");
    qf::UIText* empty = Slot(view, 3).FindInChildren<qf::UIText>();
    EXPECT_EQ(empty->fontSize(), 48);
    EXPECT_FLOAT_EQ(Slot(view, 3).FindInChildren<ShadowText>()->shadowExtra, -3.2f);

    qf::RunFrames(5);
    // Several frames have passed, and the ready box still has exactly one listener, so refreshing
    // does not stack them and a tap opens the box once. An unactivated box has none, so a tap on
    // it does nothing.
    EXPECT_EQ(ready->selfButton->clicked.listenerCount(), 1);
    EXPECT_EQ(unactivated->selfButton->clicked.listenerCount(), 0);

    // A tap on the ready box opens it: drawn, removed, the view rebuilt and the draw popup queued.
    ready->selfButton->PerformClick();
    EXPECT_EQ(MainBoxManager::Instance().GetMainBox().size(), 2u);
    EXPECT_EQ(rewards.size(), 3u);
    qf::RunFrames(2);
    // The slot is fetched again after the rebuild instead of going through ready, whose object
    // belonged to the view before it.
    EXPECT_EQ(qf::UITester::TextOf(Slot(view, 2)), "暂无宝箱");
    const auto names = PopupNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "LuckyDrawPopup(Clone)"), names.end());
}

// Five boxes are kept and the sixth is the overflow. The sixth is added in the Timing state so
// that throwing it away has a timer to remove as well.
TEST_F(BoxScreensTest, TheOverflowPopupOffersTheSixthBoxAndThrowingItAwayRemovesItWithItsTimer) {
    for (int i = 0; i < 4; ++i) Box(MainBoxState::Timing);
    Box(MainBoxState::Unactivated, 3);
    auto sixth = Box(MainBoxState::Timing);
    MainBoxManager::Instance().CheckAndNotifyBoxOverflow();
    qf::RunFrames(2);
    ASSERT_EQ(TopPopup(), "宝箱溢出提示弹窗(Clone)");
    MainBoxOverflowView* view = qf::Popups::Top()->object().FindInChildren<MainBoxOverflowView>(true);
    ASSERT_NE(view, nullptr);
    // One entry stands for the one box over the limit. It is shown as the item id that belongs to
    // its box type.
    ASSERT_EQ(view->bonusListView->BonusList.size(), 1u);
    EXPECT_EQ(view->bonusListView->BonusList[0].BonusType, ItemMapper::GetItemId(MainBoxType::Normal));
    view->丢弃();
    EXPECT_EQ(MainBoxManager::Instance().GetMainBox().size(), 5u);
    // The test's own shared pointer keeps the box alive after its removal, so its timer can still
    // be asked for; -1 is the answer when none is running.
    EXPECT_FLOAT_EQ(MainBoxManager::Instance().GetRemainingTime(*sixth), -1.0f);
}

// ---------------------------------------------------------------- offline income

class OfflineScreensTest : public StoreScreensTest {
protected:
    void SetUp() override {
        StoreScreensTest::SetUp();
        Start();
        qf::App::SimulateFocus(true);
        manager = &OfflineManager::Instance();
        OfflineBonusManager::Instance().GetOfflineTime(28800);  // the first launch stamps the clock
    }
    // The clock moves while the app is out of focus, so the whole absence is seen at the moment
    // focus returns, as when a player comes back to the game.
    void Away(double seconds) {
        qf::App::SimulateFocus(false);
        clock_->Advance(seconds);
        qf::App::SimulateFocus(true);
    }
    OfflineManager* manager = nullptr;
};

// A fifth of the 8 h cap is 1.6 h, or 5760 s. One hour away is too short for the popup to open by
// itself, and two hours are enough. The player's own tap needs far less.
TEST_F(OfflineScreensTest, FocusOpensThePopupOnlyPastOneFifthOfTheCap) {
    Away(3600);  // 1 h of 8: below the fifth
    qf::RunSeconds(1);
    EXPECT_TRUE(PopupNames().empty());
    EXPECT_TRUE(OfflineManager::CanShow(0.01f));
    EventDictionary::showOfflineReward.Broadcast();  // the box tap
    qf::RunFrames(2);
    EXPECT_EQ(TopPopup(), "OfflineRewardPopup(Clone)");
    // Closing the popup without a claim keeps the first hour, which is why a second hour is enough
    // to pass the fifth.
    qf::Popups::Top()->Hide(true);
    qf::RunFrames(2);

    Away(3600);  // 2 h in all
    // The popup does not open in the same frame as the focus: it is still absent after 0.3 s and
    // there by 0.5 s.
    qf::RunSeconds(0.3);
    EXPECT_TRUE(PopupNames().empty());
    qf::RunSeconds(0.2);
    EXPECT_EQ(PopupNames(), (std::vector<std::string>{"OfflineRewardPopup(Clone)"}));
    EventDictionary::showOfflineReward.Broadcast();  // a tap while it shows queues no second copy
    qf::RunFrames(2);
    EXPECT_EQ(PopupNames(), (std::vector<std::string>{"OfflineRewardPopup(Clone)"}));
}

TEST_F(OfflineScreensTest, TheViewFixesTheAmountsAndAClaimPaysOnce) {
    clock_->Advance(20 * 3600);  // capped at 8 h; fixture stage 1 earns 300 gold and 5 diamonds an hour
    manager->ShowPopup();
    qf::RunFrames(2);
    OfflineRewardView* view = qf::Popups::Top()->object().FindInChildren<OfflineRewardView>(true);
    ASSERT_NE(view, nullptr);
    // Of the 20 h only 8 count: 8 x 300 = 2400 gold and 8 x 5 = 40 diamonds.
    EXPECT_EQ(view->_rewards[0].amount, 2400);
    EXPECT_EQ(view->_rewards[1].amount, 40);
    EXPECT_EQ(view->金币速率->text(), "300/小时");
    EXPECT_EQ(view->钻石速率->text(), "5/小时");
    EXPECT_EQ(view->提示文本->text(), "关卡越高，收益越高，最多保留8小时收益");
    // Shown but not claimed: the income is still there for the next start.
    EXPECT_EQ(OfflineBonusManager::Instance().GetOfflineTime(28800), 28800);

    const int64_t gold = Balance(CurrencyId::Gold);
    // The first claim pays and uses up the view. Neither a second normal claim nor a double claim
    // may add anything, so the gold rises by 2400 and not by 4800 or more.
    view->普通领取();
    view->普通领取();
    view->双倍领取();
    EXPECT_EQ(Balance(CurrencyId::Gold), gold + 2400);
    EXPECT_EQ(OfflineBonusManager::Instance().GetOfflineTime(28800), 0);
    qf::RunSeconds(1);
    // The claim has set the income back to nothing, so a tap now gives the tip instead of a popup
    // with empty amounts.
    EventDictionary::showOfflineReward.Broadcast();
    EXPECT_EQ(TipText(), "现在还没有收益，请等会再来吧");
}

TEST_F(OfflineScreensTest, AGuideStepOnScreenHoldsThePopupBackAndTheBoxGivesTheTip) {
    GuideManager& guide = Object::Create("GuideManager").AddComponent<GuideManager>();
    // Any guide id other than 0 means a step is on screen. The two hours away would pass the 1.6 h
    // mark, so the guide is the only thing holding the popup back.
    guide.showingGuideId = 101;
    Away(2 * 3600);
    qf::RunSeconds(1);
    EXPECT_TRUE(PopupNames().empty());
    EXPECT_FALSE(OfflineManager::CanShow(0.01f));  // no glow either
    EventDictionary::showOfflineReward.Broadcast();
    EXPECT_EQ(TipText(), "现在还没有收益，请等会再来吧");
    // No further time away is needed once the step ends: the income was held back, not lost.
    guide.showingGuideId = 0;
    EXPECT_TRUE(OfflineManager::CanShow(0.01f));
}

TEST_F(OfflineScreensTest, AClockSetBackPaysNothing) {
    // The clock now reads one hour before the stamp taken in SetUp. The negative span counts as
    // zero, so the view still opens but shows 0 for both currencies and never a negative amount.
    clock_->Advance(-3600);
    manager->ShowPopup();
    qf::RunFrames(2);
    OfflineRewardView* view = qf::Popups::Top()->object().FindInChildren<OfflineRewardView>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->_rewards[0].amount, 0);
    EXPECT_EQ(view->_rewards[1].amount, 0);
}

}  // namespace
