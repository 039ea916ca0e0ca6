// Statistics records and the ad-event reporter: argument arrays, the report guards, the adInfo extras, and the
// records the kit's ad events produce.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/analytics/ad_report_events.h"
#include "ads/analytics/ad_report_manager.h"
#include "ads/analytics/stat_data.h"
#include "ads/analytics/velto_analytics.h"
#include "ads/kit/ads_events.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "support/data_copy.h"

namespace {

// Exercises statistics records from their fields to the argument strings an analytics vendor
// receives. The fixture registers one Sink with VeltoAnalytics, so whatever a record's Report lets
// through ends up in Sink::sent as an id with its "name:value" strings. Records get there by three
// routes: a test fills one and reports it, AdReportManager builds one from a raised kit event, or
// a click on an ad that is not ready goes through the manager's throttle. The adInfo table must be
// on disk before a record with a placement is reported, because the extra arguments come from its
// rows.
struct Sink : IAnalytics {
    AnalyticsVendor Vendor() const override { return AnalyticsVendor::Umeng; }
    void Init(const AnalyticsConfig::Item*) override {}
    void StartLevel(const std::string&) override {}
    void FinishLevel(const std::string&) override {}
    void FailLevel(const std::string&, const std::string&) override {}
    // An absent argument array is stored as an empty list, so the tests cannot tell the two apart
    // here.
    void CustomEvent(const std::string& id, const AnalyticsArgs& a) override {
        sent.push_back({id, a.value_or(std::vector<std::string>{})});
    }
    void UpdateCommonProperty(const std::string&, const std::string&) override {}
    void UpdateUserProperty(const std::string&, const std::string&) override {}
    std::string_view ClassName() const override { return "Sink"; }
    struct Event {
        std::string id;
        std::vector<std::string> args;
    };
    std::vector<Event> sent;
};

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world and the reward table are process-wide and outlive a test, so both are cleared
        // before this test's own table is written. TearDown clears them again for whatever runs
        // next.
        qf::ResetWorld();
        ShopManager::ForgetRewardAdCsv();
        // Two rows share rit_scene 3 and differ only in note and name, which shows how repeated
        // rows merge. The row for 4 must never turn up in an expected array.
        data_.Write("Ad/adInfo.csv",
                    "#note,rit_scene,title,name\n"
                    "x,3,结算失败翻倍,first\n"
                    "y,4,防御力,other\n"
                    "z,3,结算失败翻倍,second\n");
        AnalyticsConfig config;
        VeltoAnalytics::Init({sink_}, &config);
        // Drops whatever start-up logged, so the log checks see only lines written by the test
        // body.
        log_->Clear();
    }
    void TearDown() override {
        qf::ResetWorld();
        ShopManager::ForgetRewardAdCsv();
    }
    DataCopy data_;
    // Takes its path from data_, so it has to be declared after it. Destruction runs in reverse
    // and lets go of the folder before the copy disappears.
    qf::ScopedDataFolder folder_{data_.Root()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    std::shared_ptr<Sink> sink_ = std::make_shared<Sink>();
};

using Args = std::vector<std::string>;

TEST_F(RecordsTest, ArgumentArrays) {
    AdReportEvents::AdShownComplete closed;
    closed.ad_type = "Interstitial";
    closed.code_id = "is-1";
    closed.result = "Success";
    closed.Report();
    AdReportEvents::AdButtonClick click;
    // The only field set here. The "Reward" ad type expected below is the record's own default,
    // and the placement pulls in the table's columns.
    click.rewardAdId = "3";
    click.Report();
    AdReportEvents::AdSend send;
    send.ad_type = "RewardedVideo";
    send.code_id = "rv";
    send.Report();
    AdReportEvents::AdButtonClick again;  // independent of the first click: no extras
    again.Report();
    ASSERT_EQ(sink_->sent.size(), 4u);
    EXPECT_EQ(sink_->sent[0].id, "ad_show_end");
    // Fields left unset still send their name with nothing after the colon, so the fixed arguments
    // keep their positions and the table's columns come after them.
    EXPECT_EQ(sink_->sent[0].args,
              (Args{"ad_type:Interstitial", "code_id:is-1", "result:Success", "error:", "rewardAdId:"}));
    EXPECT_EQ(sink_->sent[1].id, "ad_button_click");
    // Both rows of placement "3": the later one replaces in place; "#note" is no column.
    EXPECT_EQ(sink_->sent[1].args,
              (Args{"ad_type:Reward", "code_id:", "rewardAdId:3", "rit_scene:3", "title:结算失败翻倍", "name:second"}));
    EXPECT_EQ(sink_->sent[2].args, (Args{"ad_type:RewardedVideo", "code_id:rv", "ad_code:", "rewardAdId:"}));
    EXPECT_EQ(sink_->sent[3].args, (Args{"ad_type:Reward", "code_id:", "rewardAdId:"}));
}

