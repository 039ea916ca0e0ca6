// The ad units through the real provider, receiver and dispatcher, with the desktop mediation fake answering on its
// worker thread: the rewarded cycle, retries on the fake clock, interstitial time-outs and the splash.
#include "ads/kit/ad_units.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/desktop/fake_mediation_wrapper.h"
#include "ads/kit/tt_abu_android_native_ads.h"
#include "ads/kit/velto_ads.h"
#include "ads/kit/velto_mob.h"
#include "engine/base/log.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/frame/time.h"
#include "engine/platform/java_bridge.h"
#include "support/ad_kit_test_support.h"

namespace {

// Runs whole ad cycles and checks them from four sides: the caller's callbacks, the ad reports,
// the log and the calls made to the provider. Start builds the settings and initialises VeltoMob,
// which already sends the first loads. Answers come back later as AdsEvents raised during a frame,
// so a test requests something, lets a settled frame pass and only then checks. What the fake
// answers is set per ad id and has to be in place before the request it should affect. Game time
// moves only when frames are stepped, so the timed tests loop on frames and never sleep.
constexpr const char* kClass = "com.velto.mob.panglemediator.SdkWrapperPangleMediator";

struct RecordingReport : IAdReport {
    AnalyticsVendor Vendor() const override { return AnalyticsVendor::TrackingIO; }
    void Init(const AnalyticsConfig::Item&) override {}
    void OnUserGuideComplete() override {}
    void OnApplicationFocusChanged(bool) override {}
    // Flattens a report into one string, so a single vector comparison covers action, provider, ad
    // id, result and order.
    void ReportAd(ReportAction action, const std::string& provider, const std::string& adId, bool success) override {
        reports.push_back(qf::EnumInfo<ReportAction>::Name(action) + " " + provider + " " + adId + " " +
                          (success ? "true" : "false"));
    }
    std::string_view ClassName() const override { return "RecordingReport"; }
    std::vector<std::string> reports;
};

class AdUnitsThreads : public ::testing::Test {
protected:
    void SetUp() override {
        qf::ResetWorld();
        RegisterDesktopJavaFakes();
    }
    void TearDown() override { qf::ResetWorld(); }

    // Called by each test instead of SetUp, because reachability and the fake's outcomes must be
    // chosen before Init sends the first load. The extra slots are raw JSON spliced into the
    // settings, which is why callers begin the text with a comma.
    void Start(const std::string& slotsExtra = "") {
        assets_ = std::make_unique<KitAssets>(KitSettings(slotsExtra));
        VeltoMob::Init({}, std::make_shared<TTAbuAndroidNativeAds>(), {report_}, [] {});
    }
    // The provider calls of one kind made so far.
    size_t Calls(const std::string& text) {
        size_t n = 0;
        // The whole call text has to match, arguments included, so a load for another ad id is not
        // counted. The comparison binds before the addition and adds 1 for each match.
        for (const auto& t : qf::JavaDesktop::CallTexts(kClass)) n += t == text;
        return n;
    }

    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    std::shared_ptr<RecordingReport> report_ = std::make_shared<RecordingReport>();
    std::unique_ptr<KitAssets> assets_;
};

TEST_F(AdUnitsThreads, RewardedPaysOnceAndLoadsOnce) {
    Start();
    // Index 0 here is the same slot index that the show calls below pass.
    RewardedVideoAd& unit = *(*VeltoAds::s_rewardedVideoAds)[0];
    EXPECT_FALSE(unit.IsLoaded());
    SettledFrame();
    EXPECT_TRUE(unit.IsLoaded());
    EXPECT_TRUE(log_->Contains("[VeltoAds] Rewarded video ad for ad id rv-0 loaded"));

    std::vector<std::string> outcomes;
    VeltoMob::ShowRewardedVideoAd(0, "3", [&](bool ok, const std::string& id, const AdText& extra) {
        outcomes.push_back(std::string(ok ? "true " : "false ") + id + " " + extra.value_or("null"));
    });
    EXPECT_FALSE(unit.IsLoaded());  // showing clears the flag

    // A second show while the first is on screen answers false at once and keeps the first callback.
    std::vector<bool> second;
    // The refused show uses placement "4". The single outcome checked further down still carries
    // "3", so the refusal did not replace the waiting callback.
    VeltoMob::ShowRewardedVideoAd(0, "4", [&](bool ok, const std::string&, const AdText&) { second.push_back(ok); });
    EXPECT_EQ(second, (std::vector<bool>{false}));
    EXPECT_TRUE(log_->Contains("[VeltoAds] Rewarded video ad is not loaded yet. Index: 0"));

    report_->reports.clear();
    // Taken after the show but before its answers arrive, so the difference is exactly the reload
    // that the finished show triggers.
    const size_t loadsBefore = Calls(R"(LoadRewardedVideoAd("rv-0"))");
    // The first frame delivers the show's events and the reload goes out; the second brings the
    // answer to that reload, which is why the unit ends up loaded again.
    SettledFrames(2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"true rv-0 3"}));
    // Reward and close both arrive for this show, yet only one Complete is reported, just as the
    // callback runs only once.
    EXPECT_EQ(report_->reports, (std::vector<std::string>{"Shown TouTiao rv-0 true", "Complete TouTiao rv-0 true"}));
    EXPECT_EQ(Calls(R"(LoadRewardedVideoAd("rv-0"))"), loadsBefore + 1);
    EXPECT_TRUE(log_->Contains("[VeltoAds] Showing rewarded video for ad id rv-0[ed]"));
    EXPECT_TRUE(log_->Contains("[VeltoAds] Rewarded video ad for ad id rv-0 did get reward"));
    EXPECT_TRUE(log_->Contains("[VeltoAds] Rewarded video for ad id rv-0 closed"));
    EXPECT_TRUE(unit.IsLoaded());
}

