#pragma once
// Settings assets that decide whether an ad may be shown now. Nothing in the kit reads them; they are part of its
// surface.
#include <cstdint>
#include <string_view>

#include "engine/content/resources.h"

class AdDisplayConditions : public qf::Settings {
public:
    // Loaded assets are shared and const; the conditions' counters are their only state.
    virtual bool AreConditionsMet() const = 0;
    virtual void AdDisplayed() const = 0;
};

class AdNeverDisplayConditions : public AdDisplayConditions {
public:
    bool AreConditionsMet() const override { return false; }
    void AdDisplayed() const override {}
    template <class V>
    void Describe(V&) {}
};

// False during the first launch (decided once per run, when the asset is enabled), true afterwards.
class FirstLaunchNotDisplayConditions : public AdDisplayConditions {
public:
    static constexpr std::string_view kFirstLaunchKey = "AdDisplayCheckFirstLaunch";
    void OnEnabled() override;
    bool AreConditionsMet() const override { return !s_isFirstLaunch; }
    void AdDisplayed() const override {}
    template <class V>
    void Describe(V&) {}
    static bool isFirstLaunch() { return s_isFirstLaunch; }
    static void ResetForTests() { s_isFirstLaunch = false; }

private:
    static inline bool s_isFirstLaunch = false;
};

// Before the first ad: true once the unscaled time reaches the delay. After it: true once enough rewards were
// counted since the last shown ad. Listens to rewards while enabled.
class ExampleAdDisplayConditions : public AdDisplayConditions {
public:
    int32_t DelayInSecondsBeforeFirstInterstitialAd = 30;
    int32_t WatchCountToAllowDisplay = 5;

    void OnEnabled() override;
    void OnDisabled() override;
    bool AreConditionsMet() const override;
    void AdDisplayed() const override;
    void OnRewardedVideoWatched() const { ++_rewardedVideoWatched; }
    int32_t rewardedVideoWatched() const { return _rewardedVideoWatched; }

    template <class V>
    void Describe(V& v) {
        v("DelayInSecondsBeforeFirstInterstitialAd", DelayInSecondsBeforeFirstInterstitialAd);
        v("WatchCountToAllowDisplay", WatchCountToAllowDisplay);
    }

private:
    mutable bool _firstInterstitialDisplayed = false;
    mutable int32_t _rewardedVideoWatched = 0;
};

// Registers the three kinds under their class names (idempotent).
void RegisterAdDisplayConditions();
