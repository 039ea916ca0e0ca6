// The exponential back-off on the fake clock, and the display conditions.
#include "ads/kit/backoff.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/kit/ad_display_conditions.h"
#include "ads/kit/ads_events.h"
#include "ads/kit/velto_settings.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/kv_store.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "support/ad_kit_test_support.h"

namespace {

// Tests the retry delays and the rules that decide whether an ad may be shown. The back-off tests
// step the engine and compare the game time at which the callback ran with the expected delays.
// The condition tests load their objects from JSON assets and then change what those objects look
// at: the stored key, the elapsed time and the rewarded-ad events. The in-memory store lasts for
// the whole test, even across a world reset.
class BackoffTest : public ::testing::Test {
protected:
    void SetUp() override { qf::ResetWorld(); }
    void TearDown() override { qf::ResetWorld(); }
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    // Log lines begin with the wall-clock time, so it is pinned to let whole lines be compared.
    qf::ScopedWallClock wall_{std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 5, 1, 10, 0, 0))};
};

TEST_F(BackoffTest, StartWaitsThroughTheDelaysAndTheLastRepeats) {
    EXPECT_EQ(qf::Object::FindNamed("VeltoMob"), nullptr);
    std::vector<float> calledAt;
    std::shared_ptr<BackoffBehaviour::ExponentialBackoff> b;
    b = BackoffBehaviour::CreateExpBackoff([&] { calledAt.push_back(qf::Time::time()); }, "retry");
    float startedAt = 0;
    std::vector<float> waits;
    for (int i = 0; i < 10; ++i) {
        startedAt = qf::Time::time();
        const size_t before = calledAt.size();
        // In the first round the delay is 0: this call runs the callback at once and the call
        // below starts the 1 s wait. The second round's calls then both find it waiting, yet 1 s
        // is still measured, as no time has passed in between.
        b->Start();
        b->Start();  // while waiting: nothing, and the index does not move
        while (calledAt.size() == before) qf::Engine::Step(0.25);
        waits.push_back(calledAt.back() - startedAt);
    }
    const float expected[] = {0, 1, 2, 4, 8, 15, 30, 60, 90, 90};
    // The callback can run up to one 0.25 s step late, plus rounding.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(waits[i], expected[i], 0.26f) << i;
    ASSERT_NE(BackoffBehaviour::instance(), nullptr);  // made on demand, on the kit's object
    EXPECT_EQ(BackoffBehaviour::instance()->object().name(), "VeltoMob");
    EXPECT_TRUE(log_->Contains(
        "2024-05-01 10:00:00 - VeltoMob / ExponentialBackoff : retry will wait: 1 seconds before callback"));
    EXPECT_TRUE(log_->Contains("2024-05-01 10:00:00 - VeltoMob / ExponentialBackoff : retry calling callback..."));
    EXPECT_TRUE(log_->ContainsPart("retry will wait: 15 seconds"));

    b->Reset();
    const size_t before = calledAt.size();
    b->Start();  // back to the first delay: at once
    EXPECT_EQ(calledAt.size(), before + 1);
    // The immediate callback used up the first delay, so this start waits 1 s and can be stopped.
    b->Start();
    EXPECT_TRUE(b->waiting());
    b->Stop();
    EXPECT_FALSE(b->waiting());
    // Twenty steps make 5 s, well beyond the stopped 1 s wait.
    for (int i = 0; i < 20; ++i) qf::Engine::Step(0.25);
    EXPECT_EQ(calledAt.size(), before + 1);  // a stopped wait never calls back
}

TEST_F(BackoffTest, DisplayConditions) {
    KitAssets assets(KitSettings());
    assets.Write("Never.json", R"({"type": "AdNeverDisplayConditions", "fields": {}})");
    assets.Write("First.json", R"({"type": "FirstLaunchNotDisplayConditions", "fields": {}})");
    assets.Write("Example.json", R"({"type": "ExampleAdDisplayConditions", "fields": {}})");
    RegisterKitSettings();
    EXPECT_FALSE(qf::Resources::Load<AdDisplayConditions>("Never")->AreConditionsMet());

    // First launch: false in the run that saw the key at 1, true in later runs.
    EXPECT_FALSE(qf::Resources::Load<AdDisplayConditions>("First")->AreConditionsMet());
    // The fallback passed here is 1, so reading 0 proves that the check itself stored the value.
    EXPECT_EQ(store_->GetInt("AdDisplayCheckFirstLaunch", 1), 0);
    // Stands for a new run: loaded objects go, while the store keeps its 0.
    qf::ResetWorld();
    EXPECT_TRUE(qf::Resources::Load<AdDisplayConditions>("First")->AreConditionsMet());

    auto example = qf::Resources::Load<ExampleAdDisplayConditions>("Example");
    EXPECT_EQ(example->DelayInSecondsBeforeFirstInterstitialAd, 30);
    EXPECT_EQ(example->WatchCountToAllowDisplay, 5);
    EXPECT_FALSE(example->AreConditionsMet());
    while (qf::Time::unscaledTime() < 30) qf::Engine::Step(1.0 / 3);
    EXPECT_TRUE(example->AreConditionsMet());
    // Before the first ad only the 30 s delay counts. Once an ad has been displayed, five rewards
    // are required: four leave the answer false and the fifth turns it true.
    example->AdDisplayed();
    EXPECT_FALSE(example->AreConditionsMet());
    for (int i = 0; i < 4; ++i) AdsEvents::RaiseRewardedVideoGotRewardEvent("rv", "1");
    EXPECT_FALSE(example->AreConditionsMet());
    AdsEvents::RaiseRewardedVideoGotRewardEvent("rv", "1");
    EXPECT_TRUE(example->AreConditionsMet());
}

}  // namespace
