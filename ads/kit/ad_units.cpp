#include "ads/kit/ad_units.h"

#include "ads/analytics/velto_analytics.h"
#include "ads/kit/retry_delays.h"
#include "ads/kit/velto_ads.h"
#include "ads/kit/velto_mob.h"
#include "engine/base/log.h"
#include "engine/frame/app.h"

namespace {

constexpr float kOfflineRetrySeconds = 3;
constexpr float kInterstitialTimeout = 5;
constexpr const char* kOfflineLine = "Network is not available, waiting 3 seconds before loading again...";

template <class Self, class... A>
void Sub(AdEvent<A...>& event, const std::shared_ptr<Self>& self, std::string_view op,
         void (Self::*method)(const A&...)) {
    event.Subscribe({self.get(), op}, [self, method](const A&... a) { ((*self).*method)(a...); });
}

template <class Self, class... A>
void Unsub(AdEvent<A...>& event, const Self* self, std::string_view op) {
    event.Unsubscribe({self, op});
}

void Info(const std::string& line) {
    qf::Log::Info(line);
}

// The failure line, then the error text as a line of its own.
void InfoWithError(const std::string& line, const AdText& error) {
    qf::Log::Info(line);
    qf::Log::Info(error.value_or(""));
}

bool Reachable() {
    return qf::App::internetReachability() != qf::Reachability::Offline;
}

std::string ProviderName(const std::shared_ptr<INativeAds>& ads) {
    return ads ? ads->GetProviderName().value_or("") : std::string();
}

// One retry at a time per unit: online after the back-off delay of the n-th failure since the last load, offline
// after 3 s with its line. A retry that comes due while the unit holds a loaded ad does nothing.
template <class Unit>
void ScheduleRetryFor(const std::shared_ptr<Unit>& self, bool Unit::*pending, size_t Unit::*failures,
                      bool Unit::*loaded, void (Unit::*load)()) {
    Unit& u = *self;
    if (u.*pending) return;
    ++(u.*failures);
    float delay;
    if (Reachable()) {
        delay = RetryDelay(u.*failures);
        if (delay <= 0) {
            (u.*load)();
            return;
        }
    } else {
        qf::Log::Info(kOfflineLine);
        delay = kOfflineRetrySeconds;
    }
    u.*pending = true;
    std::weak_ptr<Unit> weak = self;
    VeltoMobBehaviour::InvokeAfter(
        [weak, pending, loaded, load] {
            auto unit = weak.lock();
            if (!unit) return;
            (*unit).*pending = false;
            if ((*unit).*loaded) return;
            ((*unit).*load)();
        },
        delay);
}

}  // namespace

// ================= rewarded =================

RewardedVideoAd::RewardedVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId, bool express)
    : _nativeAds(std::move(nativeAds)), _adId(std::move(adId)), _express(express) {
    Info("[VeltoAds] Creating a rewarded video for ad id " + _adId);
    CacheLogs();
}

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::Create(std::shared_ptr<INativeAds> nativeAds, std::string adId,
                                                         bool express) {
    std::shared_ptr<RewardedVideoAd> unit(new RewardedVideoAd(std::move(nativeAds), std::move(adId), express));
    unit->RegisterEvents();
    if (VeltoAds::autoLoad) unit->LoadAd();
    return unit;
}

void RewardedVideoAd::CacheLogs() {
    _loadingLog = "[VeltoAds] Loading rewarded video for ad id " + _adId;
    _loadedLog = "[VeltoAds] Rewarded video ad for ad id " + _adId + " loaded";
    _showLog = "[VeltoAds] Showing rewarded video for ad id " + _adId;
    _getRewardLog = "[VeltoAds] Rewarded video ad for ad id " + _adId + " did get reward";
    _closeLog = "[VeltoAds] Rewarded video for ad id " + _adId + " closed";
    _expireLog = "[VeltoAds] Rewarded video for ad id " + _adId + " expired";
    _failToLoadLog = "[VeltoAds] Rewarded video for ad id " + _adId + " failed to load";
    _failToPlayLog = "[VeltoAds] Rewarded video for ad id " + _adId + " failed to play";
}

