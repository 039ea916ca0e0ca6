// The Java callback receiver and the main-thread dispatcher: what reaches AdsEvents, in which frame, on which
// thread, and what happens to errors, nulls, strangers and posts with no dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/kit/ads_android_callbacks.h"
#include "ads/kit/ads_events.h"
#include "ads/kit/engine_thread_dispatcher.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"

namespace {

using Args = std::vector<std::optional<std::string>>;

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { qf::ResetWorld(); }
    void TearDown() override { qf::ResetWorld(); }
    qf::ScopedLogCapture log_;
    int key_ = 0;
};

TEST_F(DispatcherTest, Rules) {
    auto receiver = std::make_shared<AdsAndroidCallbacks>();
    std::vector<std::string> raised;
    AdsEvents::OnRewardedVideoLoadedEvent.Subscribe({&key_, "loaded"}, [&](const AdText& id) {
        raised.push_back("loaded " + id.value_or("null"));
        if (id == "2") throw qf::InvalidOperationError("subscriber failed");
        if (id == "during") receiver->HandleCall("OnPluginRewardedVideoLoaded", {"next frame"});
    });
    AdsEvents::OnRewardedVideoFailedToPlayEvent.Subscribe({&key_, "failed"}, [&](const AdText& id, const AdText& error,
                                                                                 const AdText& extra) {
        raised.push_back("failed " + id.value_or("null") + " " + error.value_or("null") + " " + extra.value_or("null"));
    });

    // Three queued before a frame raise in it, in order; the second one's subscriber throws: one error line.
    for (const char* id : {"1", "2", "3"}) receiver->HandleCall("OnPluginRewardedVideoLoaded", {id});
    EXPECT_TRUE(raised.empty());  // nothing runs on the calling thread's call
    qf::Engine::Step(0.02);
    EXPECT_EQ(raised, (std::vector<std::string>{"loaded 1", "loaded 2", "loaded 3"}));
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 1u);
    EXPECT_TRUE(
        log_->Contains(qf::LogLevel::Error, "Invoke action exception: InvalidOperationError: subscriber failed"));

    // A callback queued during a drain raises next frame; an idle frame raises nothing.
    raised.clear();
    receiver->HandleCall("OnPluginRewardedVideoLoaded", {"during"});
    qf::Engine::Step(0.02);
    EXPECT_EQ(raised, (std::vector<std::string>{"loaded during"}));
    qf::Engine::Step(0.02);
    EXPECT_EQ(raised, (std::vector<std::string>{"loaded during", "loaded next frame"}));
    qf::Engine::Step(0.02);
    EXPECT_EQ(raised.size(), 2u);

    // A Java null stays null, distinct from "".
    raised.clear();
    receiver->HandleCall("OnPluginRewardedVideoFailedToPlay", {"rv", std::nullopt, ""});
    qf::Engine::Step(0.02);
    EXPECT_EQ(raised, (std::vector<std::string>{"failed rv null "}));

    // A second receiver makes no second dispatcher object.
    auto second = std::make_shared<AdsAndroidCallbacks>();
    int dispatchers = 0;
    for (const char* name : {"VeltoEngineThreadDispatcher"})
        if (qf::Object::FindNamed(name)) ++dispatchers;
    EXPECT_EQ(dispatchers, 1);
    EXPECT_EQ(EngineThreadDispatcher::Instance(), EngineThreadDispatcher::Instance());

    // Unknown methods and wrong argument counts go back to the caller.
    EXPECT_THROW(receiver->HandleCall("OnPluginNothing", {"x"}), qf::JavaException);
    EXPECT_THROW(receiver->HandleCall("OnPluginRewardedVideoLoaded", {"x", "y"}), qf::JavaException);
    EXPECT_EQ(AdsAndroidCallbacks::MethodNames().size(), 29u);

    // A post after ResetWorld is dropped with one warning; later drops are only counted.
    log_->Clear();
    qf::ResetWorld();
    receiver->HandleCall("OnPluginRewardedVideoLoaded", {"late"});
    receiver->HandleCall("OnPluginRewardedVideoLoaded", {"later"});
    EXPECT_EQ(log_->Count("EngineThreadDispatcher: callback dropped, no dispatcher"), 1u);
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Warning, "EngineThreadDispatcher: callback dropped, no dispatcher"));
    EXPECT_EQ(EngineThreadDispatcher::droppedCount(), 2u);
}

