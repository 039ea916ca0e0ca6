// The kit's analytics front and composites, the DataRangers adapter's Java wire and the attribution reporter.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/analytics/data_rangers.h"
#include "ads/analytics/tracking_io.h"
#include "ads/analytics/velto_analytics.h"
#include "ads/desktop/attribution_wrapper.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "ads/kit/velto_mob.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/platform/java_bridge.h"
#include "support/ad_kit_test_support.h"

namespace {

// The Java class whose recorded calls Wire() returns; calls made to other classes don't show up
// there.
constexpr const char* kDr = "com.velto.mob.datarangers.SdkWrapper";

// Stands in for a vendor's adapter and writes each call down as text. The vendor decides which
// configuration entry it is given, and the flag makes calls after Init fail.
struct Recording : IAnalytics {
    explicit Recording(AnalyticsVendor v = AnalyticsVendor::Umeng, bool throws = false) : vendor(v), throws(throws) {}
    AnalyticsVendor Vendor() const override { return vendor; }
    // Records directly and not through Note, so even a throwing adapter gets through its
    // initialisation and fails only on later calls.
    void Init(const AnalyticsConfig::Item* c) override { calls.push_back(c ? "Init " + c->appId : "Init none"); }
    void StartLevel(const std::string& l) override { Note("StartLevel " + l); }
    void FinishLevel(const std::string& l) override { Note("FinishLevel " + l); }
    void FailLevel(const std::string& l, const std::string& c) override { Note("FailLevel " + l + " " + c); }
    // Keeps an empty list, written as "[]", apart from absent arguments, written as "null".
    void CustomEvent(const std::string& id, const AnalyticsArgs& a) override {
        std::string text = id + (a ? " [" : " null");
        if (a)
            for (size_t i = 0; i < a->size(); ++i) text += (i ? "," : "") + (*a)[i];
        Note(a ? text + "]" : text);
    }
    void UpdateCommonProperty(const std::string& k, const std::string& v) override { Note("common " + k + "=" + v); }
    void UpdateUserProperty(const std::string& k, const std::string& v) override { Note("user " + k + "=" + v); }
    std::string_view ClassName() const override { return "Recording"; }
    void Note(std::string s) {
        // Noted before the throw, so a failing call still appears in the list.
        calls.push_back(std::move(s));
        if (throws) throw std::runtime_error("adapter failed");
    }
    AnalyticsVendor vendor;
    bool throws;
    std::vector<std::string> calls;
};

class KitAnalyticsThreads : public ::testing::Test {
protected:
    void SetUp() override {
        qf::ResetWorld();
        RegisterDesktopJavaFakes();
    }
    void TearDown() override { qf::ResetWorld(); }
    std::vector<std::string> Wire() {
        std::vector<std::string> out;
        for (const auto& t : qf::JavaDesktop::CallTexts(kDr)) out.push_back(t);
        return out;
    }
    // Belongs to the fixture and not to the world, so its contents survive a ResetWorld in the
    // middle of a test. That is how the tests play a second launch on the same saved data.
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    std::shared_ptr<qf::FakeWallClock> clock_ =
        std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 5, 1, 10, 0, 0));
    qf::ScopedWallClock wall_{clock_};
};

