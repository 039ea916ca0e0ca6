// The facade with the kit behind it: the desktop mediation fake answers on its worker thread, the analytics fake
// records what the adapters send.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ad_factory.h"
#include "ads/ad_manager.h"
#include "ads/analytics/reporting.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "ui/popups/game_ad_ui_interface.h"
#include "ads/kit/tt_abu_android_native_ads.h"
#include "ads/kit/velto_ads.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"
#include "engine/ui/ui.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/platform/audio.h"
#include "engine/platform/java_bridge.h"
#include "support/ad_kit_test_support.h"

namespace {

constexpr const char* kAnalyticsClass = "com.velto.mob.datarangers.SdkWrapper";

// Records what the facade sends as analytics (the shipped adapter drops properties).
struct RecordingAnalytics : IAnalytics {
    AnalyticsVendor Vendor() const override { return AnalyticsVendor::Umeng; }
    void Init(const AnalyticsConfig::Item*) override {}
    void StartLevel(const std::string&) override {}
    void FinishLevel(const std::string&) override {}
    void FailLevel(const std::string&, const std::string&) override {}
    void CustomEvent(const std::string& id, const AnalyticsArgs&) override { events.push_back(id); }
    void UpdateCommonProperty(const std::string&, const std::string&) override {}
    void UpdateUserProperty(const std::string& k, const std::string& v) override { users.push_back(k + "=" + v); }
    std::string_view ClassName() const override { return "RecordingAnalytics"; }
    std::vector<std::string> events, users;
};

// Logs the popup calls in order and writes the volume into the show entry, which proves that the
// game is muted before the popup appears.
struct VolumeUi : AdUiInterface {
    void ShowAdLoading() override {
        if (throwOnShow) throw std::runtime_error("popup template missing");
        calls.push_back("show at volume " + std::to_string(qf::AudioListener::volume()));
    }
    void HideAdLoading() override { calls.push_back("hide"); }
    void AdNotLoaded() override { calls.push_back("tip"); }
    std::vector<std::string> calls;
    bool throwOnShow = false;
};

// Runs the real facade against the desktop fakes, with its own data folder, key-value store, log
// and clock. The world is reset on both sides of a test because the facade is a process-wide
// instance (AdManager::GetInstance) that would otherwise leak into the next test.
class AdManagerThreads : public ::testing::Test {
protected:
    void SetUp() override {
        qf::ResetWorld();
        ShopManager::ForgetRewardAdCsv();
        RegisterDesktopJavaFakes();
        // 0.6 rather than 1, so a facade that restored a fixed full volume instead of the earlier
        // one would be caught.
        qf::AudioListener::SetVolume(0.6f);
    }
    void TearDown() override {
        qf::ResetWorld();
        ShopManager::ForgetRewardAdCsv();
    }
    // The game's factory on the facade's object, as the main scene holds them.
    AdManager& GameFacade() {
        qf::Object& o = qf::Object::Create("AdManager");
        // Kept inactive while it is put together: the facade must find adFactory set when it
        // wakes, and it wakes when the object becomes active.
        o.SetActive(false);
        GameAdFactory& factory = o.AddComponent<GameAdFactory>();
        AdManager& ads = o.AddComponent<AdManager>();
        ads.adFactory = qf::Ref<AdFactory>(factory);
        o.SetActive(true);
        return ads;
    }
    // The analytics custom events sent through the Java wrapper, as "id [args]".
    std::vector<std::string> Sent(const std::string& id) {
        std::vector<std::string> out;
        // The class and method are tested before the arguments, because args[0] and args[1] can be
        // relied on only for CustomEvent calls.
        for (const auto& c : qf::JavaDesktop::Calls())
            if (c.className == kAnalyticsClass && c.method == "CustomEvent" && c.args[0].AsString() == id)
                out.push_back(c.args[1].Text());
        return out;
    }

    // The members are built in this order before SetUp and destroyed after TearDown, so the
    // replacements cover both world resets; clock_ must precede wall_, which takes it.
    qf::ScopedDataFolder data_{std::string(QF_TEST_FIXTURES) + "/data"};
    KitAssets assets_{KitSettings()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    std::shared_ptr<qf::FakeWallClock> clock_ =
        std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 5, 1, 10, 0, 0));
    qf::ScopedWallClock wall_{clock_};
};