TEST_F(DispatcherTest, EveryCallbackRaisesItsEventWithItsArguments) {
    auto receiver = std::make_shared<AdsAndroidCallbacks>();
    std::vector<std::string> got;
    auto one = [&](const char* name) {
        return [&got, name](const AdText& a) { got.push_back(std::string(name) + "(" + a.value_or("") + ")"); };
    };
    auto two = [&](const char* name) {
        return [&got, name](const AdText& a, const AdText& b) {
            got.push_back(std::string(name) + "(" + a.value_or("") + "," + b.value_or("") + ")");
        };
    };
    AdsEvents::OnRewardedVideoGotRewardEvent.Subscribe({&key_, "r"}, two("GotReward"));
    AdsEvents::OnSplashVideoStartLoadEvent.Subscribe({&key_, "s"}, one("SplashStartLoad"));
    AdsEvents::OnSplashVideoLoadedEvent.Subscribe({&key_, "s"}, one("SplashLoaded"));
    AdsEvents::OnSplashShowEvent.Subscribe({&key_, "s"}, one("SplashShow"));
    AdsEvents::OnFullscreenVideoFailedToPlayEvent.Subscribe({&key_, "f"}, two("FullscreenFailedToPlay"));
    receiver->HandleCall("OnPluginRewardedVideoDidGetReward", {"rv", "3"});
    receiver->HandleCall("OnPluginSplashStartLoad", {"sp"});
    receiver->HandleCall("OnPluginSplashLoaded", {"sp"});
    receiver->HandleCall("OnPluginSplashShow", {"sp"});
    receiver->HandleCall("OnPluginFullscreenVideoFailedToPlay", {"fs", "e"});
    qf::Engine::Step(0.02);
    EXPECT_EQ(got, (std::vector<std::string>{"GotReward(rv,3)", "SplashStartLoad(sp)", "SplashLoaded(sp)",
                                             "SplashShow(sp)", "FullscreenFailedToPlay(fs,e)"}));
}

TEST_F(DispatcherTest, CallbacksWithoutADispatcherAreDroppedWhileTheApplicationIsNotRunning) {
    qf::App::Quit();
    qf::Engine::Step(0.02);  // not running: Init makes nothing
    EngineThreadDispatcher::Init();
    EXPECT_EQ(qf::Object::FindNamed("VeltoEngineThreadDispatcher"), nullptr);
    EngineThreadDispatcher::DispatchInEngineThread([] { FAIL(); });
    EXPECT_EQ(EngineThreadDispatcher::droppedCount(), 1u);
}

class DispatcherThreads : public DispatcherTest {};

// Eight producer threads call the receiver 10,000 times each while the main thread steps frames: every event is
// raised exactly once, on the main thread, each producer's sequence in order.
TEST_F(DispatcherThreads, EightProducersEachInOrderAllOnTheMainThread) {
    constexpr int kProducers = 8, kEach = 10000;
    auto receiver = std::make_shared<AdsAndroidCallbacks>();
    std::vector<int> next(kProducers, 0);
    bool inOrder = true, onMain = true;
    long total = 0;
    const auto mainId = std::this_thread::get_id();
    AdsEvents::OnRewardedVideoLoadedEvent.Subscribe({&key_, "count"}, [&](const AdText& id) {
        const std::string& s = *id;
        const size_t colon = s.find(':');
        const int p = std::stoi(s.substr(0, colon)), i = std::stoi(s.substr(colon + 1));
        if (next[p] != i) inOrder = false;
        next[p] = i + 1;
        if (std::this_thread::get_id() != mainId || !qf::MainThread::IsCurrent()) onMain = false;
        ++total;
    });
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i)
                receiver->HandleCall("OnPluginRewardedVideoLoaded", {std::to_string(p) + ":" + std::to_string(i)});
        });
    for (int frames = 0; total < long(kProducers) * kEach && frames < 100000; ++frames) qf::Engine::Step(0.02);
    for (auto& t : producers) t.join();
    qf::Engine::Step(0.02);
    EXPECT_EQ(total, long(kProducers) * kEach);
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(onMain);
}

}  // namespace
