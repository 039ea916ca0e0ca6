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
#include <string_view>
#include <vector>

#include "ads/kit/ad_event.h"
#include "ads/kit/ads_events.h"
#include "ads/kit/native_ads.h"

// What every unit shares: its provider and ad id, and the handlers it subscribed. Each subscription is remembered
// with the way to undo it, so Destroy removes exactly what the unit added.
class AdUnit {
public:
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;
    const std::string& AdId() const { return _adId; }

protected:
    AdUnit(std::shared_ptr<INativeAds> nativeAds, std::string adId, std::string_view creating);
    virtual ~AdUnit() = default;

    // Subscribes self's method under the operation name; the handler holds self.
    template <class Self, class... A>
    void Listen(AdEvent<A...>& event, const std::shared_ptr<Self>& self, std::string_view operation,
                void (Self::*method)(const A&...)) {
        const AdHandlerKey key{static_cast<const AdUnit*>(this), operation};
        event.Subscribe(key, [self, method](const A&... a) { ((*self).*method)(a...); });
        _listening.push_back([&event, key] { event.Unsubscribe(key); });
    }
    void StopListening();
    // The destroy line, then every subscription undone and the provider let go.
    void Release(const std::string& destroyingLine);
    bool Mine(const AdText& adId) const { return adId && *adId == _adId; }

    std::shared_ptr<INativeAds> _nativeAds;
    std::string _adId;

private:
    std::vector<std::function<void()>> _listening;
};

// A unit that loads ads: one load at a time, a back-off retry after a failed load, and the next load after a show.
class LoadingAdUnit : public AdUnit {
public:
    std::function<void()> OnAdLoaded;
    std::function<void()> OnAdFailed;

    bool IsLoaded() const { return _loaded; }
    bool retryPending() const { return _retryPending; }

protected:
    LoadingAdUnit(std::shared_ptr<INativeAds> nativeAds, std::string adId, std::string_view creating,
                  std::string loadingLog, std::string loadedLog);

    void LoadAd();
    // Raises the kind's start-load event and asks the provider for an ad.
    virtual void RequestAd() = 0;
    void Loaded();
    // The failure lines, a retry when loading is automatic, then OnAdFailed.
    void FailedToLoad(const std::string& line, const AdText& error, std::shared_ptr<LoadingAdUnit> self);
    void Expired(const std::string& line);
    // After a show ended: load the next ad, or mark this one used.
    void NextAfterShow();

    bool _loaded = false;

private:
    void ScheduleRetry(std::shared_ptr<LoadingAdUnit> self);

    std::string _loadingLog, _loadedLog;
    bool _retryPending = false;
    size_t _failures = 0;
};

class RewardedVideoAd : public LoadingAdUnit, public std::enable_shared_from_this<RewardedVideoAd> {
public:
    static std::shared_ptr<RewardedVideoAd> Create(std::shared_ptr<INativeAds> nativeAds, std::string adId,
                                                   bool express);
    std::function<void(bool, const std::string&, const AdText&)> OnCompleted;

    // Between Show and the show's first outcome (reward, close or failure to play).
    bool IsShowing() const { return _showing; }
    void Show(const std::string& extra);
    void Destroy();

private:
    RewardedVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId, bool express);
    void RegisterEvents();
    void RequestAd() override;
    void Complete(bool success, const AdText& extra);
    void OnRewardedVideoLoaded(const AdText& adId);
    void OnRewardedVideoDidGetReward(const AdText& adId, const AdText& extra);
    void OnRewardedVideoClosed(const AdText& adId, const AdText& extra);
    void OnRewardedVideoFailedToLoad(const AdText& adId, const AdText& error);
    void OnRewardedVideoFailedToPlay(const AdText& adId, const AdText& error, const AdText& extra);
    void OnRewardedVideoExpired(const AdText& adId);
    void OnRewardedVideoShownEvent(const AdText& adId, const AdText& extra);

    std::string _showLog, _getRewardLog, _closeLog, _expireLog, _failToLoadLog, _failToPlayLog;
    bool _express = false;
    bool _showing = false;
};

class InterstitialAd : public LoadingAdUnit, public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> Create(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    std::function<void()> OnCompleted;
    std::function<void()> OnAdClicked;

    void Show();
    void Destroy();

private:
    InterstitialAd(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    void RegisterEvents();
    void RequestAd() override;
    void Complete();
    void ShowTimeoutCheck(uint64_t serial);
    void OnInterstitialLoaded(const AdText& adId);
    void OnInterstitialShown(const AdText& adId);
    void OnInterstitialClicked(const AdText& adId);
    void OnInterstitialClosed(const AdText& adId);
    void OnInterstitialExpired(const AdText& adId);
    void OnInterstitialFailed(const AdText& adId, const AdText& error);

    bool _shown = false;
    std::string _showLog, _isShownLog, _clickLog, _closeLog, _expireLog, _failLog;
    uint64_t _showSerial = 0;  // the latest Show; a time-out check acts only on that show while it is open
    bool _showOpen = false;
};

class FullscreenVideoAd : public LoadingAdUnit, public std::enable_shared_from_this<FullscreenVideoAd> {
public:
    static std::shared_ptr<FullscreenVideoAd> Create(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    std::function<void()> OnCompleted;

    void Show();
    void Destroy();

private:
    FullscreenVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    void RegisterEvents();
    void RequestAd() override;
    void Complete();
    void OnFullscreenVideoLoaded(const AdText& adId);
    void OnFullscreenVideoClosed(const AdText& adId);
    void OnFullscreenVideoExpired(const AdText& adId);
    void OnFullscreenVideoFailedToLoad(const AdText& adId, const AdText& error);
    void OnFullscreenVideoFailedToPlay(const AdText& adId, const AdText& error);

    std::string _showLog, _closeLog, _expireLog, _failToLoadLog, _failToPlayLog;
};

class BannerAd : public AdUnit, public std::enable_shared_from_this<BannerAd> {
public:
    static std::shared_ptr<BannerAd> Create(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFailed;
    std::function<void()> OnAdShown;

    void Show(BannerAdPosition position);
    void Hide();
    void Destroy();

private:
    BannerAd(std::shared_ptr<INativeAds> nativeAds, std::string adId);
    void RegisterEvents();
    void OnBannerShown(const AdText& adId);
    void OnBannerClicked(const AdText& adId);
    void OnBannerFailed(const AdText& adId, const AdText& error);

    std::string _showLog, _isShownLog, _hideLog, _clickLog, _failLog;
};

class SplashAd : public AdUnit, public std::enable_shared_from_this<SplashAd> {
public:
    static std::shared_ptr<SplashAd> Create(std::shared_ptr<INativeAds> nativeAds, std::string adId,
                                            bool dontDisplayOnFirstLaunch);
    std::function<void()> onComplete;
    std::function<void()> cleanupAction;

    void Show();
    void Destroy();

private:
    SplashAd(std::shared_ptr<INativeAds> nativeAds, std::string adId, bool dontDisplayOnFirstLaunch);
    void RegisterEvents();
    void Finish();
    void OnSplashCompleted(const AdText& adId);
    void OnSplashFailed(const AdText& adId, const AdText& error);

    bool _dontShowOnFirstLaunch = true;
};
