// The start-up sequence: singleton order, run-once flag, failure reporting, shop registrations, cycle timers and
// buy-count resets across simulated restarts.
#include "startup/game_initializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ui/popups/game_ad_ui_interface.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/config/lookup_managers.h"
#include "core/config/quillfray_config.h"
#include "core/framework/cycle_timer_manager.h"
#include "core/player/hero_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"
#include "startup/game_initialize_component.h"
#include "support/ad_kit_test_support.h"
#include "support/data_copy.h"
#include "support/fresh_process.h"
#include "support/startup_test_support.h"

namespace {

// Runs the start-up sequence against a simulated clock, data folder and key-value store, and
// checks what it leaves in the singletons, the shop, the cycle timers and the store. An observer
// collects the name of each step, and these names are compared with the order below or searched
// for the step that failed. The ad facade has to exist before GameInitializer::Initialize, which
// does its work once per simulated process. FreshGameProcess begins a new process while the
// fixture keeps its store and clock, so a restart sees what the earlier run saved.
const std::vector<std::string> kInitializeOrder = {
    "CombatDataManager.Initialize", "SpriteAtlasManager.Initialize", "ConfigData.Initialize",
    "EffectManager.Initialize",     "PrefsDataManager.Initialize",   "TimerManager.Initialize",
    "OfflineManager.Initialize",    "BonusAdjust.Initialize",        "AudioManager.Initialize",
    "DebugManager.Initialize",      "MainBoxManager.Initialize",     "QuillfrayRedDotManager.Initialize",
};

// Keeps the names that end in ".Initialize", in the order reported. The suffix has 11 characters,
// so "ConfigData.Initialize" (21) is compared from position 10. The length test comes first
// because the subtraction is unsigned and would wrap for a shorter name.
std::vector<std::string> InitializeSteps(const std::vector<std::string>& steps) {
    std::vector<std::string> out;
    for (const auto& s : steps)
        if (s.size() > 11 && s.compare(s.size() - 11, 11, ".Initialize") == 0) out.push_back(s);
    return out;
}

// The process is reset both before and after a test, because the run-once flag and the singletons
// would otherwise carry over into the next one.
class GameInitializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start time is 10:00 on 1 March 2024; the expected remaining times and day changes
        // below are worked out from it.
        clock_ = std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 3, 1, 10, 0, 0));
        scopedClock_ = std::make_unique<qf::ScopedWallClock>(clock_);
        data_ = std::make_unique<qf::ScopedDataFolder>(FixtureDataRoot());
        FreshGameProcess();
    }
    void TearDown() override {
        // Cleared before the reset because some tests leave an observer that refers to a vector
        // local to the test body, which no longer exists at this point.
        GameInitializer::SetStepObserver(nullptr);
        FreshGameProcess();
    }

    // The ad facade exists before the start-up runs.
    AdManager& Facade() {
        // Reuses the facade if there is one, so repeated calls within one process give the same
        // object and its interceptors can be counted across calls.
        if (AdManager* ads = AdManager::GetInstance()) return *ads;
        return CreateFacade();
    }

    // Returns the steps of this call alone. If the process has already initialised, the result is
    // empty. The observer is removed before returning because it refers to the local vector.
    std::vector<std::string> RunRecordingSteps() {
        std::vector<std::string> steps;
        GameInitializer::SetStepObserver([&](std::string_view s) { steps.emplace_back(s); });
        Facade();
        GameInitializer::Initialize();
        GameInitializer::SetStepObserver(nullptr);
        return steps;
    }

    // Simulates closing and reopening the game: process state goes, while store_ and clock_ stay
    // as the test left them. Set the clock before calling this, since elapsed periods are judged
    // during the start-up.
    void Restart() {
        FreshGameProcess();
        Facade();
        GameInitializer::Initialize();
    }

    std::shared_ptr<qf::FakeWallClock> clock_;
    std::unique_ptr<qf::ScopedWallClock> scopedClock_;
    std::unique_ptr<qf::ScopedDataFolder> data_;
    ScopedResourcesRoot assets_{ShippedAssets()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
};

