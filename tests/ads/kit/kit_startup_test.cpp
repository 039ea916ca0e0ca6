// The kit's start-up: settings, analytics once, ads once, and the shapes of the ad slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/analytics/tracking_io.h"
#include "ads/analytics/velto_analytics.h"
#include "ads/kit/velto_ads.h"
#include "ads/kit/velto_mob.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "support/ad_kit_test_support.h"

namespace {

// The store and log members are built before SetUp and destroyed after TearDown, so both world
// resets run with them in place. Each test gets a new store, so a launch count of 1 comes from
// that test alone.
class KitStartupTest : public ::testing::Test {
protected:
    void SetUp() override { qf::ResetWorld(); }
    void TearDown() override { qf::ResetWorld(); }

    // Starts the kit with a silent provider; returns how often the callback ran.
    int Start(std::vector<std::shared_ptr<IAdReport>> reports = {}) {
        // The callback holds a reference to this local, so Start suits only settings under which
        // Init calls back before it returns.
        int called = 0;
        VeltoMob::Init({}, std::make_shared<SilentNativeAds>(), reports, [&called] { ++called; });
        return called;
    }
    // Returns the exception's text, or an empty string when f returns normally, so a match with a
    // non-empty text also proves that f threw.
    std::string Error(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
};

TEST_F(KitStartupTest, WithoutAProviderTheServiceStartsEmpty) {
    KitAssets assets(KitSettings("", 0));
    EXPECT_EQ(Start(), 1);
    // Start-up counts as finished, and has called back, even though no ads service is enabled.
    EXPECT_TRUE(VeltoAds::IsInited());
    EXPECT_FALSE(VeltoMob::IsAdsServiceEnabled());
    EXPECT_FALSE(VeltoMob::IsRewardedVdieoAdAvailable(0));
    std::vector<std::string> got;
    VeltoMob::ShowRewardedVideoAd(0, "x", [&](bool ok, const std::string& id, const AdText& extra) {
        got = {ok ? "true" : "false", id, extra.value_or("null")};
    });
    EXPECT_TRUE(log_->Contains("[VeltoAds] No registered rewarded video ad slot. Index: 0"));
    // No frame is stepped between the show and this check, so the failure arrives inside the call.
    // The id is empty, and the caller's "x" comes back unchanged.
    EXPECT_EQ(got, (std::vector<std::string>{"false", "", "x"}));
    EXPECT_TRUE(log_->Contains("[VeltoMob] VeltoMob 2.6 started on object VeltoMob"));
}

TEST_F(KitStartupTest, SettingsFailuresRaiseTheirTextsAndStopTheStartUp) {
    {
        KitAssets assets(KitSettings(), /*withLoader=*/false);
        EXPECT_EQ(Error([&] { Start(); }), "Resources 加载 VeltoSettingsLoader 失败！");
    }
    {
        KitAssets assets(KitSettings(), true, /*loaderPointsAtSettings=*/false);
        EXPECT_EQ(Error([&] { Start(); }), "VeltoSettings is null!");
    }
    {
        KitAssets assets(R"({"AndroidAnalytics": {"entries": []}})");
        EXPECT_EQ(Error([&] { Start(); }), "AdSlots is null!");
    }
    // One check covers all three failures: each threw out of Init before the ads were marked as
    // started.
    EXPECT_FALSE(VeltoAds::IsInited());
}

TEST_F(KitStartupTest, AReporterWithoutAVendorEntryStopsTheAdsStartUp) {
    KitAssets assets(R"({"AndroidAdSlots": {"Provider": 2, "RewardVideoAdIds": [{"adId": "rv-0"}]},
                         "AndroidAdReport": {"entries": [{"vender": 3}]}, "AndroidAnalytics": {"entries": []}})");
    int called = 0;
    // Init is called directly because Start would lose its count when the exception leaves it. The
    // only report entry has vender 3, which does not match the reporter passed in.
    EXPECT_THROW(VeltoMob::Init({}, std::make_shared<SilentNativeAds>(), {std::make_shared<TrackingIOAdReport>()},
                                [&] { ++called; }),
                 qf::ConfigError);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(VeltoAds::IsInited());
    // No table is left behind, although the settings hold a usable unit, rv-0.
    EXPECT_FALSE(VeltoAds::s_rewardedVideoAds.has_value());
    EXPECT_TRUE(VeltoAnalytics::IsInited());  // the analytics step before it stays done
}

TEST_F(KitStartupTest, ASecondInitReloadsTheSettingsAndCallsBackAtOnce) {
    KitAssets assets(KitSettings());
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(store_->GetInt("VeltoMob_AppLaunchCount"), 1);
    // The repeated Init still calls back before returning, but the launch count, the slot creation
    // and the app_enter event all stay at one.
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(store_->GetInt("VeltoMob_AppLaunchCount"), 1);
    EXPECT_EQ(log_->Count("[VeltoAds] Creating a rewarded video for ad id rv-0"), 1u);
    EXPECT_EQ(log_->Count("统计分析-自定义事件：app_enter - ()"), 1u);
}

TEST_F(KitStartupTest, SlotShapesAndIndexes) {
    EXPECT_EQ(Error([] { VeltoAds::GetRewardAdIndex(false); }), "还没有初始化");
    {
        // Entry 0 empty: no table at all, so slot 1 is a missing slot.
        KitAssets assets(R"({"AndroidAdSlots": {"Provider": 2, "RewardVideoAdIds": [{"adId": ""}, {"adId": "b"}]},
                             "AndroidAdReport": {"entries": []}, "AndroidAnalytics": {"entries": []}})");
        Start();
        EXPECT_FALSE(VeltoAds::s_rewardedVideoAds.has_value());
        // With no table there is no range to check, so index 1 gives false here, and the show only
        // logs, even with a null callback.
        EXPECT_FALSE(VeltoAds::IsRewardedVideoAvailable(1));
        VeltoAds::ShowRewardedVideo(1, "e", nullptr);
        EXPECT_TRUE(log_->Contains("[VeltoAds] No registered rewarded video ad slot. Index: 1"));
        EXPECT_EQ(VeltoAds::GetRewardAdIndex(false), 0);  // the first non-express entry, even without a unit
        // Neither entry is marked express, and -1 stands for no match.
        EXPECT_EQ(VeltoAds::GetRewardAdIndex(true), -1);
    }
    // Without this reset the next Start would be a repeated Init, which builds no slots from the
    // new settings.
    qf::ResetWorld();
    {
        KitAssets assets(R"({"AndroidAdSlots": {"Provider": 2, "RewardVideoAdIds":
                               [{"adId": "a", "express": true}, {"adId": ""}, {"adId": "c"}]},
                             "AndroidAdReport": {"entries": []}, "AndroidAnalytics": {"entries": []}})");
        Start();
        ASSERT_TRUE(VeltoAds::s_rewardedVideoAds.has_value());
        const auto& table = *VeltoAds::s_rewardedVideoAds;
        ASSERT_EQ(table.size(), 3u);
        EXPECT_NE(table[0], nullptr);
        // Entry 0 has a unit this time, so the table exists. The entry without an id keeps a null
        // place, so table indexes stay equal to settings indexes.
        EXPECT_EQ(table[1], nullptr);
        EXPECT_NE(table[2], nullptr);
        EXPECT_FALSE(VeltoAds::IsRewardedVideoAvailable(1));
        EXPECT_EQ(VeltoAds::GetRewardAdIndex(true), 0);
        EXPECT_EQ(VeltoAds::GetRewardAdIndex(false), 1);
        // With three entries the valid indexes are 0 to 2, and these are the nearest values
        // outside. The null slot 1 is in range and answers false instead of throwing.
        for (int bad : {-1, 3}) {
            EXPECT_THROW(VeltoAds::IsRewardedVideoAvailable(bad), qf::ArgumentError);
            EXPECT_THROW(VeltoAds::ShowRewardedVideo(bad, "x", nullptr), qf::ArgumentError);
            EXPECT_THROW(VeltoAds::OnAdButtonClick(bad), qf::ArgumentError);
        }
        // These settings name no banner unit, and both banner calls throw rather than report
        // through a callback.
        EXPECT_THROW(VeltoAds::ShowBanner(true, nullptr, nullptr), qf::InvalidOperationError);
        EXPECT_THROW(VeltoAds::HideBanner(), qf::InvalidOperationError);
    }
}

TEST_F(KitStartupTest, TrackCustomEventArgumentForms) {
    KitAssets assets(KitSettings());
    Start();
    VeltoMob::TrackCustomEvent("e", std::nullopt);
    VeltoMob::TrackCustomEvent("e", "k:v");
    EXPECT_EQ(Error([] { VeltoMob::TrackCustomEvent("e", "no colon"); }), "信息必须用:分隔key和value");
    EXPECT_TRUE(log_->Contains("统计分析-自定义事件：e - (null)"));
    EXPECT_TRUE(log_->Contains("统计分析-自定义事件：e - (k:v)"));
    // The colon check comes before the log line, so a refused event leaves no trace in the log.
    EXPECT_EQ(log_->Count("统计分析-自定义事件：e - (no colon)"), 0u);
}

}  // namespace
