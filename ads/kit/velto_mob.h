#pragma once
// The kit's entry: start-up in a fixed order (settings, analytics once, ads once) and the pass-throughs to the ads
// service and the analytics front. VeltoMobBehaviour is the kit's scene object "VeltoMob", which survives scene
// loads and hosts the kit's routines and delayed calls.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/analytics/reporting.h"
#include "ads/kit/ads_events.h"
#include "ads/kit/native_ads.h"
#include "engine/object/component.h"

class VeltoSettings;

class VeltoMobBehaviour : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "VeltoMobBehaviour";
    static constexpr bool kCopyable = false;
    static constexpr std::string_view kObjectName = "VeltoMob";

    // The live instance; makes the object "VeltoMob" when none is alive.
    static VeltoMobBehaviour& Instance();
    // The live instance or null, without making one.
    static VeltoMobBehaviour* Existing();
    // Waits `seconds` of game time once on the live instance, then calls the action.
    static qf::RoutineHandle InvokeAfter(std::function<void()> action, float seconds);

    void InitAll(const std::vector<std::shared_ptr<IAnalytics>>& analyticses, std::shared_ptr<INativeAds> ad,
                 const std::vector<std::shared_ptr<IAdReport>>& report, std::function<void()> onInitComplete);
    std::shared_ptr<const VeltoSettings> LoadSettings();
    void InitVeltoAnalytics(const std::vector<std::shared_ptr<IAnalytics>>& analyticses, const VeltoSettings& settings);
    void InitVeltoAds(std::shared_ptr<INativeAds> ad, const std::vector<std::shared_ptr<IAdReport>>& report,
                      const VeltoSettings& settings, std::function<void()> onComplete);

    static void ResetForTests() { s_instance.reset(); }

protected:
    void OnCreate() override;

private:
    static inline qf::Ref<VeltoMobBehaviour> s_instance;
};

class VeltoMob {
public:
    static constexpr std::string_view VERSION = "2.6";

    static void Init(const std::vector<std::shared_ptr<IAnalytics>>& analyticses, std::shared_ptr<INativeAds> ad,
                     const std::vector<std::shared_ptr<IAdReport>>& report, std::function<void()> onInitComplete);
    static bool IsAdsServiceEnabled();
    static bool IsRewardedVdieoAdAvailable(int index);
    static int GetRewardIndex(bool express);
    // Reports the click on the rewarded slot, then answers whether it holds a loaded ad.
    static bool PrepareToShowRewardAd(int index);
    static void ShowRewardedVideoAd(int index, const std::string& extra,
                                    std::function<void(bool, const std::string&, const AdText&)> onComplete);
    static bool IsInterstitialAdAvailable();
    static void ShowInterstitialAd(std::function<void()> onComplete);
    static bool IsFullscreenVideoAdAvailable();
    static void ShowFullscreenVideoAd(std::function<void()> onComplete);
    static bool IsBannerAdAvailable();
    static void ShowBannerAd(bool isAtBottom, std::function<void()> onAdDisplay, std::function<void()> onAdFail);
    static void HideBannerAd();
    static bool IsSplashAdAvailable();
    static void ShowSplashAd(std::function<void()> onComplete, bool autoCleanup);
    static void CleanupSplashAd();
    static void OnUserGuideComplete();
    static bool IsAnalyticsEnabled();
    static void OnGameStarted(const std::string& level);
    static void OnGameFinished(const std::string& level);
    static void OnGameFailed(const std::string& level, const std::string& failCause);
    // No info: no argument list. Info without ":" throws "信息必须用:分隔key和value" and sends nothing.
    static void TrackCustomEvent(const std::string& eventId, const std::optional<std::string>& info);
    static void TrackCustomEvents(const std::string& eventId, const AnalyticsArgs& info);
    static void UpdateCommonProperty(const std::string& key, const std::string& value);
    static void UpdateUserProperty(const std::string& key, const std::string& value);
};