void RewardedVideoAd::RegisterEvents() {
    auto self = shared_from_this();
    Sub(AdsEvents::OnRewardedVideoLoadedEvent, self, "OnRewardedVideoLoaded", &RewardedVideoAd::OnRewardedVideoLoaded);
    Sub(AdsEvents::OnRewardedVideoGotRewardEvent, self, "OnRewardedVideoDidGetReward",
        &RewardedVideoAd::OnRewardedVideoDidGetReward);
    Sub(AdsEvents::OnRewardedVideoClosedEvent, self, "OnRewardedVideoClosed", &RewardedVideoAd::OnRewardedVideoClosed);
    Sub(AdsEvents::OnRewardedVideoFailedToLoadEvent, self, "OnRewardedVideoFailedToLoad",
        &RewardedVideoAd::OnRewardedVideoFailedToLoad);
    Sub(AdsEvents::OnRewardedVideoFailedToPlayEvent, self, "OnRewardedVideoFailedToPlay",
        &RewardedVideoAd::OnRewardedVideoFailedToPlay);
    Sub(AdsEvents::OnRewardedVideoExpiredEvent, self, "OnRewardedVideoExpired",
        &RewardedVideoAd::OnRewardedVideoExpired);
    Sub(AdsEvents::OnRewardedVideoShownEvent, self, "OnRewardedVideoShownEvent",
        &RewardedVideoAd::OnRewardedVideoShownEvent);
}

void RewardedVideoAd::UnregisterEvents() {
    Unsub(AdsEvents::OnRewardedVideoLoadedEvent, this, "OnRewardedVideoLoaded");
    Unsub(AdsEvents::OnRewardedVideoGotRewardEvent, this, "OnRewardedVideoDidGetReward");
    Unsub(AdsEvents::OnRewardedVideoClosedEvent, this, "OnRewardedVideoClosed");
    Unsub(AdsEvents::OnRewardedVideoFailedToLoadEvent, this, "OnRewardedVideoFailedToLoad");
    Unsub(AdsEvents::OnRewardedVideoFailedToPlayEvent, this, "OnRewardedVideoFailedToPlay");
    Unsub(AdsEvents::OnRewardedVideoExpiredEvent, this, "OnRewardedVideoExpired");
    Unsub(AdsEvents::OnRewardedVideoShownEvent, this, "OnRewardedVideoShownEvent");
}

void RewardedVideoAd::LoadAd() {
    if (!_nativeAds) return;  // destroyed
    Info(_loadingLog);
    _loaded = false;
    AdsEvents::RaiseRewardedVideoStartLoadEvent(_adId);
    _nativeAds->LoadRewardedVideoAd(_adId, _express);
}

void RewardedVideoAd::Show(const std::string& extra) {
    Info(_showLog);
    _showing = true;
    try {
        _nativeAds->ShowRewardedVideoAd(_adId, extra);
    } catch (...) {
        // Nothing is showing: no outcome will come, so neither the flag nor the caller's callback may stay.
        _showing = false;
        OnCompleted = nullptr;
        throw;
    }
    _loaded = false;
}

void RewardedVideoAd::Complete(bool success, const AdText& extra) {
    _showing = false;
    VeltoAds::ReportAd(ReportAction::Complete, ProviderName(_nativeAds), _adId, success);
    if (OnCompleted) {
        auto cb = std::move(OnCompleted);
        OnCompleted = nullptr;
        cb(success, _adId, extra);
    }
    if (VeltoAds::autoLoad)
        LoadAd();
    else
        _loaded = false;
}

void RewardedVideoAd::OnRewardedVideoLoaded(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_loadedLog);
    _loaded = true;
    _failures = 0;
    if (OnAdLoaded) OnAdLoaded();
}

void RewardedVideoAd::OnRewardedVideoDidGetReward(const AdText& adId, const AdText& extra) {
    if (!Mine(adId)) return;
    Info(_getRewardLog);
    if (_showing) Complete(true, extra);
}

void RewardedVideoAd::OnRewardedVideoClosed(const AdText& adId, const AdText& extra) {
    if (!Mine(adId)) return;
    Info(_closeLog);
    if (_showing) Complete(false, extra);
}

void RewardedVideoAd::OnRewardedVideoFailedToLoad(const AdText& adId, const AdText& error) {
    if (!Mine(adId)) return;
    InfoWithError(_failToLoadLog, error);
    if (VeltoAds::autoLoad) ScheduleRetry();
    if (OnAdFailed) OnAdFailed();
}

void RewardedVideoAd::OnRewardedVideoFailedToPlay(const AdText& adId, const AdText& error, const AdText& extra) {
    if (!Mine(adId)) return;
    InfoWithError(_failToPlayLog, error);
    if (_showing) Complete(false, extra);
}

