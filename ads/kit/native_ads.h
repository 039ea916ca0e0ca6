/*
 * Lets the kit drive different ad providers through one interface. Init comes first with the
 * slots, then loads and shows; since these return nothing, a caller learns success or failure by
 * subscribing to events.
 */
#pragma once
// The kit's ad-provider contract. Requests are one-way: outcomes come back later as AdsEvents.
#include <cstdint>
#include <optional>
#include <string>

#include "ads/kit/ad_slots.h"

// The numbers are passed to Java as integers, so they must stay in step with the wrapper.
enum class BannerAdPosition : int32_t { Bottom = 0, Top = 1 };

class INativeAds {
public:
    virtual ~INativeAds() = default;
    virtual void Init(const AdSlots& adSlots) = 0;
    virtual std::optional<std::string> GetProviderName() = 0;
    virtual bool ShouldEnableAutoLoad() = 0;
    virtual void LoadRewardedVideoAd(const std::string& adId, bool express) = 0;
    virtual void ShowRewardedVideoAd(const std::string& adId, const std::string& extra) = 0;
    virtual void LoadInterstitialAd(const std::string& adId) = 0;
    // Takes no adId, unlike the rewarded show: the ad was named in the load call.
    virtual void ShowInterstitialAd() = 0;
    virtual void LoadFullscreenVideoAd(const std::string& adId) = 0;
    virtual void ShowFullscreenVideoAd() = 0;
    virtual void DisplayBannerAd(const std::string& adId, BannerAdPosition adPosition) = 0;
    virtual void RemoveBannerAd() = 0;
    virtual void ShowSplashAd(const std::string& adId) = 0;
};