TEST_F(GameInitializerTest, InitialisesTheTwelveSingletonsInOrderAndLogsOnlyTheirReadyLines) {
    auto steps = RunRecordingSteps();
    EXPECT_EQ(InitializeSteps(steps), kInitializeOrder);
    // Everything fetched before the first Initialize runs.
    ASSERT_GE(steps.size(), 14u);
    // Positions 2 to 13 lie before the first Initialize, twelve in all, as many as there are names
    // in kInitializeOrder. A step added or removed ahead of them shifts both indices.
    EXPECT_EQ(steps[2], "CombatDataManager.Instance");
    EXPECT_EQ(steps[14], "CombatDataManager.Initialize");

    std::vector<std::string> expected = {"图集资源加载成功", "数据加载成功", "特效管理器初始化成功",
                                         "计时器管理器启动"};
    if (qf::App::isDebugBuild()) expected.push_back("debug模式已开启");
    expected.push_back("音效加载成功");
    std::vector<std::string> infos;
    for (const auto& line : log_->lines())
        if (line.level == qf::LogLevel::Info) infos.push_back(line.text);
    // Picks out the info lines that equal an entry of expected, in the order logged. The order
    // within expected therefore has no effect, while a ready line logged twice would appear twice
    // and fail the comparison.
    std::vector<std::string> seen;
    for (const auto& text : infos)
        for (const auto& e : expected)
            if (text == e) seen.push_back(text);
    std::vector<std::string> expectedOrder = {"图集资源加载成功", "数据加载成功", "特效管理器初始化成功",
                                              "计时器管理器启动", "音效加载成功"};
    if (qf::App::isDebugBuild()) expectedOrder.push_back("debug模式已开启");  // the debug flag comes after audio
    EXPECT_EQ(seen, expectedOrder);
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Warning), 0u);
    EXPECT_TRUE(GameInitializer::StartupFailure().empty());
    // The fallback is 0, so this passes only if the key was really stored with 1.
    EXPECT_EQ(store_->GetInt("SoldierUnlockPercentage_" + ItemMapper::GetItemId(DrawItem::Infantry), 0), 1);
}

// No fresh process comes between the two runs, so the reference to the facade stays usable and the
// second run meets the flag set by the first.
TEST_F(GameInitializerTest, ASecondCallRegistersNothingTwice) {
    RunRecordingSteps();
    AdManager& ads = Facade();
    ASSERT_EQ(ads.Interceptors().size(), 1u);
    auto steps = RunRecordingSteps();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(ads.Interceptors().size(), 1u);
    EXPECT_EQ(log_->Count("数据加载成功"), 1u);
}

TEST_F(GameInitializerTest, TheInterceptorWaivesEveryNonEmptyPlacement) {
    RunRecordingSteps();
    AdManager& ads = Facade();
    // The interceptor itself agrees to skip even an empty placement. The Failed result for ""
    // below therefore comes from AdManager, not from the interceptor.
    EXPECT_TRUE(GameInitializer::SkipAdInterceptor().SkipAd(""));
    for (const char* placement : {"1", "16", "anything"})
        EXPECT_EQ(ads.ShowReward(placement), AdManager::ShowAdResult::Skipped) << placement;
    EXPECT_EQ(ads.ShowReward(""), AdManager::ShowAdResult::Failed);
}

TEST_F(GameInitializerTest, StartUpComponentHandsOverTheAdUiAndRemovesItselfEachTime) {
    AdManager& ads = Facade();
    qf::Object& holder = qf::Object::Create("GameInitialize");
    holder.AddComponent<GameInitializeComponent>();
    qf::Engine::Step(1.0 / 60);
    qf::Engine::Step(1.0 / 60);
    EXPECT_TRUE(GameInitializer::Loaded());
    // Holding this pointer keeps the first interface alive, so the second one cannot be given the
    // same address and the inequality below is meaningful.
    auto first = ads.uiInterface;
    ASSERT_NE(std::dynamic_pointer_cast<GameAdUiInterface>(first), nullptr);
    EXPECT_EQ(holder.Get<GameInitializeComponent>(), nullptr);

    qf::Object& again = qf::Object::Create("GameInitialize");
    again.AddComponent<GameInitializeComponent>();
    qf::Engine::Step(1.0 / 60);
    qf::Engine::Step(1.0 / 60);
    // The hand-over is not covered by the run-once flag: a second component installs a new
    // interface although the tables are not loaded again.
    EXPECT_NE(ads.uiInterface, first);
    EXPECT_NE(std::dynamic_pointer_cast<GameAdUiInterface>(ads.uiInterface), nullptr);
    EXPECT_EQ(again.Get<GameInitializeComponent>(), nullptr);
    EXPECT_EQ(log_->Count("数据加载成功"), 1u);
    EXPECT_EQ(ads.Interceptors().size(), 1u);
}