TEST_F(AdUnitsThreads, CloseOnlyAndFailureToPlayReportFalse) {
    FakeMediationWrapper::Outcome closeOnly;
    closeOnly.rewardedShow = FakeMediationWrapper::RewardedShow::CloseOnly;
    FakeMediationWrapper::SetOutcome("rv-0", closeOnly);
    Start();
    SettledFrame();
    std::vector<std::string> outcomes;
    // Shared by both shows; the placement in the text tells which of them answered.
    auto cb = [&](bool ok, const std::string&, const AdText& extra) {
        outcomes.push_back(std::string(ok ? "true " : "false ") + extra.value_or("null"));
    };
    VeltoMob::ShowRewardedVideoAd(0, "a", cb);
    // Also lets the reload finish. Without it the next show would be refused as not loaded and
    // would report false for the wrong reason.
    SettledFrames(2);

    FakeMediationWrapper::Outcome fail;
    fail.rewardedShow = FakeMediationWrapper::RewardedShow::FailToPlay;
    fail.playError = "decoder broke";
    FakeMediationWrapper::SetOutcome("rv-0", fail);
    VeltoMob::ShowRewardedVideoAd(0, "b", cb);
    SettledFrames(2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"false a", "false b"}));
    EXPECT_TRUE(log_->Contains("[VeltoAds] Rewarded video for ad id rv-0 failed to play"));
    EXPECT_TRUE(log_->Contains("decoder broke"));
    EXPECT_EQ(report_->reports.back(), "Complete TouTiao rv-0 false");  // the real outcome, not always true
}

TEST_F(AdUnitsThreads, AnotherUnitsAdIdChangesNothing) {
    Start();
    RewardedVideoAd& unit = *(*VeltoAds::s_rewardedVideoAds)[0];
    SettledFrame();
    int calls = 0;
    VeltoMob::ShowRewardedVideoAd(0, "x", [&](bool, const std::string&, const AdText&) { ++calls; });
    // Waiting for the worker first guarantees that its answers are queued before the single frame
    // below delivers them.
    FakeMediationWrapper::WaitIdleCurrent();
    qf::Engine::Step(0.02);  // the fake's answers for rv-0 arrive; also raise strangers' events
    // The unit logs a line for events carrying its own id, so an unchanged line count shows that
    // the strangers' events were ignored. An event with no id at all counts as a stranger too.
    const size_t lines = log_->lines().size();
    AdsEvents::RaiseRewardedVideoLoadedEvent("other");
    AdsEvents::RaiseRewardedVideoGotRewardEvent("other", "x");
    AdsEvents::RaiseRewardedVideoExpiredEvent(std::nullopt);
    EXPECT_EQ(log_->lines().size(), lines);
    // The one call came from the real show; the stranger's reward added none.
    EXPECT_EQ(calls, 1);
    (void)unit;
}