// Three clicks are made with no ad loaded, and each is reported as a click. ad_fail is held back:
// the first click comes too early in the run, the second sends it and the third, right after, is
// throttled. ad_total stays 0 since nothing was shown.
TEST_F(AdManagerThreads, NoAdReadyRecordsTheClickShowsTheTipAndThrottlesAdFail) {
    FakeMediationWrapper::Outcome noFill;
    noFill.loadSucceeds = false;
    FakeMediationWrapper::SetOutcome("rv-0", noFill);
    AdManager& ads = GameFacade();
    auto ui = std::make_shared<VolumeUi>();
    ads.uiInterface = ui;
    SettledFrame();

    EXPECT_EQ(ads.ShowReward("5"), AdManager::ShowAdResult::Failed);
    EXPECT_EQ(ui->calls, (std::vector<std::string>{"tip"}));
    EXPECT_TRUE(log_->Contains("广告不可用"));
    EXPECT_EQ(
        Sent("ad_button_click"),
        (std::vector<std::string>{
            R"(["ad_type:Reward", "code_id:", "rewardAdId:5", "rit_scene:5", "title:攻击力", "name:防御升级", "position:升级"])"}));
    EXPECT_TRUE(Sent("ad_fail").empty());  // within the first 3 s of the run
    while (qf::Time::time() < 3.5f) SettledFrame();
    ads.ShowReward("5");
    ads.ShowReward("5");
    EXPECT_EQ(Sent("ad_fail").size(), 1u);
    EXPECT_EQ(Sent("ad_button_click").size(), 3u);
    EXPECT_EQ(store_->GetInt("ad_total"), 0);
}

// Plays a rewarded video to three different ends with one facade. The reward case expects two
// hides and the others one; all three must give back the volume of 0.6 from SetUp.
TEST_F(AdManagerThreads, AShownAdMutesTheGameUntilItsOutcomeWhateverItIs) {
    AdManager& ads = GameFacade();
    auto ui = std::make_shared<VolumeUi>();
    ads.uiInterface = ui;
    struct Case {
        FakeMediationWrapper::RewardedShow show;
        std::vector<std::string> ui;
    };
    const Case cases[] = {
        {FakeMediationWrapper::RewardedShow::Reward, {"show at volume 0.000000", "hide", "hide"}},
        {FakeMediationWrapper::RewardedShow::CloseOnly, {"show at volume 0.000000", "hide"}},
        {FakeMediationWrapper::RewardedShow::FailToPlay, {"show at volume 0.000000", "hide"}},
    };
    for (const auto& c : cases) {
        FakeMediationWrapper::Outcome o;
        o.rewardedShow = c.show;
        FakeMediationWrapper::SetOutcome("rv-0", o);
        // Gives the worker's load answer time to reach the main thread; without a loaded ad
        // ShowReward would fail.
        SettledFrames(2);  // loaded
        ui->calls.clear();
        ASSERT_EQ(ads.ShowReward("2"), AdManager::ShowAdResult::ShowSucceed);
        EXPECT_FLOAT_EQ(qf::AudioListener::volume(), 0.0f);
        // The outcome also comes from the worker, so the volume stays at 0 until frames have run.
        SettledFrames(2);
        EXPECT_FLOAT_EQ(qf::AudioListener::volume(), 0.6f);
        EXPECT_EQ(ui->calls, c.ui);
    }
}

// The counters are written by ShowReward itself, before a frame delivers the outcome. first_ad is
// set once, last_ad each time: 90 s after 10:00:00 gives 10:01:30, and only last_ad moves.
TEST_F(AdManagerThreads, CountersOnAFreshStoreAndAfterASecondAd) {
    AdManager& ads = GameFacade();
    SettledFrame();
    ASSERT_EQ(ads.ShowReward("1"), AdManager::ShowAdResult::ShowSucceed);
    EXPECT_EQ(store_->GetInt("ad_total"), 1);
    EXPECT_EQ(store_->GetString("first_ad"), "2024-05-01 10:00:00");
    EXPECT_EQ(store_->GetString("last_ad"), "2024-05-01 10:00:00");
    SettledFrames(3);
    clock_->Advance(90);
    ASSERT_EQ(ads.ShowReward("1"), AdManager::ShowAdResult::ShowSucceed);
    EXPECT_EQ(store_->GetInt("ad_total"), 2);
    EXPECT_EQ(store_->GetString("first_ad"), "2024-05-01 10:00:00");
    EXPECT_EQ(store_->GetString("last_ad"), "2024-05-01 10:01:30");
}

