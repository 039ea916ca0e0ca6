/*
 * Takes a rewarded request through fixed steps: placement check, interceptors, click record,
 * readiness, then the show call. Only a request whose show call returns normally reaches the
 * counters. These live in the key-value store, not in the component, and UpdateUserProperty copies
 * them to the kit at creation and after each counted show. What happens to the ad afterwards comes
 * back by two other paths: the callback given to the show call restores the sound, and the
 * subscribed events close the loading popup.
 */
#include "ads/ad_manager.h"

#include <algorithm>

#include "ads/analytics/ad_report_events.h"
#include "ads/analytics/ad_report_manager.h"
#include "ads/kit/ads_events.h"
#include "ads/kit/velto_mob.h"
#include "core/framework/singleton_registry.h"
#include "core/framework/time_utils.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/object/object.h"
#include "engine/platform/audio.h"

AdManager* AdManager::GetInstance() {
    return _instance.alive() ? _instance.get() : nullptr;
}

void AdManager::OnCreate() {
    // The test comes before anything else is set up, so a duplicate never starts the kit a second
    // time or subscribes its own handlers.
    if (_instance.alive() && _instance.get() != this) {
        qf::Destroy(*this);  // the facade already in charge stays; this component goes, its object remains
        return;
    }
    RegisterSingleton([] { _instance = {}; });
    qf::Strong<AdManager> self(this);
    // An optional service: a kit that cannot start leaves ads unavailable, never the game's start-up down.
    try {
        AdFactory* factory = adFactory.tryGet();
        // Thrown inside the try on purpose: a missing factory ends in the same log line as a kit
        // failure, and creation goes on below.
        if (!factory) throw qf::ConfigError("no ad factory is set");
        auto analyticses = factory->GetAnalyticses();
        auto ad = factory->GetAd();
        auto reports = factory->GetAdReport();
        VeltoMob::Init(analyticses, std::move(ad), reports, [self] { self->OnVeltoMobInitialized(); });
    } catch (const std::exception& e) {
        qf::Log::Error("AdManager: the ad kit did not start: " + qf::ExceptionText(e));
    }
    // These three outcomes close the loading popup. The subscriptions stand outside the try, so
    // they are made even when the kit did not start.
    AdsEvents::OnRewardedVideoFailedToPlayEvent.Subscribe(
        {this, "OnRewardedVideoFailedToPlay"},
        [self](const AdText&, const AdText&, const AdText&) { self->HideLoading(); });
    AdsEvents::OnRewardedVideoClosedEvent.Subscribe({this, "OnRewardedVideoClosed"},
                                                    [self](const AdText&, const AdText&) { self->HideLoading(); });
    AdsEvents::OnRewardedVideoGotRewardEvent.Subscribe({this, "OnRewardedVideoGotReward"},
                                                       [self](const AdText&, const AdText&) { self->HideLoading(); });
    // Published only now, so GetInstance does not return this facade while the kit is being
    // started. OnVeltoMobInitialized works on the captured handle and does not need _instance.
    _instance = qf::Ref<AdManager>(this);
    UpdateUserProperty();
    qf::MarkSurviveLoads(object());
}

void AdManager::OnStart() {
    AdReportManager::Instance().Init();
}

void AdManager::OnVeltoMobInitialized() {
    // The factory is looked up again instead of being kept from OnCreate, because the scene
    // reference may no longer resolve when the kit answers.
    if (AdFactory* factory = adFactory.tryGet()) factory->OnInitiated();
    CheckServerConfig();
    if (!VeltoMob::IsAdsServiceEnabled()) qf::Log::Warning("广告服务未开启");
}

void AdManager::CheckServerConfig() {
    qf::Strong<AdManager> self(this);
    StartRoutine(AdsServerConfig::CheckServerConfig(
        [self](std::optional<ConfigResponse> response) { self->OnServerConfigResponse(std::move(response)); }));
}

void AdManager::OnServerConfigResponse(std::optional<ConfigResponse>) {}

void AdManager::HideLoading() {
    if (uiInterface) uiInterface->HideAdLoading();
}

void AdManager::RegisterInterceptor(std::shared_ptr<ShowAdInterceptor> interceptor) {
    if (!interceptor) return;
    if (std::find(_interceptors.begin(), _interceptors.end(), interceptor) != _interceptors.end()) return;
    _interceptors.push_back(std::move(interceptor));
}

void AdManager::UnregisterInterceptor(const std::shared_ptr<ShowAdInterceptor>& interceptor) {
    auto it = std::find(_interceptors.begin(), _interceptors.end(), interceptor);
    // An interceptor that was never registered, or a null one, is simply not found, and the list
    // stays as it is.
    if (it != _interceptors.end()) _interceptors.erase(it);
}