TEST_F(AdUnitsThreads, OfflineRetriesAfterThreeSecondsOfGameTime) {
    // Must come before Start, whose first load is the one that has to fail.
    qf::App::SetInternetReachability(qf::Reachability::Offline);
    Start();
    SettledFrame();  // the failure arrives: one retry in 3 s
    EXPECT_TRUE(log_->Contains("network unreachable"));
    EXPECT_EQ(log_->Count("Network is not available, waiting 3 seconds before loading again..."), 1u);
    // The wait counts from the frame that delivered the failure. Checking at 2.9 s and 3.1 s
    // brackets the 3 s retry from both sides.
    const float failedAt = qf::Time::time();
    const size_t loads = Calls(R"(LoadRewardedVideoAd("rv-0"))");
    while (qf::Time::time() - failedAt < 2.9f) SettledFrame();
    EXPECT_EQ(Calls(R"(LoadRewardedVideoAd("rv-0"))"), loads);
    // Back online just before the retry is due, so that the retry itself can succeed.
    qf::App::SetInternetReachability(qf::Reachability::LocalNetwork);
    while (qf::Time::time() - failedAt < 3.1f) SettledFrame();
    EXPECT_EQ(Calls(R"(LoadRewardedVideoAd("rv-0"))"), loads + 1);
    // The retry has only been sent at this point; its answer needs another frame.
    SettledFrame();
    EXPECT_TRUE((*VeltoAds::s_rewardedVideoAds)[0]->IsLoaded());
}

TEST_F(AdUnitsThreads, OnlineFailuresBackOffOneRetryAtATimeAndALoadResetsTheCount) {
    FakeMediationWrapper::Outcome noFill;
    noFill.loadSucceeds = false;
    FakeMediationWrapper::SetOutcome("rv-0", noFill);
    Start();
    // Each failure's retry comes 0, 1, 2, 4 s after it.
    std::vector<float> requests;
    // The load sent by Start is already counted, so it goes in by hand as the first request.
    size_t seen = Calls(R"(LoadRewardedVideoAd("rv-0"))");
    requests.push_back(qf::Time::time());
    // Five requests need about 0 + 1 + 2 + 4 = 7 s. The cap at 20 s ends the loop if retries stop
    // coming.
    while (requests.size() < 5 && qf::Time::time() < 20) {
        SettledFrame();
        const size_t now = Calls(R"(LoadRewardedVideoAd("rv-0"))");
        // Adds one entry per new call, even when several fall within one frame, as they do when
        // the retry delay is 0. Times are only as fine as a frame, hence the 0.05 s tolerance
        // below.
        for (; seen < now; ++seen) requests.push_back(qf::Time::time());
    }
    ASSERT_EQ(requests.size(), 5u);
    SettledFrame();  // the fifth request's failure arrives
    const float expected[] = {0, 1, 2, 4};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(requests[i + 1] - requests[i], expected[i], 0.05f) << i;
    EXPECT_TRUE((*VeltoAds::s_rewardedVideoAds)[0]->retryPending());

    // An expiry while a retry waits loads at once but schedules no second retry.
    AdsEvents::RaiseRewardedVideoExpiredEvent("rv-0");
    SettledFrame();
    EXPECT_TRUE((*VeltoAds::s_rewardedVideoAds)[0]->retryPending());

    // Let it load: the count starts again, so the next failure retries at once.
    FakeMediationWrapper::SetOutcome("rv-0", {});
    // The delay after 4 s is 8 s, so 9 s is enough for the waiting retry to fire and its load to
    // be answered.
    const float until = qf::Time::time() + 9;
    while (!(*VeltoAds::s_rewardedVideoAds)[0]->IsLoaded() && qf::Time::time() < until) SettledFrame();
    ASSERT_TRUE((*VeltoAds::s_rewardedVideoAds)[0]->IsLoaded());
    FakeMediationWrapper::SetOutcome("rv-0", noFill);
    const size_t before = Calls(R"(LoadRewardedVideoAd("rv-0"))");
    AdsEvents::RaiseRewardedVideoExpiredEvent("rv-0");  // reload, which fails
    SettledFrame();
    // The expiry sends one load, its failure arrives in the settled frame, and the delay of 0
    // sends the second at once. Had the count not started again, the retry would still be waiting
    // and only one call would show.
    EXPECT_EQ(Calls(R"(LoadRewardedVideoAd("rv-0"))"), before + 2);  // the reload, and its immediate retry
}