TEST_F(GameInitializerTest, AMissingTableStopsAtTheThirdSingletonAndRecordsTheStep) {
    DataCopy copy;
    copy.Remove("Configs/士兵表.json");
    data_.reset();  // the fixture's folder goes first, so the broken copy is the one in use
    data_ = std::make_unique<qf::ScopedDataFolder>(copy.Root());
    std::vector<std::string> steps;
    GameInitializer::SetStepObserver([&](std::string_view s) { steps.emplace_back(s); });
    Facade();
    EXPECT_ANY_THROW(GameInitializer::Initialize());
    // A step is reported even when it throws, so the last name recorded is the one that failed.
    EXPECT_EQ(steps.back(), "ConfigData.Initialize");
    EXPECT_NE(GameInitializer::StartupFailure().find("士兵表"), std::string::npos) << GameInitializer::StartupFailure();
    EXPECT_EQ(InitializeSteps(steps),
              (std::vector<std::string>{"CombatDataManager.Initialize", "SpriteAtlasManager.Initialize",
                                        "ConfigData.Initialize"}));
    const std::string& failure = GameInitializer::StartupFailure();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(failure.rfind("start-up failed at ConfigData.Initialize: ", 0), 0u) << failure;
    EXPECT_FALSE(log_->ContainsPart("start-up failed")) << "the executable logs the failure, once";
    EXPECT_TRUE(Facade().Interceptors().empty());
    // Registrations follow the singletons, so a failure among those leaves neither an interceptor
    // nor a placement behind.
    EXPECT_EQ(ShopManager::Instance().GetPlacement(Products::金币广告激励), std::nullopt);

    // The flag was set first: a second call does not retry.
    steps.clear();
    GameInitializer::Initialize();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(GameInitializer::StartupFailure(), failure);
}

// Each case removes one setting and checks how far registration got. The order is cool-downs,
// cuts, limits, then timers, so the flags turn true from left to right. Rows 17 and 3 stop at the
// same step name, but 17 fails before the draws' timers exist and 3 after.
TEST_F(GameInitializerTest, AMissingGeneralSettingStopsTheRegistrationThatReadsIt) {
    struct Case {
        const char* row;                       // the general setting removed
        const char* step;                      // where the start-up stops
        bool coolDowns, cuts, limits, cycles;  // what was registered before it stopped
    };
    const Case cases[] = {
        {"2", "ShopManager.RegisterCdTime", false, false, false, false},
        {"19", "ShopManager.RegisterCdDecreaseTime", true, false, false, false},
        {"16", "ShopManager.RegisterLimit", true, true, false, false},
        {"17", "CycleTimerManager.AddCycleTimer", true, true, true, false},
        {"3", "CycleTimerManager.AddCycleTimer", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        FreshGameProcess();
        // Clears what the previous case stored, which has to happen before the buy count is
        // written below.
        store_->DeleteAll();
        DataCopy copy;
        copy.RemoveRow("Configs/综合配置表.json", c.row);
        // Declared after copy and so destroyed before it, which ends the use of the folder while
        // the copy still exists.
        qf::ScopedDataFolder broken(copy.Root());
        // 4 differs from both the 0 a reset writes and the -1 read for a missing key, so either
        // would show in the last check.
        store_->SetInt("ShopManager.BuyCount.普通士兵抽奖", 4);
        std::vector<std::string> steps;
        GameInitializer::SetStepObserver([&](std::string_view s) { steps.emplace_back(s); });
        Facade();
        EXPECT_THROW(GameInitializer::Initialize(), qf::KeyNotFoundError);
        // Removed here rather than in TearDown because steps lives only for this pass of the loop.
        GameInitializer::SetStepObserver(nullptr);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), c.step);
        EXPECT_EQ(GameInitializer::StartupFailure().rfind(
                      "start-up failed at " + std::string(c.step) + ": KeyNotFoundError: ", 0),
                  0u)
            << GameInitializer::StartupFailure();
        ShopManager& shop = ShopManager::Instance();
        // Placements need none of these settings and are registered first, so they are present in
        // every case.
        EXPECT_EQ(shop.GetPlacement(Products::突破加速), "16");
        // This product has both a cool-down (1800) and a cut (300) in the fixture settings, so
        // zero means that the registration did not happen.
        EXPECT_EQ(shop.GetCdTime(Products::高级士兵抽奖) != 0, c.coolDowns);
        EXPECT_EQ(shop.GetCdDecrease(Products::高级士兵抽奖) != 0, c.cuts);
        int32_t limit = 0, remaining = 0;
        EXPECT_EQ(shop.TryGetLimit(Products::普通士兵抽奖, limit, remaining), c.limits);
        // The draws' timers come before the ad gift's, whose start and period are read last.
        EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan(Products::普通士兵抽奖->title) >= 0, c.cycles);
        // GetCycleSpan gives -1 for a title without a timer, and zero or more once it has one.
        EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan(Products::金币广告激励->title), -1);
        EXPECT_EQ(store_->GetInt("ShopManager.BuyCount.普通士兵抽奖", -1), 4);  // no reset ran
    }
}