AdManager::ShowAdResult AdManager::ShowReward(const std::string& _ads_message) {
    if (_ads_message.empty()) return ShowAdResult::Failed;
    // A copy: an interceptor may unregister itself while it is asked.
    auto interceptors = _interceptors;
    // Asked in registration order; the first one to waive the ad ends the search. A skipped
    // request leaves no click record and no count.
    for (const auto& interceptor : interceptors)
        if (interceptor->SkipAd(_ads_message)) return ShowAdResult::Skipped;

    // Recorded before readiness is known, so clicks that find no ad are included. ad_type keeps
    // its default "Reward".
    AdReportEvents::AdButtonClick click;
    click.rewardAdId = _ads_message;
    click.ReportGuarded();

    if (!VeltoMob::PrepareToShowRewardAd(0)) {
        qf::Log::Info("广告不可用");
        if (uiInterface) uiInterface->AdNotLoaded();
        AdReportManager::Instance().OnAdNotLoadedWhenClick(_ads_message);
        return ShowAdResult::Failed;
    }

    // Read before muting and captured by value, so the callback can put back the level in force
    // before the ad: 0.6 goes to 0 and returns to 0.6.
    const float volume = qf::AudioListener::volume();
    qf::AudioListener::SetVolume(0);
    // A failing popup or show call must not leave the game muted behind a popup nobody can close.
    try {
        if (uiInterface) uiInterface->ShowAdLoading();
        VeltoMob::ShowRewardedVideoAd(0, _ads_message, [volume](bool, const std::string&, const AdText&) {
            qf::AudioListener::SetVolume(volume);
        });
    } catch (const std::exception& e) {
        // Undoes both the mute and the popup, since no callback can be relied on after a throw.
        // Returning here also keeps the failed attempt out of the counters.
        qf::AudioListener::SetVolume(volume);
        if (uiInterface) uiInterface->HideAdLoading();
        qf::Log::Error("AdManager: the rewarded ad could not be shown: " + qf::ExceptionText(e));
        return ShowAdResult::Failed;
    }

    auto& store = qf::Store::current();
    const int32_t total = showAdCount();
    // Stops at INT32_MAX, because adding one there would overflow a signed integer. Below it the
    // count moves normally, for example from 41 to 42.
    store.SetInt(std::string(kTotalKey), total == INT32_MAX ? total : total + 1);
    const std::string t = TimeUtils::GetDateTimeString();
    // Written only while empty, so the first time is kept for good. Both keys use the same string,
    // so after the very first ad they are equal.
    if (firstShowAdTime().empty()) store.SetString(std::string(kFirstKey), t);
    store.SetString(std::string(kLastKey), t);
    // Must follow the store writes, because it reads the values back from the store.
    UpdateUserProperty();
    return ShowAdResult::ShowSucceed;
}

void AdManager::ShowIntersitial(const std::string&) {
    // The placement argument is not used. Unlike ShowReward, this path asks no interceptor,
    // records no click, mutes nothing and counts nothing.
    if (VeltoMob::IsInterstitialAdAvailable())
        VeltoMob::ShowInterstitialAd(nullptr);
    else
        qf::Log::Info("广告不可用");
}

void AdManager::ShowFullscreenVideo() {
    if (VeltoMob::IsFullscreenVideoAdAvailable())
        VeltoMob::ShowFullscreenVideoAd(nullptr);
    else
        qf::Log::Info("广告不可用");
}

void AdManager::ShowSplash() {
    if (VeltoMob::IsSplashAdAvailable())
        VeltoMob::ShowSplashAd(nullptr, true);
    else
        qf::Log::Info("广告不可用");
}

void AdManager::UpdateUserProperty() {
    VeltoMob::UpdateUserProperty(std::string(kTotalKey), std::to_string(showAdCount()));
    VeltoMob::UpdateUserProperty(std::string(kFirstKey), firstShowAdTime());
    VeltoMob::UpdateUserProperty(std::string(kLastKey), lastShowAdTime());
}

int32_t AdManager::showAdCount() const {
    return qf::Store::current().GetInt(std::string(kTotalKey), 0);
}

std::string AdManager::firstShowAdTime() const {
    // An absent value becomes an empty string, which ShowReward takes to mean that no ad has been
    // counted yet.
    return qf::Store::current().GetString(std::string(kFirstKey), std::string()).value_or("");
}

std::string AdManager::lastShowAdTime() const {
    return qf::Store::current().GetString(std::string(kLastKey), std::string()).value_or("");
}