TEST_F(AdUnitsThreads, InterstitialCompletesOncePerShow) {
    Start(R"(, "InterstitialAdId": "is-1")");
    SettledFrame();
    ASSERT_TRUE(VeltoMob::IsInterstitialAdAvailable());
    int completions = 0;
    VeltoMob::ShowInterstitialAd([&] { ++completions; });
    SettledFrames(2);
    EXPECT_EQ(completions, 1);  // shown, then closed
    EXPECT_TRUE(log_->Contains("[VeltoAds] Interstitial for ad id is-1 displayed"));

    // A close without a shown event completes once; nothing more at 5 s.
    FakeMediationWrapper::Outcome noShown;
    noShown.sendShown = false;
    FakeMediationWrapper::SetOutcome("is-1", noShown);
    // Gives the unit a frame to be loaded again before the second show.
    SettledFrame();
    completions = 0;
    VeltoMob::ShowInterstitialAd([&] { ++completions; });
    const float shownAt = qf::Time::time();
    SettledFrames(2);
    EXPECT_EQ(completions, 1);
    while (qf::Time::time() - shownAt < 5.5f) SettledFrame();
    // Runs past the 5 s mark on purpose: the time-out check still comes due, but must find this
    // show already completed.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log_->Count("Intersitial show timeout. Force to complete the Interstitial."), 0u);
}

TEST_F(AdUnitsThreads, AnInterstitialThatNeverReportsCompletesAfterFiveSeconds) {
    Start(R"(, "InterstitialAdId": "is-1")");
    SettledFrame();
    // A provider that swallows the show: no shown, no close.
    qf::JavaDesktop::UnregisterClass(kClass);
    int completions = 0;
    // This unit is never shown. It shares the counter, so an event meant for the other
    // interstitial would be noticed if it completed this one.
    VeltoAds::s_interstitialAd->OnCompleted = [&] { ++completions; };
    // Every request is swallowed and no event follows, so whatever the unit hears in this test is
    // raised by hand.
    struct Mute : INativeAds {
        void Init(const AdSlots&) override {}
        std::optional<std::string> GetProviderName() override { return "mute"; }
        bool ShouldEnableAutoLoad() override { return true; }
        void LoadRewardedVideoAd(const std::string&, bool) override {}
        void ShowRewardedVideoAd(const std::string&, const std::string&) override {}
        void LoadInterstitialAd(const std::string&) override {}
        void ShowInterstitialAd() override {}
        void LoadFullscreenVideoAd(const std::string&) override {}
        void ShowFullscreenVideoAd() override {}
        void DisplayBannerAd(const std::string&, BannerAdPosition) override {}
        void RemoveBannerAd() override {}
        void ShowSplashAd(const std::string&) override {}
    };
    // Has its own ad id, so the events raised below do not reach the unit that Start made.
    auto unit = InterstitialAd::Create(std::make_shared<Mute>(), "is-2");
    AdsEvents::RaiseInterstitialLoadedEvent("is-2");
    unit->OnCompleted = [&] { ++completions; };
    unit->Show();
    const float at = qf::Time::time();
    while (qf::Time::time() - at < 4.9f) qf::Engine::Step(0.02);
    // Nothing at 4.9 s and one completion at 5.1 s pin the time-out to 5 s. Plain steps are enough
    // because no worker has to answer.
    EXPECT_EQ(completions, 0);
    while (qf::Time::time() - at < 5.1f) qf::Engine::Step(0.02);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log_->Count("Intersitial show timeout. Force to complete the Interstitial."), 1u);

    // A stale check does not complete a later show: show, close at once, show again 3 s later.
    unit->OnCompleted = [&] { ++completions; };
    unit->Show();
    const float first = qf::Time::time();
    AdsEvents::RaiseInterstitialClosedEvent("is-2");
    // Raising the event directly runs its handlers at once, so the completion is counted without a
    // frame in between.
    EXPECT_EQ(completions, 2);
    while (qf::Time::time() - first < 3) qf::Engine::Step(0.02);
    unit->OnCompleted = [&] { ++completions; };
    // Two checks are now pending: the first show's at 5 s and this one's at 3 + 5 = 8 s, both
    // counted from the first show. At 5.2 s the first must leave the open show alone, and at 8.2 s
    // the second must complete it.
    unit->Show();
    while (qf::Time::time() - first < 5.2f) qf::Engine::Step(0.02);
    EXPECT_EQ(completions, 2);  // the first show's check found that show closed
    while (qf::Time::time() - first < 8.2f) qf::Engine::Step(0.02);
    EXPECT_EQ(completions, 3);  // the second show's own check
    // The test created this unit itself, so it also ends it.
    unit->Destroy();
}

