#pragma once
// The five ad units. A unit holds one ad id of one format and runs its cycle: request an ad from the provider,
// learn from AdsEvents that it loaded, show it on request, learn how the showing ended, call back once, request the
// next. Units are made by VeltoAds through Create, which subscribes their handlers (each handler holds the unit, so
// a unit destroyed inside its own handler lives to the end of that raise). All but the splash unit act only on
// events that carry their own ad id.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/kit/ads_events.h"
#include "ads/kit/native_ads.h"

class RewardedVideoAd : public std::enable_shared_from_this<RewardedVideoAd> {
public:
    static std::shared_ptr<RewardedVideoAd> Create(std::shared_ptr<INativeAds> nativeAds, std::string adId,
                                                   bool express);
    std::function<void()> OnAdFailed;
    std::function<void()> OnAdLoaded;
    std::function<void(bool, const std::string&, const AdText&)> OnCompleted;

    bool IsLoaded() const { return _loaded; }
    // Between Show and the show's first outcome (reward, close or failure to play).
    bool IsShowing() const { return _showing; }
    void Show(const std::string& extra);
    void Destroy();
    const std::string& AdId() const { return _adId; }
    bool retryPending() const { return _retryPending; }

private:
    RewardedVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId, bool express);
    void CacheLogs();
    void RegisterEvents();
    void UnregisterEvents();
    void LoadAd();
    void Complete(bool success, const AdText& extra);
    void OnRewardedVideoLoaded(const AdText& adId);
    void OnRewardedVideoDidGetReward(const AdText& adId, const AdText& extra);
    void OnRewardedVideoClosed(const AdText& adId, const AdText& extra);
    void OnRewardedVideoFailedToLoad(const AdText& adId, const AdText& error);
    void OnRewardedVideoFailedToPlay(const AdText& adId, const AdText& error, const AdText& extra);
    void OnRewardedVideoExpired(const AdText& adId);
    void OnRewardedVideoShownEvent(const AdText& adId, const AdText& extra);
    bool Mine(const AdText& adId) const { return adId && *adId == _adId; }
    void ScheduleRetry();

    std::shared_ptr<INativeAds> _nativeAds;
    std::string _adId;
    bool _loaded = false;
    std::string _loadingLog, _loadedLog, _showLog, _getRewardLog, _closeLog, _expireLog, _failToLoadLog, _failToPlayLog;
    bool _express = false;
    bool _showing = false;
    bool _retryPending = false;
    size_t _failures = 0;
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> Create(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    std::function<void()> OnAdLoaded;
    std::function<void()> OnCompleted;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFailed;

    bool IsLoaded() const { return _loaded; }
    void Show();
    void Destroy();
    const std::string& AdId() const { return _adId; }

private:
    InterstitialAd(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    void CacheLogs();
    void RegisterEvents();
    void UnregisterEvents();
    void LoadAd();
    void Complete();
    void ShowTimeoutCheck(uint64_t serial);
    void OnInterstitialLoaded(const AdText& adId);
    void OnInterstitialShown(const AdText& adId);
    void OnInterstitialClicked(const AdText& adId);
    void OnInterstitialClosed(const AdText& adId);
    void OnInterstitialExpired(const AdText& adId);
    void OnInterstitialFailed(const AdText& adId, const AdText& error);
    bool Mine(const AdText& adId) const { return adId && *adId == _adId; }
    void ScheduleRetry();

    std::shared_ptr<INativeAds> _nativeAds;
    std::string _adId;
    bool _loaded = false;
    bool _shown = false;
    std::string _loadingLog, _loadedLog, _showLog, _isShownLog, _clickLog, _closeLog, _expireLog, _failLog;
    uint64_t _showSerial = 0;  // the latest Show; a time-out check acts only on that show while it is open
    bool _showOpen = false;
    bool _retryPending = false;
    size_t _failures = 0;
};

class FullscreenVideoAd : public std::enable_shared_from_this<FullscreenVideoAd> {
public:
    static std::shared_ptr<FullscreenVideoAd> Create(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    std::function<void()> OnAdLoaded;
    std::function<void()> OnCompleted;
    std::function<void()> OnAdFailed;

    bool IsLoaded() const { return _loaded; }
    void Show();
    void Destroy();
    const std::string& AdId() const { return _adId; }

private:
    FullscreenVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    void CacheLogs();
    void RegisterEvents();
    void UnregisterEvents();
    void LoadAd();
    void Complete();
    void OnFullscreenVideoLoaded(const AdText& adId);
    void OnFullscreenVideoClosed(const AdText& adId);
    void OnFullscreenVideoExpired(const AdText& adId);
    void OnFullscreenVideoFailedToLoad(const AdText& adId, const AdText& error);
    void OnFullscreenVideoFailedToPlay(const AdText& adId, const AdText& error);
    bool Mine(const AdText& adId) const { return adId && *adId == _adId; }
    void ScheduleRetry();

    std::shared_ptr<INativeAds> _nativeAds;
    std::string _adId;
    bool _loaded = false;
    std::string _loadingLog, _loadedLog, _showLog, _closeLog, _expireLog, _failToLoadLog, _failToPlayLog;
    bool _retryPending = false;
    size_t _failures = 0;
};

class BannerAd : public std::enable_shared_from_this<BannerAd> {
public:
    static std::shared_ptr<BannerAd> Create(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFailed;
    std::function<void()> OnAdShown;

    void Show(BannerAdPosition position);
    void Hide();
    void Destroy();
    const std::string& AdId() const { return _adId; }

private:
    BannerAd(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    void CacheLogs();
    void RegisterEvents();
    void UnregisterEvents();
    void OnBannerShown(const AdText& adId);
    void OnBannerClicked(const AdText& adId);
    void OnBannerFailed(const AdText& adId, const AdText& error);
    bool Mine(const AdText& adId) const { return adId && *adId == _adId; }

    std::shared_ptr<INativeAds> _nativeAds;
    std::string _adId;
    std::string _showLog, _isShownLog, _hideLog, _clickLog, _failLog;
};

class SplashAd : public std::enable_shared_from_this<SplashAd> {
public:
    static std::shared_ptr<SplashAd> Create(std::shared_ptr<INativeAds> nativeAds, std::string adId,
                                            bool dontDisplayOnFirstLaunch);
    std::function<void()> onComplete;
    std::function<void()> cleanupAction;

    void Show();
    void Destroy();
    const std::string& AdId() const { return _adId; }

private:
    SplashAd(std::shared_ptr<INativeAds> nativeAds, std::string adId, bool dontDisplayOnFirstLaunch);
    void RegisterEvents();
    void UnregisterEvents();
    void Finish();
    void OnSplashCompleted(const AdText& adId);
    void OnSplashFailed(const AdText& adId, const AdText& error);

    std::shared_ptr<INativeAds> _nativeAds;
    std::string _adId;
    bool _dontShowOnFirstLaunch = true;
};
