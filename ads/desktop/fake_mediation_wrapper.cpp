/*
 * Plays the SDK's side of the ad calls: Call works out the answer on the caller's thread, queues
 * it as a task, and the worker in Run sends it to the receiver stored by "Init". Outcomes, latency
 * and the current instance sit in one process-wide Config with its own mutex, while the queue,
 * busy flag and receiver belong to the instance and are guarded by mutex_. Neither mutex is held
 * while a callback runs, so a receiver may call back into the wrapper. Outcomes are fixed when the
 * call is made, but latency and receiver are read when the answer is sent.
 */
#include "ads/desktop/fake_mediation_wrapper.h"

#include <chrono>

#include "ads/desktop/fake_analytics_wrapper.h"
#include "ads/kit/kit_reset.h"
#include "ads/kit/tt_abu_android_native_ads.h"
#include "engine/frame/app.h"

namespace {

struct Config {
    std::mutex mutex;
    std::map<std::string, FakeMediationWrapper::Outcome> outcomes;
    double latency = 0;
    // Weak, so this record does not keep a wrapper and its thread alive after its owners let go.
    std::weak_ptr<FakeMediationWrapper> current;
};

Config& Cfg() {
    static Config c;
    return c;
}

using Strings = std::vector<std::optional<std::string>>;

// A missing argument and a null string both become an empty string, so callers need no range
// check.
std::string Arg(const qf::JavaArgs& args, size_t i) {
    if (i >= args.size()) return {};
    return args[i].AsString().value_or("");
}

}  // namespace

// worker_ is the last member declared, so the mutex, conditions and queue that Run uses exist
// before the thread starts.
FakeMediationWrapper::FakeMediationWrapper() : worker_([this](std::stop_token stop) { Run(stop); }) {}

// Run leaves only once the queue is empty, so answers still queued are sent first, each after the
// configured latency, and the join waits for them.
FakeMediationWrapper::~FakeMediationWrapper() {
    worker_.request_stop();
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void FakeMediationWrapper::SetOutcome(const std::string& adId, Outcome outcome) {
    EnsureKitReset();
    std::lock_guard<std::mutex> guard(Cfg().mutex);
    Cfg().outcomes[adId] = std::move(outcome);
}

FakeMediationWrapper::Outcome FakeMediationWrapper::GetOutcome(const std::string& adId) {
    std::lock_guard<std::mutex> guard(Cfg().mutex);
    auto it = Cfg().outcomes.find(adId);
    // An id without an entry gets the defaults: the load succeeds and a rewarded show ends with a
    // reward.
    return it == Cfg().outcomes.end() ? Outcome{} : it->second;
}

void FakeMediationWrapper::SetLatency(double seconds) {
    std::lock_guard<std::mutex> guard(Cfg().mutex);
    Cfg().latency = seconds;
}

// Resets outcomes and latency only; the current wrapper stays registered.
void FakeMediationWrapper::ResetConfiguration() {
    std::lock_guard<std::mutex> guard(Cfg().mutex);
    Cfg().outcomes.clear();
    Cfg().latency = 0;
}

std::shared_ptr<FakeMediationWrapper> FakeMediationWrapper::Current() {
    std::lock_guard<std::mutex> guard(Cfg().mutex);
    return Cfg().current.lock();
}

void FakeMediationWrapper::WaitIdleCurrent() {
    if (auto w = Current()) w->WaitIdle();
}

void FakeMediationWrapper::Enqueue(Task task) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        queue_.push_back(std::move(task));
    }
    // Notified after the lock is released, so the woken worker does not block on it at once.
    wake_.notify_all();
}

void FakeMediationWrapper::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Both parts are needed: while the last task is being sent the queue is already empty, and
    // only busy_ shows the work. Do not wait from inside a receiver callback, because the worker
    // would then wait for itself.
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

