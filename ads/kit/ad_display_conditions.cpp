/*
 * Implements the conditions that keep state: one remembers in the store whether the game has run
 * before, the other counts rewards through an ad event between OnEnabled and OnDisabled.
 * AreConditionsMet only reads that state; the caller reports a shown ad through AdDisplayed.
 */
#include "ads/kit/ad_display_conditions.h"

#include <string>

#include "ads/kit/ads_events.h"
#include "ads/kit/kit_reset.h"
#include "engine/content/kv_store.h"
#include "engine/content/template.h"
#include "engine/frame/time.h"

void FirstLaunchNotDisplayConditions::OnEnabled() {
    EnsureKitReset();
    auto& store = qf::Store::current();
    const std::string key(kFirstLaunchKey);
    // A missing key reads as 1, so the first run enters here and writes 0 for later runs.
    if (store.GetInt(key, 1) == 1) {
        store.SetInt(key, 0);
        s_isFirstLaunch = true;
    } else {
        s_isFirstLaunch = false;
    }
}

void ExampleAdDisplayConditions::OnEnabled() {
    AdsEvents::OnRewardedVideoGotRewardEvent.Subscribe(
        {this, "OnRewardedVideoWatched"}, [this](const AdText&, const AdText&) { OnRewardedVideoWatched(); });
}

void ExampleAdDisplayConditions::OnDisabled() {
    // The key must equal the one used to subscribe; otherwise the handler stays and its captured
    // this could outlive the asset.
    AdsEvents::OnRewardedVideoGotRewardEvent.Unsubscribe({this, "OnRewardedVideoWatched"});
}

bool ExampleAdDisplayConditions::AreConditionsMet() const {
    // With the defaults, the first ad is allowed from 30 s on and each later one after 5 rewards.
    if (_firstInterstitialDisplayed) return _rewardedVideoWatched >= WatchCountToAllowDisplay;
    return qf::Time::unscaledTime() >= static_cast<float>(DelayInSecondsBeforeFirstInterstitialAd);
}

void ExampleAdDisplayConditions::AdDisplayed() const {
    // Rewards counted before this ad do not help the next one.
    _rewardedVideoWatched = 0;
    _firstInterstitialDisplayed = true;
}

void RegisterAdDisplayConditions() {
    // The initialiser of a local static runs once, even with concurrent callers, so repeated calls
    // register nothing twice.
    static const bool registered = [] {
        qf::Resources::RegisterSettings<AdNeverDisplayConditions>("AdNeverDisplayConditions");
        qf::Resources::RegisterSettings<FirstLaunchNotDisplayConditions>("FirstLaunchNotDisplayConditions");
        qf::Resources::RegisterSettings<ExampleAdDisplayConditions>("ExampleAdDisplayConditions");
        return true;
    }();
    (void)registered;
}
