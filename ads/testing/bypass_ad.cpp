/*
 * Answers rewarded requests without showing an ad: each load or show queues routines on the
 * component, and these raise AdsEvents with the ad id of the request.
 */
#include "ads/testing/bypass_ad.h"

#include "ads/kit/ads_events.h"
#include "ads/kit/kit_reset.h"
#include "engine/content/scene.h"
#include "engine/object/object.h"

BypassAd& BypassAd::GetInstance() {
    EnsureKitReset();
    if (BypassAd* live = s_instance.tryGet(); live && !live->pendingDestroy()) return *live;
    qf::Object& o = qf::Object::Create("BypassAd");
    BypassAd& b = o.AddComponent<BypassAd>();
    s_instance = qf::Ref<BypassAd>(b);
    qf::MarkSurviveLoads(o);
    return b;
}

std::shared_ptr<INativeAds> BypassAd::Provider() {
    BypassAd& b = GetInstance();
    // Shares the component's reference count but points at its INativeAds base, so holding the
    // provider keeps the component's memory alive.
    return std::shared_ptr<INativeAds>(b.shared_from_this(), &b);
}

void BypassAd::Init(const AdSlots& adSlots) {
    _providerName = qf::EnumInfo<ProviderType>::Name(adSlots.Provider);
}

namespace {
qf::Routine Call(std::function<void()> action, float time) {
    // A time of 0 waits for the end of the frame and 0.01 waits in seconds. Even 0 is therefore
    // not answered inside the request, which lets the caller finish first.
    if (time <= 0.001f)
        co_await qf::EndOfFrame();
    else
        co_await qf::WaitSeconds(time);
    if (action) action();
}
}  // namespace

void BypassAd::CallAction(std::function<void()> action, float time) {
    StartRoutine(Call(std::move(action), time));
}

void BypassAd::LoadRewardedVideoAd(const std::string& adId, bool) {
    CallAction([adId] { AdsEvents::RaiseRewardedVideoLoadedEvent(adId); }, 0);
}

void BypassAd::ShowRewardedVideoAd(const std::string& adId, const std::string& extra) {
    CallAction([adId, extra] { AdsEvents::RaiseRewardedVideoShownEvent(adId, extra); }, 0);
    CallAction([adId, extra] { AdsEvents::RaiseRewardedVideoShownEvent(adId, extra); }, 0.01f);
    CallAction([adId, extra] { AdsEvents::RaiseRewardedVideoGotRewardEvent(adId, extra); }, 0.02f);
}