void FakeMediationWrapper::Run(std::stop_token stop) {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Wakes for a task or a stop request. With tasks left the loop goes on even after a
            // stop.
            wake_.wait(lock, stop, [&] { return !queue_.empty(); });
            if (queue_.empty()) return;  // stop requested with nothing left to send
            task = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the pop, so WaitIdle cannot see an empty queue between
            // the two.
            busy_ = true;
        }
        double latency;
        {
            // The latency is copied out so that the sleep below does not hold the shared mutex and
            // block configuration calls.
            std::lock_guard<std::mutex> guard(Cfg().mutex);
            latency = Cfg().latency;
        }
        if (latency > 0) std::this_thread::sleep_for(std::chrono::duration<double>(latency));
        std::shared_ptr<qf::JavaProxy> receiver;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            // The copy keeps the receiver alive during the task even if another "Init" replaces
            // it. Before the first "Init" it is null and the task is dropped.
            receiver = receiver_;
        }
        if (receiver) {
            try {
                task(*receiver);
            } catch (...) {
                // A Java thread swallows what the receiver throws back; the fake does the same.
            }
        }
        {
            std::lock_guard<std::mutex> guard(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

bool FakeMediationWrapper::Call(const std::string& method, const qf::JavaArgs& args) {
    // Decided on the caller's thread: the reachability and the outcome at the time of the call.
    const bool offline = qf::App::internetReachability() == qf::Reachability::Offline;
    // The task runs after Call has returned, so it captures copies; the two callback names are
    // string literals and stay valid. Being offline overrides the configured outcome and its error
    // text.
    auto load = [&](const char* loaded, const char* failed) {
        const std::string id = Arg(args, 0);
        const Outcome o = GetOutcome(id);
        const bool ok = o.loadSucceeds && !offline;
        const std::string error = offline ? "network unreachable" : o.loadError;
        Enqueue([=](qf::JavaProxy& r) {
            if (ok)
                r.HandleCall(loaded, Strings{id});
            else
                r.HandleCall(failed, Strings{id, error});
        });
    };

    if (method == "Init") {
        // The receiver is the last of exactly four arguments and the other three are ignored. A
        // later "Init" replaces it, also for answers still in the queue.
        if (args.size() != 4) return false;
        std::lock_guard<std::mutex> guard(mutex_);
        receiver_ = args[3].AsProxy();
        return true;
    }
    if (method == "LoadRewardedVideoAd") {
        load("OnPluginRewardedVideoLoaded", "OnPluginRewardedVideoFailedToLoad");
        return true;
    }
    if (method == "LoadInterstitialAd") {
        // The show call below takes its id from here, so the id is kept when the load is
        // requested, whether or not it succeeds. This field and lastFullscreen_ have no lock, so
        // calls must not overlap.
        lastInterstitial_ = Arg(args, 0);
        load("OnPluginInterstitialLoaded", "OnPluginInterstitialFailed");
        return true;
    }
    if (method == "LoadFullscreenVideoAd") {
        lastFullscreen_ = Arg(args, 0);
        load("OnPluginFullscreenVideoLoaded", "OnPluginFullscreenVideoFailedToLoad");
        return true;
    }
    if (method == "ShowRewardedVideoAd") {
        const std::string id = Arg(args, 0);
        // Unlike Arg, this keeps a missing or null extra as null, and it is passed on that way in
        // each callback.
        const std::optional<std::string> extra = args.size() > 1 ? args[1].AsString() : std::nullopt;
        const Outcome o = GetOutcome(id);
        Enqueue([=](qf::JavaProxy& r) {
            // Shown comes first in each case. Reward then sends the reward before the close, while
            // FailToPlay sends its error and no close.
            r.HandleCall("OnPluginRewardedVideoShown", Strings{id, extra});
            switch (o.rewardedShow) {
                case RewardedShow::Reward:
                    r.HandleCall("OnPluginRewardedVideoDidGetReward", Strings{id, extra});
                    r.HandleCall("OnPluginRewardedVideoClosed", Strings{id, extra});
                    break;
                case RewardedShow::CloseOnly:
                    r.HandleCall("OnPluginRewardedVideoClosed", Strings{id, extra});
                    break;
                case RewardedShow::FailToPlay:
                    r.HandleCall("OnPluginRewardedVideoFailedToPlay", Strings{id, o.playError, extra});
                    break;
            }
        });
        return true;
    }
    if (method == "ShowInterstitialAd") {
        const std::string id = lastInterstitial_;
        // With sendShown off, the receiver gets a close without a shown callback before it.
        const bool shown = GetOutcome(id).sendShown;
        Enqueue([=](qf::JavaProxy& r) {
            if (shown) r.HandleCall("OnPluginInterstitialShown", Strings{id});
            r.HandleCall("OnPluginInterstitialClosed", Strings{id});
        });
        return true;
    }
    if (method == "ShowFullscreenVideoAd") {
        const std::string id = lastFullscreen_;
        Enqueue([=](qf::JavaProxy& r) {
            r.HandleCall("OnPluginFullscreenVideoShown", Strings{id});
            r.HandleCall("OnPluginFullscreenVideoClosed", Strings{id});
        });
        return true;
    }
    if (method == "DisplayBannerAd") {
        const std::string id = Arg(args, 0);
        Enqueue([=](qf::JavaProxy& r) {
            r.HandleCall("OnPluginBannerStartLoad", Strings{id});
            r.HandleCall("OnPluginBannerLoaded", Strings{id});
            r.HandleCall("OnPluginBannerShown", Strings{id});
        });
        return true;
    }
    // Accepted without any callback.
    if (method == "RemoveBannerAd") return true;
    if (method == "ShowSplashAd") {
        const std::string id = Arg(args, 0);
        Enqueue([=](qf::JavaProxy& r) {
            r.HandleCall("OnPluginSplashStartLoad", Strings{id});
            r.HandleCall("OnPluginSplashLoaded", Strings{id});
            r.HandleCall("OnPluginSplashShow", Strings{id});
            r.HandleCall("OnPluginSplashCompleted", Strings{id});
        });
        return true;
    }
    return false;
}

void RegisterDesktopJavaFakes() {
    qf::JavaDesktop::RegisterClass(std::string(TTAbuAndroidNativeAds::kJavaClass), [] {
        auto w = std::make_shared<FakeMediationWrapper>();
        std::lock_guard<std::mutex> guard(Cfg().mutex);
        // Each new wrapper takes this place, so Current returns the latest one for as long as
        // something else owns it.
        Cfg().current = w;
        return std::shared_ptr<qf::JavaFakeInstance>(w);
    });
    RegisterFakeAnalyticsWrapper();
}