void RewardedVideoAd::OnRewardedVideoExpired(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_expireLog);
    if (VeltoAds::autoLoad) LoadAd();
}

void RewardedVideoAd::OnRewardedVideoShownEvent(const AdText& adId, const AdText& /*extra*/) {
    if (!Mine(adId)) return;
    Info(_showLog + "[ed]");
    VeltoAds::ReportAd(ReportAction::Shown, ProviderName(_nativeAds), _adId, true);
}

void RewardedVideoAd::ScheduleRetry() {
    ScheduleRetryFor(shared_from_this(), &RewardedVideoAd::_retryPending, &RewardedVideoAd::_failures,
                     &RewardedVideoAd::_loaded, &RewardedVideoAd::LoadAd);
}

void RewardedVideoAd::Destroy() {
    Info("[VeltoAds] Destroying rewarded video for ad id " + _adId);
    UnregisterEvents();
    OnAdFailed = nullptr;
    OnAdLoaded = nullptr;
    OnCompleted = nullptr;
    _nativeAds.reset();
}

// ================= interstitial =================

InterstitialAd::InterstitialAd(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : _nativeAds(std::move(nativeAds)), _adId(std::move(adId)) {
    Info("[VeltoAds] Creating an interstitial for ad id " + _adId);
    CacheLogs();
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::shared_ptr<INativeAds> nativeAds, std::string adId) {
    std::shared_ptr<InterstitialAd> unit(new InterstitialAd(std::move(nativeAds), std::move(adId)));
    unit->RegisterEvents();
    if (VeltoAds::autoLoad) unit->LoadAd();
    return unit;
}

void InterstitialAd::CacheLogs() {
    _loadingLog = "[VeltoAds] Loading interstitial for ad id " + _adId;
    _loadedLog = "[VeltoAds] Interstitial ad for ad id " + _adId + " loaded";
    _showLog = "[VeltoAds] Showing interstitial for ad id " + _adId;
    _isShownLog = "[VeltoAds] Interstitial for ad id " + _adId + " displayed";
    _clickLog = "[VeltoAds] Interstitial ad for ad id " + _adId + " clicked";
    _closeLog = "[VeltoAds] Interstitial for ad id " + _adId + " closed";
    _expireLog = "[VeltoAds] Interstitial for ad id " + _adId + " expired";
    _failLog = "[VeltoAds] Interstitial for ad id " + _adId + " failed to load";
}

void InterstitialAd::RegisterEvents() {
    auto self = shared_from_this();
    Sub(AdsEvents::OnInterstitialLoadedEvent, self, "OnInterstitialLoaded", &InterstitialAd::OnInterstitialLoaded);
    Sub(AdsEvents::OnInterstitialShownEvent, self, "OnInterstitialShown", &InterstitialAd::OnInterstitialShown);
    Sub(AdsEvents::OnInterstitialClickedEvent, self, "OnInterstitialClicked", &InterstitialAd::OnInterstitialClicked);
    Sub(AdsEvents::OnInterstitialClosedEvent, self, "OnInterstitialClosed", &InterstitialAd::OnInterstitialClosed);
    Sub(AdsEvents::OnInterstitialExpiredEvent, self, "OnInterstitialExpired", &InterstitialAd::OnInterstitialExpired);
    Sub(AdsEvents::OnInterstitialFailedEvent, self, "OnInterstitialFailed", &InterstitialAd::OnInterstitialFailed);
}

void InterstitialAd::UnregisterEvents() {
    Unsub(AdsEvents::OnInterstitialLoadedEvent, this, "OnInterstitialLoaded");
    Unsub(AdsEvents::OnInterstitialShownEvent, this, "OnInterstitialShown");
    Unsub(AdsEvents::OnInterstitialClickedEvent, this, "OnInterstitialClicked");
    Unsub(AdsEvents::OnInterstitialClosedEvent, this, "OnInterstitialClosed");
    Unsub(AdsEvents::OnInterstitialExpiredEvent, this, "OnInterstitialExpired");
    Unsub(AdsEvents::OnInterstitialFailedEvent, this, "OnInterstitialFailed");
}

void InterstitialAd::LoadAd() {
    if (!_nativeAds) return;
    Info(_loadingLog);
    _loaded = false;
    AdsEvents::RaiseInterstitialStartLoadEvent(_adId);
    _nativeAds->LoadInterstitialAd(_adId);
}

void InterstitialAd::Show() {
    Info(_showLog);
    _shown = false;
    const uint64_t serial = ++_showSerial;
    _showOpen = true;
    _nativeAds->ShowInterstitialAd();
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    VeltoMobBehaviour::InvokeAfter(
        [weak, serial] {
            if (auto unit = weak.lock()) unit->ShowTimeoutCheck(serial);
        },
        kInterstitialTimeout);
}

void InterstitialAd::ShowTimeoutCheck(uint64_t serial) {
    if (serial != _showSerial || !_showOpen || _shown) return;
    Info("Intersitial show timeout. Force to complete the Interstitial.");
    Complete();
}

void InterstitialAd::Complete() {
    _showOpen = false;
    if (OnCompleted) {
        auto cb = std::move(OnCompleted);
        OnCompleted = nullptr;
        cb();
    }
    if (VeltoAds::autoLoad)
        LoadAd();
    else
        _loaded = false;
}

void InterstitialAd::OnInterstitialLoaded(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_loadedLog);
    _loaded = true;
    _failures = 0;
    if (OnAdLoaded) OnAdLoaded();
}

