// The remote ads switch against a loopback server: replies, failures, time-outs, and when the service asks at all.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "ads/kit/ads_server_config.h"
#include "ads/kit/velto_ads.h"
#include "ads/kit/velto_mob.h"
#include "engine/base/log.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/net/http.h"
#include "support/ad_kit_test_support.h"
#include "support/loopback_server.h"

namespace {

const std::string kKey = "VeltoMob_AdsCheckedVersion";

// The server's handler reads status_ and body_ through this fixture, so the mutex guards them.
// TearDown has to stop the server itself: members are destroyed in reverse order, and server_
// would go last, after the mutex and the body.
class RemoteSwitchThreads : public ::testing::Test {
protected:
    void SetUp() override {
        qf::ResetWorld();
        server_.server().Get("/api/app/getConfig", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> guard(mutex_);
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        // A host ending in /hang makes the kit's request land on this path, which gets no answer
        // until Release.
        server_.Hang("/hang/api/app/getConfig");
        server_.Start();
    }
    void TearDown() override {
        server_.Release();
        qf::ResetWorld();
        server_.Stop();
    }
    void Reply(int status, std::string body) {
        std::lock_guard<std::mutex> guard(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    // Starts the kit with the server check on; steps frames until its callback ran. Returns the callback count.
    int StartAndWait(const std::string& host) {
        // The reset makes each call a first start, but it leaves the store alone, so a checked
        // version set by a test still counts.
        qf::ResetWorld();
        AdsServerConfig::SetHostForTests(host);
        int called = 0;
        VeltoMob::Init({}, std::make_shared<SilentNativeAds>(), {}, [&] { ++called; });
        // Each round advances the engine by 0.02 s and sleeps 1 ms, which gives the request real
        // time to finish. After 3000 rounds the loop gives up and the count stays 0, so a lost
        // callback fails the test instead of hanging it.
        for (int i = 0; i < 3000 && called == 0; ++i) {
            qf::Engine::Step(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Extra frames, so that a second callback would show up in the count.
        for (int i = 0; i < 3; ++i) qf::Engine::Step(0.02);
        return called;
    }
    // Tells a missing key ("absent") from a key whose value is null ("null").
    std::string Stored() { return store_->GetString(kKey, std::string("absent")).value_or("null"); }

    LoopbackServer server_;
    std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    KitAssets assets_{KitSettings(R"(, "UseConfigOnServer": true)")};
};

TEST_F(RemoteSwitchThreads, RepliesDecideTheSwitchAndTheStoredVersion) {
    const std::string v = qf::App::version();
    struct Case {
        std::string body;
        bool enabled;
        std::string stored, line;
    };
    // A reply disables ads only with status 1, the app's own version and ads_enabled 0; nothing is
    // stored then, so the next start asks again. A reply for another version unlocks ads whatever
    // its ads_enabled says, and the app's version is stored, not the reply's. Status 0 changes
    // nothing.
    const Case cases[] = {
        {R"({"status": 1, "version": ")" + v + R"(", "ads_enabled": 0})", false, "absent",
         "[VeltoAds] Disable ads for version " + v},
        {R"({"status": 1, "version": ")" + v + R"(", "ads_enabled": 1})", true, v,
         "[VeltoAds] Unlock ads for version " + v},
        {R"({"status": 1, "version": "0.0.0-other", "ads_enabled": 0, "msg": "x"})", true, v,
         "[VeltoAds] Unlock ads for this version " + v},
        {R"({"status": 0, "version": ")" + v + R"(", "ads_enabled": 0})", true, "absent", ""},
        {R"({"status": "1", "version": 7})", true, "absent", ""},  // mistyped members read as 0 and ""
        {R"({})", true, "absent", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // A version stored by the previous case would keep the next start from asking the server
        // at all.
        store_->DeleteAll();
        log_->Clear();
        Reply(200, c.body);
        EXPECT_EQ(StartAndWait(server_.Base()), 1);
        EXPECT_EQ(VeltoMob::IsAdsServiceEnabled(), c.enabled);
        EXPECT_EQ(Stored(), c.stored);
        if (!c.line.empty()) {
            EXPECT_TRUE(log_->Contains(c.line));
        }
        EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
    }
    EXPECT_EQ(server_.Seen().front(), "/api/app/getConfig?app=com.quillfray.game");
}

TEST_F(RemoteSwitchThreads, FailuresCallBackOnceWithAdsEnabled) {
    struct Case {
        int status;
        std::string body, error;
    };
    // A 500 fails even though its body parses, and an array is refused although it is valid JSON,
    // because the reply must be an object.
    const Case cases[] = {
        {500, "{}", "HTTP 500"},
        {200, "not json", "Failed to parse json."},
        {200, "[1, 2]", "Failed to parse json."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        log_->Clear();
        Reply(c.status, c.body);
        EXPECT_EQ(StartAndWait(server_.Base()), 1);
        EXPECT_TRUE(VeltoMob::IsAdsServiceEnabled());
        EXPECT_TRUE(log_->Contains(qf::LogLevel::Error, c.error));
        // A failure stores nothing, so the next start asks again; this is also why the loop need
        // not clear the store.
        EXPECT_EQ(Stored(), "absent");
    }

    // A refused port.
    LoopbackServer gone;
    // Starting and stopping a server yields an address on which nothing listens any more.
    gone.Start();
    const std::string base = gone.Base();
    gone.Stop();
    log_->Clear();
    EXPECT_EQ(StartAndWait(base), 1);
    EXPECT_TRUE(VeltoMob::IsAdsServiceEnabled());
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 1u);

    // A server that never answers: the transport time-out ends the request.
    qf::ResetWorld();
    // The start is written out here because StartAndWait would reset the world again after the
    // time-outs are set.
    qf::Http::SetTimeouts(1, 0.3);
    AdsServerConfig::SetHostForTests(server_.Base() + "/hang");
    int called = 0;
    VeltoMob::Init({}, std::make_shared<SilentNativeAds>(), {}, [&] { ++called; });
    for (int i = 0; i < 3000 && called == 0; ++i) {
        qf::Engine::Step(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(VeltoMob::IsAdsServiceEnabled());
}

TEST_F(RemoteSwitchThreads, ACheckedVersionIsNotAskedAgainUntilTheAppVersionChanges) {
    store_->SetString(kKey, qf::App::version());
    Reply(200, "{}");
    EXPECT_EQ(StartAndWait(server_.Base()), 1);
    EXPECT_TRUE(server_.Seen().empty());

    store_->SetString(kKey, "0.0.1");  // the version checked before an update
    EXPECT_EQ(StartAndWait(server_.Base()), 1);
    // The list of requests grows over the whole test, so this one request belongs to the second
    // start alone.
    EXPECT_EQ(server_.Seen().size(), 1u);

    store_->SetString(kKey, "0");
    EXPECT_TRUE(AdsServerConfig::ShouldCheckServerConfig());
    AdsServerConfig::SaveVersionAsChecked(qf::App::version());
    EXPECT_FALSE(AdsServerConfig::ShouldCheckServerConfig());
    AdsServerConfig::DeleteCheckedVersion();
    EXPECT_FALSE(store_->HasKey(kKey));
}

TEST_F(RemoteSwitchThreads, WithoutAHostNoRequestIsMadeAndTheCallbackRunsOneFrameLater) {
    int called = 0;
    AdsServerConfig::SetHostForTests("");
    VeltoMob::Init({}, std::make_shared<SilentNativeAds>(), {}, [&] { ++called; });
    // Init returns before the callback, and a single frame delivers it. StartAndWait would hide
    // this, since it steps until the callback has run.
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log_->Contains("[VeltoAds] No configuration server set"));
    qf::Engine::Step(0.02);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(VeltoMob::IsAdsServiceEnabled());
}

}  // namespace
