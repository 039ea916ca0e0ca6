// The test providers behind the real kit: the bypass pays every show, the dummy fakes loads and shows popups whose
// buttons decide the outcome.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/kit/ad_units.h"
#include "ads/kit/velto_ads.h"
#include "ads/kit/velto_mob.h"
#include "ads/testing/bypass_ad.h"
#include "ads/testing/dummy_native_ads.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "support/ad_kit_test_support.h"

namespace {

class TestProvidersTest : public ::testing::Test {
protected:
    void SetUp() override { qf::ResetWorld(); }
    void TearDown() override { qf::ResetWorld(); }
    // The assets must exist before Init reads the settings, and the member keeps them alive for
    // the rest of the test. Init accepts a null callback.
    void Start(std::shared_ptr<INativeAds> provider, const std::string& extra = "") {
        assets_ = std::make_unique<KitAssets>(KitSettings(extra));
        VeltoMob::Init({}, std::move(provider), {}, nullptr);
    }
    // Valid only after Start, with a unit in slot 0: both the table and its first entry are
    // dereferenced unchecked.
    RewardedVideoAd& Rewarded() { return *(*VeltoAds::s_rewardedVideoAds)[0]; }
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    std::unique_ptr<KitAssets> assets_;
};

TEST_F(TestProvidersTest, BypassLoadsNextFrameAndPaysTwoHundredthsAfterShow) {
    Start(BypassAd::Provider());
    // The bypass gives the same name as the real Android provider.
    EXPECT_EQ(VeltoAds::s_nativeAds->GetProviderName(), "TouTiao");
    EXPECT_FALSE(Rewarded().IsLoaded());
    qf::Engine::Step(0.005);
    EXPECT_TRUE(Rewarded().IsLoaded());
    std::vector<bool> outcomes;
    VeltoMob::ShowRewardedVideoAd(0, "7", [&](bool ok, const std::string&, const AdText&) { outcomes.push_back(ok); });
    const float shownAt = qf::Time::time();
    while (qf::Time::time() - shownAt < 0.015f) qf::Engine::Step(0.005);
    // The payment is due 0.02 s after the show. With frames of 0.005 s, the checks fall near 0.015
    // s and 0.025 s, one frame to either side.
    EXPECT_TRUE(outcomes.empty());
    while (qf::Time::time() - shownAt < 0.025f) qf::Engine::Step(0.005);
    EXPECT_EQ(outcomes, (std::vector<bool>{true}));
    // A single show puts this text in the log twice.
    EXPECT_EQ(log_->Count("[VeltoAds] Showing rewarded video for ad id rv-0[ed]"), 2u);
}

TEST_F(TestProvidersTest, DummyFakesOneLoadInTwentyAndTheUnitRetriesAtOnce) {
    // A seed whose first draw of 0..19 is 10.
    uint32_t seed = 0;
    // The search uses up the draw it tests, so the seed is set again below to make 10 the first
    // draw the dummy sees. Another random draw during start-up, ahead of the load, would shift the
    // sequence and break this test.
    for (;; ++seed) {
        qf::Random::Seed(seed);
        if (qf::Random::Range(0, 20) == 10) break;
    }
    qf::Random::Seed(seed);
    Start(DummyNativeAds::Provider());
    while (qf::Time::time() < 1.01f) qf::Engine::Step(0.02);
    // A load reports after 1 s and the clock has barely passed that, so a retry that waited would
    // be missing from the count of two below.
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Warning, "[DummyNativeAds] 加载[激励视频]广告假装出错"));
    EXPECT_TRUE(log_->Contains("Fake error"));
    EXPECT_EQ(log_->Count("[VeltoAds] Loading rewarded video for ad id rv-0"), 2u);  // the retry, at once
}

TEST_F(TestProvidersTest, DummyPopupButtonsDecideTheOutcome) {
    // A fixed seed repeats the same draws on every run; the loads below need draws that do not
    // fake an error.
    qf::Random::Seed(1);
    Start(DummyNativeAds::Provider(), R"(, "InterstitialAdId": "is-1")");
    auto& dummy = DummyNativeAds::GetInstance();
    auto settle = [] {
        // 200 frames of 0.02 s make 4 s, which covers either wait.
        for (int i = 0; i < 200; ++i) qf::Engine::Step(0.02);  // loads after 1 s, popups within 3 s
    };
    settle();
    ASSERT_TRUE(Rewarded().IsLoaded() && VeltoAds::IsInterstitialAvailable());

    int interstitialDone = 0;
    VeltoMob::ShowInterstitialAd([&] { ++interstitialDone; });
    ASSERT_NE(dummy.popup(), nullptr);
    EXPECT_EQ(dummy.popup()->Find("Box/Message")->text, "模拟弹出广告，广告类型: \n\n插屏广告");
    // An interstitial can only be dismissed, so it shows the OK button; a rewarded video hides
    // that button, and its outcome comes from the success or failure handler.
    EXPECT_TRUE(dummy.popup()->Find("Box/OkButton")->active);
    EXPECT_FALSE(dummy.popup()->Find("Box/SuccessButton")->active);
    EXPECT_TRUE(dummy.popupVisible());
    dummy.OnOkButtonPressed();
    // The button handler runs the callback itself, with no frame in between.
    EXPECT_EQ(interstitialDone, 1);
    EXPECT_FALSE(dummy.popupVisible());

    std::vector<std::string> outcomes;
    auto cb = [&](bool ok, const std::string&, const AdText& extra) {
        outcomes.push_back(std::string(ok ? "true " : "false ") + extra.value_or("null"));
    };
    VeltoMob::ShowRewardedVideoAd(0, "9", cb);
    settle();
    EXPECT_EQ(dummy.showingPopupAd(), DummyNativeAds::PopupAd::RewardedVideo);
    EXPECT_FALSE(dummy.popup()->Find("Box/OkButton")->active);
    dummy.OnSuccessButtonPressed();
    // Gives the slot time to load again before the second show.
    settle();
    VeltoMob::ShowRewardedVideoAd(0, "10", cb);
    settle();
    dummy.OnFailureButtonPressed();
    // The extra text comes back with its own show, on failure as well as on success.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"true 9", "false 10"}));
    EXPECT_TRUE(log_->Contains("Fake error"));

    // The fake banner sits 50 scaled pixels inside the top edge.
    dummy.DisplayBannerAd("bn", BannerAdPosition::Top);
    ASSERT_NE(dummy.banner(), nullptr);
    EXPECT_FLOAT_EQ(dummy.banner()->position.y, 590.0f);
    EXPECT_FLOAT_EQ(dummy.banner()->size.x, 640.0f);
    dummy.DisplayBannerAd("bn", BannerAdPosition::Bottom);
    // The two positions mirror each other around zero, and the second call moves the banner
    // without a removal first.
    EXPECT_FLOAT_EQ(dummy.banner()->position.y, -590.0f);
}

}  // namespace