void InterstitialAd::OnInterstitialShown(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_isShownLog);
    _shown = true;
}

void InterstitialAd::OnInterstitialClicked(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_clickLog);
    if (OnAdClicked) OnAdClicked();
}

void InterstitialAd::OnInterstitialClosed(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_closeLog);
    Complete();
}

void InterstitialAd::OnInterstitialExpired(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_expireLog);
    if (VeltoAds::autoLoad) LoadAd();
}

void InterstitialAd::OnInterstitialFailed(const AdText& adId, const AdText& error) {
    if (!Mine(adId)) return;
    InfoWithError(_failLog, error);
    if (VeltoAds::autoLoad) ScheduleRetry();
    if (OnAdFailed) OnAdFailed();
}

void InterstitialAd::ScheduleRetry() {
    ScheduleRetryFor(shared_from_this(), &InterstitialAd::_retryPending, &InterstitialAd::_failures,
                     &InterstitialAd::_loaded, &InterstitialAd::LoadAd);
}

void InterstitialAd::Destroy() {
    Info("[VeltoAds] Destroying interstitial for ad id " + _adId);
    UnregisterEvents();
    OnAdLoaded = nullptr;
    OnCompleted = nullptr;
    OnAdClicked = nullptr;
    OnAdFailed = nullptr;
    _nativeAds.reset();
}

// ================= full-screen =================

FullscreenVideoAd::FullscreenVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : _nativeAds(std::move(nativeAds)), _adId(std::move(adId)) {
    Info("[VeltoAds] Creating a fullscreen video for ad id " + _adId);
    CacheLogs();
}

std::shared_ptr<FullscreenVideoAd> FullscreenVideoAd::Create(std::shared_ptr<INativeAds> nativeAds, std::string adId) {
    std::shared_ptr<FullscreenVideoAd> unit(new FullscreenVideoAd(std::move(nativeAds), std::move(adId)));
    unit->RegisterEvents();
    if (VeltoAds::autoLoad) unit->LoadAd();
    return unit;
}

void FullscreenVideoAd::CacheLogs() {
    _loadingLog = "[VeltoAds] Loading fullscreen video for ad id " + _adId;
    _loadedLog = "[VeltoAds] Fullscreen video ad for ad id " + _adId + " loaded";
    _showLog = "[VeltoAds] Showing fullscreen video for ad id " + _adId;
    _closeLog = "[VeltoAds] Fullscreen video for ad id " + _adId + " closed";
    _expireLog = "[VeltoAds] Fullscreen video for ad id " + _adId + " expired";
    _failToLoadLog = "[VeltoAds] Fullscreen video for ad id " + _adId + " failed to load";
    _failToPlayLog = "[VeltoAds] Fullscreen video for ad id " + _adId + " failed to play";
}

void FullscreenVideoAd::RegisterEvents() {
    auto self = shared_from_this();
    Sub(AdsEvents::OnFullscreenVideoLoadedEvent, self, "OnFullscreenVideoLoaded",
        &FullscreenVideoAd::OnFullscreenVideoLoaded);
    Sub(AdsEvents::OnFullscreenVideoClosedEvent, self, "OnFullscreenVideoClosed",
        &FullscreenVideoAd::OnFullscreenVideoClosed);
    Sub(AdsEvents::OnFullscreenVideoExpiredEvent, self, "OnFullscreenVideoExpired",
        &FullscreenVideoAd::OnFullscreenVideoExpired);
    Sub(AdsEvents::OnFullscreenVideoFailedToLoadEvent, self, "OnFullscreenVideoFailedToLoad",
        &FullscreenVideoAd::OnFullscreenVideoFailedToLoad);
    Sub(AdsEvents::OnFullscreenVideoFailedToPlayEvent, self, "OnFullscreenVideoFailedToPlay",
        &FullscreenVideoAd::OnFullscreenVideoFailedToPlay);
}