// Two runs on one store: the launch count, the first and previous launch, and "app_enter" once per run.
TEST_F(KitAnalyticsThreads, LaunchBookkeepingAcrossTwoRuns) {
    KitAssets assets(KitSettings());
    auto run1 = std::make_shared<Recording>();
    VeltoMob::Init({run1}, std::make_shared<SilentNativeAds>(), {}, nullptr);
    EXPECT_EQ(store_->GetInt("VeltoMob_AppLaunchCount"), 1);
    // On the first launch the registration and the recent entry share one time, and the last entry
    // is empty because there was none.
    EXPECT_EQ(run1->calls, (std::vector<std::string>{
                               "Init none", "common AppName=Quillfray", "common package_name=com.quillfray.game",
                               "common game_version=" + qf::App::version(), "user register_time=2024-05-01 10:00:00",
                               "user recent_enter=2024-05-01 10:00:00", "user last_enter=", "app_enter []"}));
    VeltoMob::Init({run1}, std::make_shared<SilentNativeAds>(), {}, nullptr);  // a second Init: no second app_enter
    // Eight is the length of the list above, so the repeated Init has sent no property again
    // either.
    EXPECT_EQ(run1->calls.size(), 8u);

    qf::ResetWorld();
    // One hour later by the wall clock: the second launch happens at 11:00:00.
    clock_->Advance(3600);
    auto run2 = std::make_shared<Recording>();
    VeltoMob::Init({run2}, std::make_shared<SilentNativeAds>(), {}, nullptr);
    EXPECT_EQ(store_->GetInt("VeltoMob_AppLaunchCount"), 2);
    // The registration time comes from the first run and isn't renewed.
    EXPECT_EQ(run2->calls[4], "user register_time=2024-05-01 10:00:00");
    EXPECT_EQ(run2->calls[5], "user recent_enter=2024-05-01 11:00:00");
    EXPECT_EQ(run2->calls[6], "user last_enter=2024-05-01 10:00:00");
    // The stored value is already this launch's time, ready for the next run, while the property
    // just sent under the same name carries the previous launch. Saving before sending would make
    // the two equal.
    EXPECT_EQ(store_->GetString("last_enter"), "2024-05-01 11:00:00");
    EXPECT_FALSE(store_->HasKey("recent_enter"));
}

TEST_F(KitAnalyticsThreads, CompositesFanOutInOrder) {
    auto once = std::make_shared<Recording>();
    auto throws = std::make_shared<Recording>(AnalyticsVendor::Sensors, true);
    auto after = std::make_shared<Recording>();
    AnalyticsConfig config;
    // The only entry is for Sensors. The Umeng recorders below find none for their vendor and are
    // initialised with null.
    config.entries.push_back({AnalyticsVendor::Sensors, "sensors-id", "", "", false, {}});
    VeltoAnalytics::UpdateUserProperty("early", "dropped");  // before Init: dropped without a line
    EXPECT_TRUE(log_->lines().empty());
    VeltoAnalytics::TrackCustomEvent("early", std::nullopt);  // logged, sent nowhere
    EXPECT_TRUE(log_->Contains("统计分析-自定义事件：early - (null)"));

    // The analytics composite does not remove duplicates: an adapter given twice is initialised
    // twice and gets each event twice. The ad-report composite further down keeps just one.
    VeltoAnalytics::Init({once, once}, &config);
    EXPECT_EQ(log_->Count("CompositeAnalytics.Add: Recording"), 2u);
    VeltoAnalytics::TrackCustomEvent("e", std::vector<std::string>{"a:1", "b:2"});
    EXPECT_TRUE(log_->Contains("统计分析-自定义事件：e - (a:1,b:2)"));
    EXPECT_EQ(once->calls, (std::vector<std::string>{"Init none", "Init none", "e [a:1,b:2]", "e [a:1,b:2]"}));

    // The fan-out stops at a throwing adapter and the error reaches the caller.
    VeltoAnalytics::ResetForTests();
    VeltoAnalytics::Init({throws, after}, &config);
    EXPECT_EQ(throws->calls, (std::vector<std::string>{"Init sensors-id"}));
    // The failing adapter stands first, so the one behind it has nothing but its Init to show.
    EXPECT_THROW(VeltoAnalytics::OnGameStarted("3"), std::runtime_error);
    EXPECT_EQ(after->calls, (std::vector<std::string>{"Init none"}));

    // One reporter added twice is kept and logged once.
    CompositeAdReport reports;
    auto tio = std::make_shared<TrackingIOAdReport>();
    reports.Add(tio);
    reports.Add(tio);
    EXPECT_EQ(reports.reports().size(), 1u);
    EXPECT_EQ(log_->Count("CompositeAdReport add: TrackingIOAdReport"), 1u);

    EXPECT_THROW(VeltoAnalytics::Init({}, nullptr), qf::ConfigError);
}