// Facade() is deliberately not called. The twelve singletons start without it, and the first step
// that needs it is the interceptor's registration.
TEST_F(GameInitializerTest, AMissingAdFacadeIsAStartUpFailureAfterTheSingletons) {
    std::vector<std::string> steps;
    GameInitializer::SetStepObserver([&](std::string_view s) { steps.emplace_back(s); });
    EXPECT_THROW(GameInitializer::Initialize(), qf::InvalidOperationError);
    EXPECT_EQ(InitializeSteps(steps), kInitializeOrder);
    EXPECT_EQ(GameInitializer::StartupFailure(),
              "start-up failed at AdManager.RegisterInterceptor: InvalidOperationError: the ad facade does not exist");
}

TEST_F(GameInitializerTest, RegistersPlacementsCoolDownsCutsAndLimitsFromTheSettings) {
    RunRecordingSteps();
    ShopManager& shop = ShopManager::Instance();
    const auto& all = Products::All();
    // Placements by declaration order; the two upgrades carry each other's numbers as they carry each other's titles.
    const std::vector<std::string> placements = {"1", "2",  "3",  "5",  "4",  "6",  "7",  "8",
                                                 "9", "10", "11", "12", "13", "14", "15", "16"};
    // The loop is bounded by the products, so placements needs an entry for each of them. Index 3
    // expects "5" and index 4 expects "4".
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(shop.GetPlacement(all[i]), placements[i]) << all[i]->title;

    // Zero means not registered. For example, 普通英雄抽奖 takes its cool-down of 600 from setting 15
    // and its limit of 3 from setting 16, and has no cut.
    struct Row {
        ProductRef product;
        int32_t cd, cut, limit;
    };
    // Fixture settings: 1 = 5, 2 = 300, 15 = 600, 16 = 3, 18 = 1800, 19 = 300.
    const Row rows[] = {
        {Products::金币广告激励, 300, 0, 5}, {Products::宝箱加速, 0, 0, 0},
        {Products::普通英雄抽奖, 600, 0, 3}, {Products::高级英雄抽奖, 1800, 300, 0},
        {Products::普通士兵抽奖, 600, 0, 3}, {Products::高级士兵抽奖, 1800, 300, 0},
        {Products::看广告兑换金币, 0, 0, 0}, {Products::UpgradeAttack, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(shop.GetCdTime(r.product), r.cd) << r.product->title;
        EXPECT_EQ(shop.GetCdDecrease(r.product), r.cut) << r.product->title;
        int32_t limit = 0, remaining = 0;
        // For a product without a limit the call returns false and limit must still read 0, which
        // the next check relies on.
        EXPECT_EQ(shop.TryGetLimit(r.product, limit, remaining), r.limit != 0) << r.product->title;
        EXPECT_EQ(limit, r.limit) << r.product->title;
    }
}

TEST_F(GameInitializerTest, StoredCoolDownEndsAreReloadedAndBadTextReadsZero) {
    store_->SetString("ShopManager.WhenCoolDown.普通英雄抽奖", std::string("1709287500"));
    // Text that is not a number must not stop the start-up; it reads as 0.
    store_->SetString("ShopManager.WhenCoolDown.高级英雄抽奖", std::string("soon"));
    RunRecordingSteps();
    EXPECT_EQ(ShopManager::Instance().GetWhenCoolDown(Products::普通英雄抽奖), 1709287500);
    EXPECT_EQ(ShopManager::Instance().GetWhenCoolDown(Products::高级英雄抽奖), 0);
}

TEST_F(GameInitializerTest, AddsTheFourCycleTimers) {
    RunRecordingSteps();
    CycleTimerManager& cycles = CycleTimerManager::Instance();
    for (const ProductRef& p : {Products::普通士兵抽奖, Products::普通英雄抽奖, Products::看广告兑换金币})
        EXPECT_FLOAT_EQ(cycles.GetCycle(p->title), 86400) << p->title;
    EXPECT_FLOAT_EQ(cycles.GetCycle(Products::金币广告激励->title), 86400);
    // 10:00 with periods starting at midnight: 14 h left of the draws' period; the ad gift starts 5 s later.
    EXPECT_NEAR(cycles.GetTimeRemaining(Products::普通士兵抽奖->title), 14 * 3600, 1);
    // The two expected values are 50400 and 50405 seconds. The tolerance of 1 is smaller than the
    // 5 s offset, so a gift timer started at midnight would fail.
    EXPECT_NEAR(cycles.GetTimeRemaining(Products::金币广告激励->title), 14 * 3600 + 5, 1);
    EXPECT_TRUE(store_->HasKey("LocalTimeSaver"));
    // This draw has a cool-down but no cycle timer, hence -1.
    EXPECT_EQ(cycles.GetCycleSpan("高级英雄抽奖"), -1);
}

TEST_F(GameInitializerTest, BuyCountsResetOnceForEachElapsedPeriod) {
    const char* keys[] = {"ShopManager.BuyCount.金币广告激励", "ShopManager.BuyCount.普通英雄抽奖",
                          "ShopManager.BuyCount.普通士兵抽奖", "ShopManager.BuyCount.看广告兑换金币"};
    RunRecordingSteps();  // first start: nothing has elapsed yet
    for (const char* k : keys) store_->SetInt(k, 3);
    // Serves as the control: without a cycle timer its count must survive every restart, including
    // the one on the next day.
    store_->SetInt("ShopManager.BuyCount.高级英雄抽奖", 3);

    clock_->Advance(60);  // a restart on the same day keeps the counts
    Restart();
    for (const char* k : keys) EXPECT_EQ(store_->GetInt(k, -1), 3) << k;

    clock_->Advance(24 * 3600);  // the next day: one reset each
    Restart();
    for (const char* k : keys) EXPECT_EQ(store_->GetInt(k, -1), 0) << k;
    EXPECT_EQ(store_->GetInt("ShopManager.BuyCount.高级英雄抽奖", -1), 3);
    // A new value, different from the earlier 3 and from 0, shows that the next restart leaves the
    // counts alone.
    for (const char* k : keys) store_->SetInt(k, 2);

    clock_->Advance(3600);  // started again that same day: the period was acknowledged, so the counts stay
    Restart();
    for (const char* k : keys) EXPECT_EQ(store_->GetInt(k, -1), 2) << k;
}

}  // namespace