void FullscreenVideoAd::UnregisterEvents() {
    Unsub(AdsEvents::OnFullscreenVideoLoadedEvent, this, "OnFullscreenVideoLoaded");
    Unsub(AdsEvents::OnFullscreenVideoClosedEvent, this, "OnFullscreenVideoClosed");
    Unsub(AdsEvents::OnFullscreenVideoExpiredEvent, this, "OnFullscreenVideoExpired");
    Unsub(AdsEvents::OnFullscreenVideoFailedToLoadEvent, this, "OnFullscreenVideoFailedToLoad");
    Unsub(AdsEvents::OnFullscreenVideoFailedToPlayEvent, this, "OnFullscreenVideoFailedToPlay");
}

void FullscreenVideoAd::LoadAd() {
    if (!_nativeAds) return;
    Info(_loadingLog);
    _loaded = false;
    AdsEvents::RaiseFullscreenVideoStartLoadEvent(_adId);
    _nativeAds->LoadFullscreenVideoAd(_adId);
}

void FullscreenVideoAd::Show() {
    Info(_showLog);
    _nativeAds->ShowFullscreenVideoAd();
}

void FullscreenVideoAd::Complete() {
    _loaded = false;
    if (OnCompleted) {
        auto cb = std::move(OnCompleted);
        OnCompleted = nullptr;
        cb();
    }
    if (VeltoAds::autoLoad)
        LoadAd();
    else
        _loaded = false;
}

void FullscreenVideoAd::OnFullscreenVideoLoaded(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_loadedLog);
    _loaded = true;
    _failures = 0;
    if (OnAdLoaded) OnAdLoaded();
}

void FullscreenVideoAd::OnFullscreenVideoClosed(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_closeLog);
    Complete();
}

void FullscreenVideoAd::OnFullscreenVideoExpired(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_expireLog);
    if (VeltoAds::autoLoad) LoadAd();
}

void FullscreenVideoAd::OnFullscreenVideoFailedToLoad(const AdText& adId, const AdText& error) {
    if (!Mine(adId)) return;
    InfoWithError(_failToLoadLog, error);
    if (VeltoAds::autoLoad) ScheduleRetry();
    if (OnAdFailed) OnAdFailed();
}

void FullscreenVideoAd::OnFullscreenVideoFailedToPlay(const AdText& adId, const AdText& error) {
    if (!Mine(adId)) return;
    InfoWithError(_failToPlayLog, error);
    Complete();
}

void FullscreenVideoAd::ScheduleRetry() {
    ScheduleRetryFor(shared_from_this(), &FullscreenVideoAd::_retryPending, &FullscreenVideoAd::_failures,
                     &FullscreenVideoAd::_loaded, &FullscreenVideoAd::LoadAd);
}

void FullscreenVideoAd::Destroy() {
    Info("[VeltoAds] Destroying fullscreen video for ad id " + _adId);
    UnregisterEvents();
    OnAdLoaded = nullptr;
    OnCompleted = nullptr;
    OnAdFailed = nullptr;
    _nativeAds.reset();
}

// ================= banner =================