// Presets two of the three stored values, so that both a stored and a missing one are seen:
// last_ad was never written and is sent as an empty string.
TEST_F(AdManagerThreads, CreationSendsTheStoredCountersAndTheKitStartsOnce) {
    store_->SetInt("ad_total", 7);
    store_->SetString("first_ad", "2024-01-01 00:00:00");
    auto analytics = std::make_shared<RecordingAnalytics>();
    CreateFacade([&](TestAdFactory& f) {
        f.analyticses = {analytics};
        f.ad = std::make_shared<TTAbuAndroidNativeAds>();
    });
    // Only the last three properties are compared, so others sent before them do not matter; the
    // subtraction needs at least three entries.
    std::vector<std::string> tail(analytics->users.end() - 3, analytics->users.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"ad_total=7", "first_ad=2024-01-01 00:00:00", "last_ad="}));

    // A second facade removes itself; the kit is not started again.
    CreateFacade({}, "AdManager2");
    qf::Engine::Step(0.02);
    EXPECT_EQ(log_->Count("[VeltoMob] VeltoMob 2.6 started on object VeltoMob"), 1u);
    EXPECT_EQ(log_->Count("[VeltoAds] Creating a rewarded video for ad id rv-0"), 1u);
    EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), "app_enter"), 1);
}

// The exception from the factory is logged and goes no further; the facade stays registered and
// answers Failed. An interceptor is asked before the ad is looked for, so a waiver gives Skipped
// even with no kit at all.
TEST_F(AdManagerThreads, AKitThatCannotStartLeavesAUsableFacade) {
    AdManager& ads =
        CreateFacade([](TestAdFactory& f) { f.throwOnGetAd = [] { throw qf::ConfigError("no provider here"); }; });
    EXPECT_TRUE(
        log_->Contains(qf::LogLevel::Error, "AdManager: the ad kit did not start: ConfigError: no provider here"));
    EXPECT_EQ(AdManager::GetInstance(), &ads);
    auto ui = std::make_shared<VolumeUi>();
    ads.uiInterface = ui;
    EXPECT_EQ(ads.ShowReward("1"), AdManager::ShowAdResult::Failed);
    EXPECT_EQ(ui->calls, (std::vector<std::string>{"tip"}));
    struct Waive : ShowAdInterceptor {
        bool SkipAd(const std::string&) override { return true; }
    };
    ads.RegisterInterceptor(std::make_shared<Waive>());
    EXPECT_EQ(ads.ShowReward("1"), AdManager::ShowAdResult::Skipped);

    // The settings missing altogether: the same.
    qf::ResetWorld();
    // Replaces the fixture's assets with ones lacking the settings loader, after the reset and
    // before the new facade, which needs the settings when it is created.
    KitAssets none(KitSettings(), /*withLoader=*/false);
    AdManager& again = GameFacade();
    EXPECT_TRUE(
        log_->Contains(qf::LogLevel::Error,
                       "AdManager: the ad kit did not start: ConfigError: Resources 加载 VeltoSettingsLoader 失败！"));
    EXPECT_EQ(AdManager::GetInstance(), &again);
}

// The mute comes before the popup, so when the popup throws the facade has to undo it: volume back
// to 0.6, popup hidden, no count written, and the exception text in the log instead of at the
// caller.
TEST_F(AdManagerThreads, AThrowingLoadingPopupRestoresTheVolumeAndFails) {
    AdManager& ads = GameFacade();
    auto ui = std::make_shared<VolumeUi>();
    ui->throwOnShow = true;
    ads.uiInterface = ui;
    SettledFrame();
    EXPECT_EQ(ads.ShowReward("1"), AdManager::ShowAdResult::Failed);
    EXPECT_FLOAT_EQ(qf::AudioListener::volume(), 0.6f);
    EXPECT_EQ(ui->calls, (std::vector<std::string>{"hide"}));
    EXPECT_EQ(store_->GetInt("ad_total"), 0);
    EXPECT_TRUE(log_->ContainsPart("popup template missing"));
    // The ad was never shown, so it is still there for the next try.
    ui->throwOnShow = false;
    // No frame has run since the failed try, so no new ad can have been delivered; success means
    // the first one was kept.
    EXPECT_EQ(ads.ShowReward("1"), AdManager::ShowAdResult::ShowSucceed);
}

TEST_F(AdManagerThreads, TheGameUiShowsThePopupWhileTheAdPlays) {
    qf::RegisterUIComponents();
    qf::Resources::SetRoot(QF_SOURCE_DIR "/assets");
    AdManager& ads = GameFacade();
    auto ui = std::make_shared<GameAdUiInterface>();
    ads.uiInterface = ui;
    SettledFrame();
    ASSERT_EQ(ads.ShowReward("1"), AdManager::ShowAdResult::ShowSucceed);
    qf::PopupHandle loading = ui->loadingPopup();
    ASSERT_TRUE(loading.alive());
    EXPECT_TRUE(loading->IsVisible());
    SettledFrames(2);
    // The popup may have been hidden or destroyed by now; alive() is tested first because a dead
    // handle must not be followed.
    EXPECT_TRUE(!loading.alive() || !loading->IsVisible());
    // Zero errors and warnings, so a problem that was logged but did not stop the popup fails the
    // test too.
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Warning), 0u);
}

}  // namespace