TEST_F(AdUnitsThreads, SplashSkipsTheFirstLaunchAndCleansItselfUp) {
    Start(R"(, "SplashAdId": "sp-1")");
    ASSERT_TRUE(VeltoMob::IsSplashAdAvailable());
    int done = 0;
    // Start may already have called the provider; clearing here ties the empty list below to the
    // skipped splash alone.
    qf::JavaDesktop::ClearCalls();
    VeltoMob::ShowSplashAd([&] { ++done; }, false);  // launch count 1: skipped without a provider call
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log_->Contains("[VeltoAds] Skipping splash for app first launch."));
    EXPECT_TRUE(qf::JavaDesktop::CallTexts(kClass).empty());

    // Overwrites the stored launch count, so the same process passes for a second launch.
    store_->SetInt("VeltoMob_AppLaunchCount", 2);
    VeltoMob::ShowSplashAd([&] { ++done; }, true);
    EXPECT_TRUE(log_->Contains("[VeltoAds] Showing splash for ad id sp-1"));
    SettledFrame();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(log_->Contains("[VeltoAds] Splash for ad id sp-1 completed"));
    EXPECT_TRUE(log_->Contains("[VeltoAds] Destroying splash for ad id sp-1"));
    // A splash serves one show: completing destroys the unit, and a later query finds none.
    EXPECT_FALSE(VeltoMob::IsSplashAdAvailable());
}

TEST_F(AdUnitsThreads, BannerShowsOnceAndHides) {
    Start(R"(, "BannerAdId": "bn-1", "FullscreenVideoAdId": "fs-1")");
    int shown = 0;
    VeltoMob::ShowBannerAd(
        true, [&] { ++shown; }, nullptr);
    SettledFrame();
    EXPECT_EQ(shown, 1);
    // The 0 is the banner position printed as a number, so the text pins the placement along with
    // the ad id.
    EXPECT_EQ(Calls(R"(DisplayBannerAd("bn-1", 0))"), 1u);
    VeltoMob::HideBannerAd();
    // Hiding reaches the provider within the call itself; no frame is needed.
    EXPECT_EQ(Calls("RemoveBannerAd()"), 1u);
    EXPECT_TRUE(log_->Contains("[VeltoAds] Banner ad for ad id bn-1 displayed"));

    // Loaded during the same settled frame that displayed the banner.
    ASSERT_TRUE(VeltoMob::IsFullscreenVideoAdAvailable());
    int closed = 0;
    VeltoMob::ShowFullscreenVideoAd([&] { ++closed; });
    SettledFrames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log_->Contains("[VeltoAds] Fullscreen video for ad id fs-1 closed"));
}

}  // namespace
