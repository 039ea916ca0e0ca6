#pragma once
// A stand-in for the mediation SDK's Java wrapper on the desktop: it keeps the callback receiver passed to "Init" and
// answers every call from its own worker thread, as the SDK would from its threads. Outcomes are configured per ad
// id; while the engine reports the network as offline, loads fail with "network unreachable".
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/java_bridge.h"

class FakeMediationWrapper : public qf::JavaFakeInstance {
public:
    enum class RewardedShow { Reward, CloseOnly, FailToPlay };
    struct Outcome {
        bool loadSucceeds = true;
        std::string loadError = "no fill";
        RewardedShow rewardedShow = RewardedShow::Reward;
        std::string playError = "play failed";
        bool sendShown = true;  // interstitial: whether a shown callback comes before the close
    };

    FakeMediationWrapper();
    ~FakeMediationWrapper() override;  // stops and joins the worker

    bool Call(const std::string& method, const qf::JavaArgs& args) override;
    // Blocks until every queued answer has been sent.
    void WaitIdle();

    // Configuration shared by every instance (set it before the kit starts).
    static void SetOutcome(const std::string& adId, Outcome outcome);
    static Outcome GetOutcome(const std::string& adId);
    static void SetLatency(double seconds);
    static void ResetConfiguration();
    // The live wrapper (the last one created), or null.
    static std::shared_ptr<FakeMediationWrapper> Current();
    // WaitIdle on the live wrapper, when there is one.
    static void WaitIdleCurrent();

private:
    using Task = std::function<void(qf::JavaProxy&)>;
    void Enqueue(Task task);
    void Run(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<Task> queue_;
    bool busy_ = false;
    std::shared_ptr<qf::JavaProxy> receiver_;  // held as a Java global reference would be
    std::string lastInterstitial_, lastFullscreen_;
    std::jthread worker_;
};

// Registers the desktop stand-ins of the kit's Java classes with the bridge. The executable and every test that
// runs the start-up call it.
void RegisterDesktopJavaFakes();
