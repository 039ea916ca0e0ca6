#pragma once
// The kit's ads service: reads the ad slots, takes the game's provider, gathers the ad reporters, makes one unit
// per configured ad id, optionally asks the configuration server, and then answers availability and shows ads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/analytics/reporting.h"
#include "ads/kit/ad_slots.h"
#include "ads/kit/ad_units.h"
#include "ads/kit/ads_server_config.h"
#include "ads/kit/native_ads.h"

class VeltoSettings;

class VeltoAds {
public:
    static inline bool autoLoad = true;
    static inline bool activeOnServer = true;
    static inline bool s_inited = false;
    static inline std::function<void()> s_onInited;
    static inline std::shared_ptr<INativeAds> s_nativeAds;
    static inline std::optional<AdSlots> _adSlots;
    static inline std::shared_ptr<CompositeAdReport> _adReport;
    static inline std::optional<std::vector<std::shared_ptr<RewardedVideoAd>>> s_rewardedVideoAds;
    static inline std::shared_ptr<InterstitialAd> s_interstitialAd;
    static inline std::shared_ptr<FullscreenVideoAd> s_fullscreenVideoAd;
    static inline std::shared_ptr<BannerAd> s_bannerAd;
    static inline std::shared_ptr<SplashAd> s_splashAd;

    static void Init(std::shared_ptr<INativeAds> ad, const std::vector<std::shared_ptr<IAdReport>>& adReport,
                     const VeltoSettings& settings, std::function<void()> onInited);
    static bool IsInited() { return s_inited; }
    static bool IsEnabled() { return activeOnServer && s_nativeAds != nullptr; }
    // InvalidOperationError "还没有初始化" before Init.
    static int GetRewardAdIndex(bool express);
    // ArgumentError for an index outside the table.
    static bool IsRewardedVideoAvailable(int index);
    static void ShowRewardedVideo(int index, const std::string& extra,
                                  std::function<void(bool, const std::string&, const AdText&)> onComplete);
    static bool IsInterstitialAvailable();
    static bool IsFullscreenVideoAvailable();
    static void ShowInterstitial(std::function<void()> onComplete);
    static void ShowFullscreenVideo(std::function<void()> onComplete);
    static bool IsBannerAvailable() { return s_bannerAd != nullptr; }
    static bool IsSplashAvailable() { return s_splashAd != nullptr; }
    // InvalidOperationError without a banner unit.
    static void ShowBanner(bool isAtBottom, std::function<void()> onAdDisplayed, std::function<void()> onAdFailed);
    static void HideBanner();
    static void ShowSplash(std::function<void()> onComplete, bool autoCleanup);
    static void CleanupSplash();
    static void OnServerConfigResponse(std::optional<ConfigResponse> response);
    static void CreateNativeAds(std::shared_ptr<INativeAds> ad, const AdSlots& adSlots);
    static void OnUserGuideComplete();
    static void ReportAd(ReportAction action, const std::string& provider, const std::string& adId, bool success);
    static void OnAdButtonClick(int index);

    // Forgets the units and the provider and clears every static; the provider goes (and a fake's worker is
    // joined) once the event lists that hold the units are cleared too.
    static void ResetForTests();

private:
    static RewardedVideoAd* RewardedAt(int index);
};
