#pragma once
// A provider that answers every rewarded request at once: a load at the end of the frame, and for each show a shown
// event at the end of the frame, another after 0.01 s and the reward after 0.02 s. It never closes. For tests; the
// game never selects it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/kit/native_ads.h"
#include "engine/object/component.h"

class BypassAd : public qf::Component, public INativeAds {
public:
    static constexpr std::string_view kTypeName = "BypassAd";
    static constexpr bool kCopyable = false;
    static BypassAd& GetInstance();
    // The live instance as the kit holds a provider (sharing the component's memory).
    static std::shared_ptr<INativeAds> Provider();

    void Init(const AdSlots& adSlots) override;
    std::optional<std::string> GetProviderName() override { return _providerName; }
    bool ShouldEnableAutoLoad() override { return true; }
    void LoadRewardedVideoAd(const std::string& adId, bool express) override;
    void ShowRewardedVideoAd(const std::string& adId, const std::string& extra) override;
    void LoadInterstitialAd(const std::string&) override {}
    void ShowInterstitialAd() override {}
    void LoadFullscreenVideoAd(const std::string&) override {}
    void ShowFullscreenVideoAd() override {}
    void DisplayBannerAd(const std::string&, BannerAdPosition) override {}
    void RemoveBannerAd() override {}
    void ShowSplashAd(const std::string&) override {}

    void Delay(std::function<void()> action, float time) { CallAction(std::move(action), time); }
    static void ResetForTests() { s_instance.reset(); }

private:
    // At most 0.001 s waits for the end of the frame, otherwise `time` seconds.
    void CallAction(std::function<void()> action, float time);
    static inline qf::Ref<BypassAd> s_instance;
    std::optional<std::string> _providerName;
};