TEST_F(RecordsTest, ReportGuards) {
    struct NoBase : StatData {
        NoBase() : StatData("no_base") {}
        // Deliberately leaves out the call to the base method. Report notices that and throws
        // instead of sending the record.
        void BeforeReport() override {}
    };
    NoBase bad;
    try {
        bad.Report();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "必须调用父类的BeforeReport");
    }
    bad.ReportGuarded();  // logged, not raised
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Error, "analytics: InvalidOperationError: 必须调用父类的BeforeReport"));

    AdReportEvents::AdButtonShow shown;
    // A retired record: Report logs the notice and sends nothing, which the empty sink further
    // down confirms.
    shown.Report();
    EXPECT_TRUE(log_->Contains("已经废弃:ad_button_show"));

    struct Keyless : StatData {
        Keyless() : StatData("") {}
    };
    try {
        // Construction alone has to throw. Nothing else stands in the try block, so such a record
        // never gets as far as Report.
        Keyless k;
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "事件必须有[StatEventAttribute]");
    }
    EXPECT_TRUE(sink_->sent.empty());

    // With no analytics set up, Report logs that reporting is off and returns normally, so callers
    // need no check of their own.
    VeltoAnalytics::ResetForTests();
    AdReportEvents::AdButtonClick off;
    off.Report();
    EXPECT_TRUE(log_->Contains("没有开启埋点上报"));
    EXPECT_TRUE(sink_->sent.empty());

    StatData::GetKeyValue("a", "b");
    AdReportEvents::AdRequest r;
    r.AppendExtra("k", "1");
    r.AppendExtra("j", "2");
    r.AppendExtra("k", "3");
    // Extras follow the fixed fields in order of first use. Setting k to 1, j to 2 and then k to 3
    // gives k:3 before j:2: the later value takes over the earlier place.
    EXPECT_EQ(r.GetArgs(), (Args{"ad_type:", "code_id:", "rewardAdId:", "k:3", "j:2"}));
}