namespace {

// Shows that a running game does not renew limits at midnight. The clock is set before the first
// run so that its timers begin on 1 March, ten seconds before the day ends.
TEST_F(GameInitializerTest, DailyLimitsRenewOnlyAtStartUp) {
    clock_->Set(qf::LocalDateTime::FromFields(2024, 3, 1, 23, 59, 50));
    RunRecordingSteps();
    auto remaining = [] {
        // Starts at -1 so that a failed lookup cannot pass for a used-up limit of 0.
        int32_t limit = 0, left = -1;
        EXPECT_TRUE(ShopManager::Instance().TryGetLimit(Products::普通士兵抽奖, limit, left));
        return left;
    };
    int32_t limit = 0, left = 0;
    ShopManager::Instance().TryGetLimit(Products::普通士兵抽奖, limit, left);
    // What remains is the limit minus the stored count, so writing the full limit of 3 here leaves
    // 0 at once, without a restart.
    store_->SetInt("ShopManager.BuyCount.普通士兵抽奖", limit);  // used up just before midnight
    EXPECT_EQ(remaining(), 0);
    clock_->Advance(60);  // midnight passes while the game runs
    // The clock now reads 00:00:50 on 2 March, yet the count stays, because resets run during
    // start-up.
    EXPECT_EQ(remaining(), 0);

    clock_->Set(qf::LocalDateTime::FromFields(2024, 3, 2, 0, 10, 0));
    Restart();
    EXPECT_EQ(remaining(), limit);
    store_->SetInt("ShopManager.BuyCount.普通士兵抽奖", 1);
    Restart();  // the same day again: no second renewal
    // With a limit of 3 and one purchase, 2 remain. A second reset on this day would give 3.
    EXPECT_EQ(remaining(), limit - 1);
}

TEST_F(GameInitializerTest, AShortAdInformationRowRefusesTheStartUp) {
    DataCopy copy;
    // The row has two fields under three headings.
    copy.Write("Ad/adInfo.csv", "rit_scene,title,name\n1,金币广告激励\n");
    // Assignment alone would build the new folder scope before destroying the old one, so the two
    // would overlap and end in the wrong order.
    data_.reset();
    data_ = std::make_unique<qf::ScopedDataFolder>(copy.Root());
    Facade();
    EXPECT_ANY_THROW(GameInitializer::Initialize());
    const std::string& failure = GameInitializer::StartupFailure();
    // The table is already needed when the shop singleton is fetched, so the failure comes before
    // any Initialize step.
    EXPECT_EQ(failure.rfind("start-up failed at ShopManager.Instance: ", 0), 0u) << failure;
    // The recorded failure has to stay on a single line.
    EXPECT_EQ(failure.find('\n'), std::string::npos);
}

}  // namespace
