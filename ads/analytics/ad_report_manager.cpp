/*
 * Links kit events to analytics records. Init subscribes one small handler per event through On,
 * and each handler calls Send, which builds the record, fills it and reports it at once. The
 * handlers keep no state of their own; the manager holds just the flag that stops a second Init
 * and the time of the last "ad_fail" record.
 */
#include "ads/analytics/ad_report_manager.h"

#include <memory>

#include "ads/analytics/ad_report_events.h"
#include "ads/kit/ads_events.h"
#include "ads/kit/kit_reset.h"
#include "engine/frame/time.h"

namespace {

// Holds a pointer instead of the manager itself, so ResetForTests can destroy it and the next
// Instance call can build a fresh one. The address of this static also serves as the owner of the
// subscriptions.
std::unique_ptr<AdReportManager>& Slot() {
    static std::unique_ptr<AdReportManager> instance;
    return instance;
}

using E = AdReportEvents;

// Builds, fills and reports one record. Arguments a record has no member for are ignored: a result
// passed for AdShown is dropped, while AdShownComplete with "Fail" and an error stores both.
template <class Record>
void Send(const char* adType, const AdText& adId, const char* result = nullptr, const AdText& error = std::nullopt,
          const AdText& rewardAdId = std::nullopt) {
    Record r;
    r.ad_type = adType;
    r.code_id = adId;
    if constexpr (requires { r.result; }) {
        // A null result must not be assigned, because constructing a std::string from a null
        // pointer is undefined. The member stays unset instead.
        if (result) r.result = result;
        r.error = error;
    }
    r.rewardAdId = rewardAdId;
    r.ReportGuarded();
}

// Subscribes under the slot's address and a label. The address stays the same when the manager is
// rebuilt, and each label is used for one event only, so every handler has its own identity.
template <class... A, class F>
void On(AdEvent<A...>& event, const char* op, F fn) {
    event.Subscribe({&Slot(), op}, [fn](const A&... a) { fn(a...); });
}

}  // namespace

AdReportManager& AdReportManager::Instance() {
    EnsureKitReset();
    auto& slot = Slot();
    // The constructor is private, so std::make_unique could not call it; this member function can.
    if (!slot) slot.reset(new AdReportManager());
    return *slot;
}

void AdReportManager::ResetForTests() {
    Slot().reset();
}

void AdReportManager::Init() {
    if (_initiated) return;
    // Set before the first subscription, so any later call returns without touching the events.
    _initiated = true;
    using A = AdsEvents;
    // Requests.
    On(A::OnRewardedVideoStartLoadEvent, "req.rv", [](const AdText& id) { Send<E::AdRequest>("RewardedVideo", id); });
    On(A::OnInterstitialStartLoadEvent, "req.is", [](const AdText& id) { Send<E::AdRequest>("Interstitial", id); });
    On(A::OnFullscreenVideoStartLoadEvent, "req.fs", [](const AdText& id) { Send<E::AdRequest>("Fullscreen", id); });
    On(A::OnBannerStartLoadEvent, "req.bn", [](const AdText& id) { Send<E::AdRequest>("Banner", id); });
    On(A::OnSplashVideoStartLoadEvent, "req.sp", [](const AdText& id) { Send<E::AdRequest>("Splash", id); });
    // Filled.
    On(A::OnRewardedVideoLoadedEvent, "send.rv", [](const AdText& id) { Send<E::AdSend>("RewardedVideo", id); });
    On(A::OnInterstitialLoadedEvent, "send.is", [](const AdText& id) { Send<E::AdSend>("Interstitial", id); });
    On(A::OnFullscreenVideoLoadedEvent, "send.fs", [](const AdText& id) { Send<E::AdSend>("Fullscreen", id); });
    On(A::OnBannerLoadedEvent, "send.bn", [](const AdText& id) { Send<E::AdSend>("Banner", id); });
    On(A::OnSplashVideoLoadedEvent, "send.sp", [](const AdText& id) { Send<E::AdSend>("Splash", id); });
    // Load failures.
    On(A::OnRewardedVideoFailedToLoadEvent, "fail.rv",
       [](const AdText& id, const AdText& err) { Send<E::AdShownComplete>("RewardedVideo", id, "Fail", err); });
    On(A::OnInterstitialFailedEvent, "fail.is",
       [](const AdText& id, const AdText& err) { Send<E::AdShownComplete>("Interstitial", id, "Fail", err); });
    On(A::OnFullscreenVideoFailedToLoadEvent, "fail.fs",
       [](const AdText& id, const AdText& err) { Send<E::AdShownComplete>("Fullscreen", id, "Fail", err); });
    On(A::OnBannerFailedEvent, "fail.bn",
       [](const AdText& id, const AdText& err) { Send<E::AdShownComplete>("Banner", id, "Fail", err); });
    On(A::OnSplashFailedEvent, "fail.sp",
       [](const AdText& id, const AdText& err) { Send<E::AdShownComplete>("Splash", id, "Fail", err); });
    // Completions.
    On(A::OnRewardedVideoGotRewardEvent, "done.rv", [](const AdText& id, const AdText& extra) {
        // The second event argument travels as rewardAdId. The nullopt before it fills the error
        // position, which a success leaves empty.
        Send<E::AdShownComplete>("RewardedVideo", id, "Success", std::nullopt, extra);
    });
    // Banners have no handler in this group; they produce request, filled, failure and shown
    // records only.
    On(A::OnInterstitialClosedEvent, "done.is",
       [](const AdText& id) { Send<E::AdShownComplete>("Interstitial", id, "Success"); });
    On(A::OnFullscreenVideoClosedEvent, "done.fs",
       [](const AdText& id) { Send<E::AdShownComplete>("FullScreen", id, "Success"); });
    On(A::OnSplashCompletedEvent, "done.sp",
       [](const AdText& id) { Send<E::AdShownComplete>("Splash", id, "Success"); });
    // Shown.
    On(A::OnRewardedVideoShownEvent, "shown.rv",
       [](const AdText& id, const AdText& extra) { Send<E::AdShown>("Reward", id, nullptr, std::nullopt, extra); });
    On(A::OnInterstitialShownEvent, "shown.is", [](const AdText& id) { Send<E::AdShown>("Interstitial", id); });
    On(A::OnBannerShownEvent, "shown.bn", [](const AdText& id) { Send<E::AdShown>("Banner", id); });
    On(A::OnSplashShowEvent, "shown.sp", [](const AdText& id) { Send<E::AdShown>("Splash", id); });
    On(A::OnFullscreenVideoShownEvent, "shown.fs", [](const AdText& id) { Send<E::AdShown>("Fullscreen", id); });
}

void AdReportManager::OnAdNotLoadedWhenClick(const std::string& rewardAdId) {
    const float now = qf::Time::time();
    // With the last record at 10 s, a click at 12 s is dropped and one at 13 s is sent. A dropped
    // click does not move the stored time, so steady clicking cannot postpone the next record. The
    // time starts at 0, so the first 3 s of game time send nothing.
    if (now - _lastReportNotReadyTime < kNotReadyInterval) return;
    _lastReportNotReadyTime = now;
    E::AdNotReady r;
    r.ad_type = "Reward";
    r.rewardAdId = rewardAdId;
    r.ReportGuarded();
}