TEST_F(KitAnalyticsThreads, DataRangersWire) {
    AnalyticsDataRangers dr;
    // Written out instead of using EXPECT_THROW because the exact message is checked as well; FAIL
    // covers the case that nothing is thrown.
    try {
        dr.Init(nullptr);
        FAIL();
    } catch (const qf::ConfigError& e) {
        EXPECT_STREQ(e.what(), "AnalyticsDataRangers: no configuration entry for DataRangers");
    }
    dr.StartLevel("1");  // before Init: no handle, no call
    EXPECT_TRUE(Wire().empty());

    AnalyticsConfig::Item item{AnalyticsVendor::DataRangers, "dr-id", "channel-x", "Quillfray", false, {}};
    dr.Init(&item);
    qf::Engine::Step(0.02);  // a start at real time 0 would count as no start
    dr.StartLevel("3");
    for (int i = 0; i < 38; ++i) qf::Engine::Step(1.0 / 3);  // 12.67 s of real time
    // 38 steps of a third of a second are 12.67 s, sent as 12 whole seconds. The cause never
    // reaches the Java side.
    dr.FailLevel("3", "cause is not sent");
    // The failure has already used up the start of level 3, so this finish has nothing to measure
    // from and sends 0.
    dr.FinishLevel("3");
    // Neither property update appears in the expected calls: this adapter sends nothing to Java
    // for them.
    dr.UpdateCommonProperty("k", "v");
    dr.UpdateUserProperty("k", "v");
    dr.CustomEvent("empty", std::vector<std::string>{});
    dr.CustomEvent("none", std::nullopt);
    // Given out of alphabetical order to show that the arguments cross over as they are, unsorted.
    dr.CustomEvent("two", std::vector<std::string>{"b:2", "a:1"});
    dr.ReportRegister();
    dr.ReportPurchase();
    EXPECT_EQ(Wire(),
              (std::vector<std::string>{
                  "<init>()", R"(static Init("dr-id", "Quillfray", "channel-x", false))", R"(static StartLevel("3"))",
                  R"(static FailLevel("3", 12))", R"(static FinishLevel("3", 0))", R"(static CustomEvent("empty", []))",
                  R"(static CustomEvent("none", null))", R"(static CustomEvent("two", ["b:2", "a:1"]))",
                  "static ReportRegister()", "static ReportPurchase()"}));
}

TEST_F(KitAnalyticsThreads, AttributionReporter) {
    TrackingIOAdReport tio;
    tio.Init({AnalyticsVendor::TrackingIO, "secret-key", "desktop", "Quillfray", true, {}});
    const struct {
        ReportAction action;
        bool success;
        std::string call;
    } cases[] = {
        {ReportAction::Click, true, "SetEvent(event_1)"},
        {ReportAction::Shown, false, "SetEvent(event_2)"},
        {ReportAction::Complete, true, "SetEvent(event_3)"},
    };
    // The event depends on the action alone: Shown is reported here as unsuccessful and still
    // sends event_2.
    for (const auto& c : cases) tio.ReportAd(c.action, "TouTiao", "rv", c.success);
    // A value outside the handled actions is logged and sends nothing, so the list of calls below
    // ends with event_3.
    tio.ReportAd(static_cast<ReportAction>(7), "TouTiao", "rv", true);
    EXPECT_TRUE(log_->Contains("不支持的action:7"));
    EXPECT_EQ(AttributionWrapper::Calls(),
              (std::vector<std::string>{"SetPrintLog(true)", "Init(<key>, desktop)", "Register(plumvaleDefaultUser)",
                                        "Login(plumvaleDefaultUser)", "SetEvent(event_1)", "SetEvent(event_2)",
                                        "SetEvent(event_3)"}));
    // The key was handed to Init with print logging on, yet it may not appear in any log line; the
    // recorded call shows a placeholder too.
    for (const auto& line : log_->texts()) EXPECT_EQ(line.find("secret-key"), std::string::npos);

    // The device id: 32 hex characters, the same in the next run.
    const std::string id = AttributionWrapper::Instance().GetDeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Ends the run but leaves the store, so the id must not depend on anything the reset clears.
    qf::ResetWorld();
    EXPECT_EQ(AttributionWrapper::Instance().GetDeviceId(), id);
}

}  // namespace