BannerAd::BannerAd(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : _nativeAds(std::move(nativeAds)), _adId(std::move(adId)) {
    Info("[VeltoAds] Creating a banner for ad id " + _adId);
    CacheLogs();
}

std::shared_ptr<BannerAd> BannerAd::Create(std::shared_ptr<INativeAds> nativeAds, std::string adId) {
    std::shared_ptr<BannerAd> unit(new BannerAd(std::move(nativeAds), std::move(adId)));
    unit->RegisterEvents();
    return unit;
}

void BannerAd::CacheLogs() {
    _showLog = "[VeltoAds] Showing banner for ad id " + _adId;
    _isShownLog = "[VeltoAds] Banner ad for ad id " + _adId + " displayed";
    _hideLog = "[VeltoAds] Hiding banner for ad id " + _adId;
    _clickLog = "[VeltoAds] Banner ad for ad id " + _adId + " clicked";
    _failLog = "[VeltoAds] Banner for ad id " + _adId + " failed to load";
}

void BannerAd::RegisterEvents() {
    auto self = shared_from_this();
    Sub(AdsEvents::OnBannerShownEvent, self, "OnBannerShown", &BannerAd::OnBannerShown);
    Sub(AdsEvents::OnBannerClickedEvent, self, "OnBannerClicked", &BannerAd::OnBannerClicked);
    Sub(AdsEvents::OnBannerFailedEvent, self, "OnBannerFailed", &BannerAd::OnBannerFailed);
}

void BannerAd::UnregisterEvents() {
    Unsub(AdsEvents::OnBannerShownEvent, this, "OnBannerShown");
    Unsub(AdsEvents::OnBannerClickedEvent, this, "OnBannerClicked");
    Unsub(AdsEvents::OnBannerFailedEvent, this, "OnBannerFailed");
}

void BannerAd::Show(BannerAdPosition position) {
    Info(_showLog);
    _nativeAds->DisplayBannerAd(_adId, position);
}

void BannerAd::Hide() {
    Info(_hideLog);
    _nativeAds->RemoveBannerAd();
}

void BannerAd::OnBannerShown(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_isShownLog);
    if (OnAdShown) {
        auto cb = std::move(OnAdShown);
        OnAdShown = nullptr;
        cb();
    }
}

void BannerAd::OnBannerClicked(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_clickLog);
    if (OnAdClicked) OnAdClicked();
}

void BannerAd::OnBannerFailed(const AdText& adId, const AdText& error) {
    if (!Mine(adId)) return;
    InfoWithError(_failLog, error);
    if (OnAdFailed) OnAdFailed();
}

void BannerAd::Destroy() {
    Info("[VeltoAds] Destroying banner for ad id " + _adId);
    UnregisterEvents();
    OnAdClicked = nullptr;
    OnAdFailed = nullptr;
    OnAdShown = nullptr;
    _nativeAds.reset();
}

// ================= splash =================

SplashAd::SplashAd(std::shared_ptr<INativeAds> nativeAds, std::string adId, bool dontDisplayOnFirstLaunch)
    : _nativeAds(std::move(nativeAds)), _adId(std::move(adId)), _dontShowOnFirstLaunch(dontDisplayOnFirstLaunch) {
    Info("[VeltoAds] Creating a splash for ad id " + _adId);
}

std::shared_ptr<SplashAd> SplashAd::Create(std::shared_ptr<INativeAds> nativeAds, std::string adId,
                                           bool dontDisplayOnFirstLaunch) {
    std::shared_ptr<SplashAd> unit(new SplashAd(std::move(nativeAds), std::move(adId), dontDisplayOnFirstLaunch));
    unit->RegisterEvents();
    return unit;
}

void SplashAd::RegisterEvents() {
    auto self = shared_from_this();
    Sub(AdsEvents::OnSplashCompletedEvent, self, "OnSplashCompleted", &SplashAd::OnSplashCompleted);
    Sub(AdsEvents::OnSplashFailedEvent, self, "OnSplashFailed", &SplashAd::OnSplashFailed);
}

void SplashAd::UnregisterEvents() {
    Unsub(AdsEvents::OnSplashCompletedEvent, this, "OnSplashCompleted");
    Unsub(AdsEvents::OnSplashFailedEvent, this, "OnSplashFailed");
}

void SplashAd::Show() {
    if (_dontShowOnFirstLaunch && VeltoAnalytics::GetAppLaunchCount() <= 1) {
        Info("[VeltoAds] Skipping splash for app first launch.");
        Finish();
        return;
    }
    Info("[VeltoAds] Showing splash for ad id " + _adId);
    _nativeAds->ShowSplashAd(_adId);
}

void SplashAd::Finish() {
    if (onComplete) {
        auto cb = std::move(onComplete);
        onComplete = nullptr;
        cb();
    }
    if (cleanupAction) {
        auto cb = std::move(cleanupAction);
        cleanupAction = nullptr;
        cb();
    }
}

void SplashAd::OnSplashCompleted(const AdText&) {
    Info("[VeltoAds] Splash for ad id " + _adId + " completed");
    Finish();
}

void SplashAd::OnSplashFailed(const AdText&, const AdText& error) {
    InfoWithError("[VeltoAds] Splash for ad id " + _adId + " failed", error);
    Finish();
}

void SplashAd::Destroy() {
    Info("[VeltoAds] Destroying splash for ad id " + _adId);
    UnregisterEvents();
    onComplete = nullptr;
    cleanupAction = nullptr;
    _nativeAds.reset();
}
