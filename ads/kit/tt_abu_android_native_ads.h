#pragma once
// The game's Android ad provider: forwards every request through the Java bridge to the mediation wrapper
// "com.velto.mob.panglemediator.SdkWrapperPangleMediator". Nothing is cached, validated or logged on the way, and
// bridge exceptions reach the caller.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/kit/ads_android_callbacks.h"
#include "ads/kit/native_ads.h"
#include "engine/platform/java_bridge.h"

class TTAbuAndroidNativeAds : public INativeAds {
public:
    static constexpr std::string_view kJavaClass = "com.velto.mob.panglemediator.SdkWrapperPangleMediator";

    // Throws "The provider type of AdSlots is not matched! Expecting TouTiao." for another provider, before any
    // receiver or Java object exists.
    void Init(const AdSlots& adSlots) override;
    std::optional<std::string> GetProviderName() override { return _providerName; }
    bool ShouldEnableAutoLoad() override { return true; }
    void LoadRewardedVideoAd(const std::string& adId, bool express) override;
    void ShowRewardedVideoAd(const std::string& adId, const std::string& extra) override;
    void LoadInterstitialAd(const std::string& adId) override;
    void ShowInterstitialAd() override;
    void LoadFullscreenVideoAd(const std::string& adId) override;
    void ShowFullscreenVideoAd() override;
    void DisplayBannerAd(const std::string& adId, BannerAdPosition adPosition) override;
    void RemoveBannerAd() override;
    void ShowSplashAd(const std::string& adId) override;

private:
    qf::JavaObject& Wrapper();

    std::optional<std::string> _providerName;
    std::unique_ptr<qf::JavaObject> _ttAds;
    std::shared_ptr<AdsAndroidCallbacks> _callbacks;
};