TEST_F(RecordsTest, TheReporterMapsTheKitsEventsToRecords) {
    AdReportManager::Instance().Init();
    // Were the handlers subscribed twice, each raise below would send two records and fail the
    // size check.
    AdReportManager::Instance().Init();  // a second Init adds nothing
    struct Case {
        std::function<void()> raise;
        std::string key, adType;
    };
    using A = AdsEvents;
    // Ad types are compared exactly and depend on the event as well as the ad: a shown rewarded ad
    // sends "Reward" while its other events send "RewardedVideo", and a closed fullscreen video
    // sends "FullScreen" with a capital S. A failed load is filed under ad_show_end, not under a
    // key of its own.
    const Case cases[] = {
        {[] { A::RaiseRewardedVideoStartLoadEvent("id"); }, "ad_request", "RewardedVideo"},
        {[] { A::RaiseInterstitialStartLoadEvent("id"); }, "ad_request", "Interstitial"},
        {[] { A::RaiseFullscreenVideoStartLoadEvent("id"); }, "ad_request", "Fullscreen"},
        {[] { A::RaiseBannerStartLoadEvent("id"); }, "ad_request", "Banner"},
        {[] { A::RaiseSplashStartLoadEvent("id"); }, "ad_request", "Splash"},
        {[] { A::RaiseRewardedVideoLoadedEvent("id"); }, "ad_send", "RewardedVideo"},
        {[] { A::RaiseInterstitialLoadedEvent("id"); }, "ad_send", "Interstitial"},
        {[] { A::RaiseFullscreenVideoLoadedEvent("id"); }, "ad_send", "Fullscreen"},
        {[] { A::RaiseBannerLoadedEvent("id"); }, "ad_send", "Banner"},
        {[] { A::RaiseSplashLoadedEvent("id"); }, "ad_send", "Splash"},
        {[] { A::RaiseRewardedVideoFailedToLoadEvent("id", "e"); }, "ad_show_end", "RewardedVideo"},
        {[] { A::RaiseInterstitialFailedEvent("id", "e"); }, "ad_show_end", "Interstitial"},
        {[] { A::RaiseFullscreenVideoFailedToLoadEvent("id", "e"); }, "ad_show_end", "Fullscreen"},
        {[] { A::RaiseBannerFailedEvent("id", "e"); }, "ad_show_end", "Banner"},
        {[] { A::RaiseSplashFailedEvent("id", "e"); }, "ad_show_end", "Splash"},
        {[] { A::RaiseRewardedVideoGotRewardEvent("id", "3"); }, "ad_show_end", "RewardedVideo"},
        {[] { A::RaiseInterstitialClosedEvent("id"); }, "ad_show_end", "Interstitial"},
        {[] { A::RaiseFullscreenVideoClosedEvent("id"); }, "ad_show_end", "FullScreen"},
        {[] { A::RaiseSplashCompletedEvent("id"); }, "ad_show_end", "Splash"},
        {[] { A::RaiseRewardedVideoShownEvent("id", "3"); }, "ad_show", "Reward"},
        {[] { A::RaiseInterstitialShownEvent("id"); }, "ad_show", "Interstitial"},
        {[] { A::RaiseBannerShownEvent("id"); }, "ad_show", "Banner"},
        {[] { A::RaiseSplashShowEvent("id"); }, "ad_show", "Splash"},
        {[] { A::RaiseFullscreenVideoShownEvent("id"); }, "ad_show", "Fullscreen"},
    };
    for (const auto& c : cases) {
        sink_->sent.clear();
        c.raise();
        // Has to stop the test on a mismatch, since the next lines read the first element.
        ASSERT_EQ(sink_->sent.size(), 1u) << c.key << " " << c.adType;
        EXPECT_EQ(sink_->sent[0].id, c.key);
        EXPECT_EQ(sink_->sent[0].args[0], "ad_type:" + c.adType);
    }
    // The paid rewarded ad carries the placement and its row; a load failure its error and no placement.
    sink_->sent.clear();
    A::RaiseRewardedVideoGotRewardEvent("rv", "3");
    A::RaiseRewardedVideoFailedToLoadEvent("rv", "no fill");
    EXPECT_EQ(sink_->sent[0].args, (Args{"ad_type:RewardedVideo", "code_id:rv", "result:Success", "error:",
                                         "rewardAdId:3", "rit_scene:3", "title:结算失败翻倍", "name:second"}));
    EXPECT_EQ(sink_->sent[1].args,
              (Args{"ad_type:RewardedVideo", "code_id:rv", "result:Fail", "error:no fill", "rewardAdId:"}));
    // No record for the rest.
    sink_->sent.clear();
    // The reward event has already written ad_show_end for this show, so the close that follows it
    // adds no second one.
    A::RaiseRewardedVideoClosedEvent("rv", "3");
    A::RaiseRewardedVideoFailedToPlayEvent("rv", "e", "3");
    A::RaiseRewardedVideoExpiredEvent("rv");
    A::RaiseInterstitialClickedEvent("is");
    A::RaiseBannerClickedEvent("bn");
    A::RaiseFullscreenVideoFailedToPlayEvent("fs", "e");
    EXPECT_TRUE(sink_->sent.empty());
}

TEST_F(RecordsTest, NotReadyIsThrottledToOnePerThreeSecondsOfGameTime) {
    // The manager is called directly, with no Init in this test: the throttle does not depend on
    // the kit's events.
    auto& reporter = AdReportManager::Instance();
    // Steps frames until game time reaches t, then clicks once. The millisecond of slack absorbs
    // rounding in the summed 0.02 s steps.
    auto at = [&](float t) {
        while (qf::Time::time() < t - 0.001f) qf::Engine::Step(0.02);
        reporter.OnAdNotLoadedWhenClick("5");
    };
    std::vector<size_t> counts;
    for (float t : {1.0f, 4.0f, 5.0f, 7.1f}) {
        at(t);
        counts.push_back(sink_->sent.size());
    }
    // The click at 1 s falls within the first three seconds and is dropped, 4 s sends, 5 s comes
    // too soon after it, and 7.1 s is 3.1 s after the last record. That click is only 2.1 s after
    // the dropped one, so a dropped click does not restart the wait.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 1, 2}));
    EXPECT_EQ(sink_->sent[0].id, "ad_fail");
    EXPECT_EQ(sink_->sent[0].args[0], "ad_type:Reward");
    EXPECT_EQ(sink_->sent[0].args[2], "rewardAdId:5");
}

}  // namespace
