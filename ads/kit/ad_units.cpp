/*
 * Drives ads through request, load, show and completion, with the provider doing the work and
 * answering through AdsEvents. Create builds a unit, subscribes it and, for the loading formats
 * with autoLoad on, starts the first load. A loaded event sets _loaded and resets the failure
 * count, a failed one can lead to ScheduleRetry, and the end of a show runs the format's Complete,
 * which calls the caller back and goes on to NextAfterShow. Banner and splash units have no load
 * step here. Destroy undoes the subscriptions and drops the provider, so Show must not be called
 * after it.
 */
#include "ads/kit/ad_units.h"

#include "ads/analytics/velto_analytics.h"
#include "ads/kit/retry_delays.h"
#include "ads/kit/velto_ads.h"
#include "ads/kit/velto_mob.h"
#include "engine/base/log.h"
#include "engine/frame/app.h"

namespace {

// Seconds to wait after a load that failed while offline. kOfflineLine spells out the same 3, so
// change both together.
constexpr float kOfflineRetrySeconds = 3;
// Seconds an interstitial has to report itself shown before ShowTimeoutCheck completes it by
// force.
constexpr float kInterstitialTimeout = 5;
constexpr const char* kOfflineLine = "Network is not available, waiting 3 seconds before loading again...";

void Info(const std::string& line) {
    qf::Log::Info(line);
}

// The failure line, then the error text as a line of its own.
void InfoWithError(const std::string& line, const AdText& error) {
    qf::Log::Info(line);
    // A null error text is logged as an empty string, so a failure makes two log calls either way.
    qf::Log::Info(error.value_or(""));
}

// Any state other than Offline counts as reachable. The answer picks the retry delay; it does not
// hold back a request.
bool Reachable() {
    return qf::App::internetReachability() != qf::Reachability::Offline;
}

// Gives an empty name when the provider is gone or reports none, so the ReportAd calls need no
// check of their own.
std::string ProviderName(const std::shared_ptr<INativeAds>& ads) {
    return ads ? ads->GetProviderName().value_or("") : std::string();
}

}  // namespace

// ================= shared =================

AdUnit::AdUnit(std::shared_ptr<INativeAds> nativeAds, std::string adId, std::string_view creating)
    : _nativeAds(std::move(nativeAds)), _adId(std::move(adId)) {
    Info("[VeltoAds] Creating " + std::string(creating) + " for ad id " + _adId);
}

void AdUnit::StopListening() {
    // The list moves to a local first, because an undo can drop a handler's hold on this unit and
    // the loop must not depend on a member. A second call finds the list empty and does nothing.
    auto listening = std::move(_listening);
    _listening.clear();
    for (auto& undo : listening) undo();
}

void AdUnit::Release(const std::string& destroyingLine) {
    Info(destroyingLine);
    StopListening();
    // The empty pointer also marks the unit as destroyed: LoadAd tests it, so a retry that comes
    // due after Destroy requests nothing.
    _nativeAds.reset();
}

LoadingAdUnit::LoadingAdUnit(std::shared_ptr<INativeAds> nativeAds, std::string adId, std::string_view creating,
                             std::string loadingLog, std::string loadedLog)
    : AdUnit(std::move(nativeAds), std::move(adId), creating),
      _loadingLog(std::move(loadingLog)),
      _loadedLog(std::move(loadedLog)) {}

void LoadingAdUnit::LoadAd() {
    if (!_nativeAds) return;  // destroyed
    Info(_loadingLog);
    // Cleared before the request, so a loaded event raised while RequestAd is still running is not
    // overwritten.
    _loaded = false;
    RequestAd();
}

void LoadingAdUnit::Loaded() {
    Info(_loadedLog);
    // The state is set before the callback, so OnAdLoaded already sees IsLoaded() as true.
    _loaded = true;
    // The next failure counts as the first again, which restarts the back-off.
    _failures = 0;
    if (OnAdLoaded) OnAdLoaded();
}

// self comes from the concrete unit, because this base has no shared_from_this and ScheduleRetry
// needs a weak pointer. The retry is set up before OnAdFailed, so inside that callback
// retryPending() already tells whether one is waiting. OnAdFailed stays set and is called again
// for the next failure.
void LoadingAdUnit::FailedToLoad(const std::string& line, const AdText& error, std::shared_ptr<LoadingAdUnit> self) {
    InfoWithError(line, error);
    if (VeltoAds::autoLoad) ScheduleRetry(std::move(self));
    if (OnAdFailed) OnAdFailed();
}

void LoadingAdUnit::Expired(const std::string& line) {
    Info(line);
    if (VeltoAds::autoLoad) LoadAd();
}

// LoadAd clears _loaded itself, so only the manual branch has to do it. If the completion callback
// destroyed the unit, LoadAd returns at once.
void LoadingAdUnit::NextAfterShow() {
    if (VeltoAds::autoLoad)
        LoadAd();
    else
        _loaded = false;
}

// One retry at a time per unit: online after the back-off delay of the n-th failure since the last load, offline
// after 3 s with its line. A retry that comes due while the unit holds a loaded ad does nothing.
void LoadingAdUnit::ScheduleRetry(std::shared_ptr<LoadingAdUnit> self) {
    // A failure that arrives while a retry is waiting is not counted and starts no second timer.
    if (_retryPending) return;
    // Offline failures count as well. Example: a first failure offline waits 3 s; if that retry
    // fails online, the wait is RetryDelay(2). After a successful load the next online failure
    // uses RetryDelay(1).
    ++_failures;
    float delay;
    if (Reachable()) {
        delay = RetryDelay(_failures);
        if (delay <= 0) {
            // No timer is involved, so _retryPending stays false and a failure raised inside this
            // call can schedule its own retry.
            LoadAd();
            return;
        }
    } else {
        qf::Log::Info(kOfflineLine);
        delay = kOfflineRetrySeconds;
    }
    _retryPending = true;
    // The timer holds the unit weakly, so a waiting retry does not keep a released unit alive.
    std::weak_ptr<LoadingAdUnit> weak = self;
    VeltoMobBehaviour::InvokeAfter(
        [weak] {
            auto unit = weak.lock();
            if (!unit) return;
            // Cleared ahead of both ways out below. If it stayed set, later failures would be
            // turned away at the top and retries would stop.
            unit->_retryPending = false;
            if (unit->_loaded) return;
            unit->LoadAd();
        },
        delay);
}

// ================= rewarded =================

RewardedVideoAd::RewardedVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId, bool express)
    : LoadingAdUnit(std::move(nativeAds), adId, "a rewarded video", "[VeltoAds] Loading rewarded video for ad id " + adId,
                    "[VeltoAds] Rewarded video ad for ad id " + adId + " loaded"),
      _express(express) {
    // The base was given a copy of adId, not a move, because the texts passed beside it read adId
    // too and the order of evaluating arguments is not fixed. The other log texts are built once
    // here and reused.
    _showLog = "[VeltoAds] Showing rewarded video for ad id " + _adId;
    _getRewardLog = "[VeltoAds] Rewarded video ad for ad id " + _adId + " did get reward";
    _closeLog = "[VeltoAds] Rewarded video for ad id " + _adId + " closed";
    _expireLog = "[VeltoAds] Rewarded video for ad id " + _adId + " expired";
    _failToLoadLog = "[VeltoAds] Rewarded video for ad id " + _adId + " failed to load";
    _failToPlayLog = "[VeltoAds] Rewarded video for ad id " + _adId + " failed to play";
}

// Subscribing needs shared_from_this, which works only once a shared_ptr owns the object, so it
// cannot happen in the constructor. It must come before LoadAd, or events of the first load could
// be missed. The caller can set callbacks only after this returns, so a load that succeeds within
// Create shows in IsLoaded but reaches no OnAdLoaded.
std::shared_ptr<RewardedVideoAd> RewardedVideoAd::Create(std::shared_ptr<INativeAds> nativeAds, std::string adId,
                                                         bool express) {
    std::shared_ptr<RewardedVideoAd> unit(new RewardedVideoAd(std::move(nativeAds), std::move(adId), express));
    unit->RegisterEvents();
    if (VeltoAds::autoLoad) unit->LoadAd();
    return unit;
}

// The handlers hold the unit strongly, so dropping the pointer from Create does not end it;
// Destroy does, by unsubscribing. The key joins the unit's address with the quoted name, so
// several units can use the same names on one event.
void RewardedVideoAd::RegisterEvents() {
    auto self = shared_from_this();
    Listen(AdsEvents::OnRewardedVideoLoadedEvent, self, "OnRewardedVideoLoaded",
           &RewardedVideoAd::OnRewardedVideoLoaded);
    Listen(AdsEvents::OnRewardedVideoGotRewardEvent, self, "OnRewardedVideoDidGetReward",
           &RewardedVideoAd::OnRewardedVideoDidGetReward);
    Listen(AdsEvents::OnRewardedVideoClosedEvent, self, "OnRewardedVideoClosed",
           &RewardedVideoAd::OnRewardedVideoClosed);
    Listen(AdsEvents::OnRewardedVideoFailedToLoadEvent, self, "OnRewardedVideoFailedToLoad",
           &RewardedVideoAd::OnRewardedVideoFailedToLoad);
    Listen(AdsEvents::OnRewardedVideoFailedToPlayEvent, self, "OnRewardedVideoFailedToPlay",
           &RewardedVideoAd::OnRewardedVideoFailedToPlay);
    Listen(AdsEvents::OnRewardedVideoExpiredEvent, self, "OnRewardedVideoExpired",
           &RewardedVideoAd::OnRewardedVideoExpired);
    Listen(AdsEvents::OnRewardedVideoShownEvent, self, "OnRewardedVideoShownEvent",
           &RewardedVideoAd::OnRewardedVideoShownEvent);
}

void RewardedVideoAd::RequestAd() {
    // Raised before the provider is asked, so it comes ahead of any outcome the provider raises
    // for this load.
    AdsEvents::RaiseRewardedVideoStartLoadEvent(_adId);
    _nativeAds->LoadRewardedVideoAd(_adId, _express);
}

void RewardedVideoAd::Show(const std::string& extra) {
    Info(_showLog);
    // Set before the provider is called, so an outcome raised inside the call still counts as this
    // show's.
    _showing = true;
    try {
        _nativeAds->ShowRewardedVideoAd(_adId, extra);
    } catch (...) {
        // Nothing is showing: no outcome will come, so neither the flag nor the caller's callback may stay.
        _showing = false;
        OnCompleted = nullptr;
        // The caller learns of the failure through the exception, not through OnCompleted. The
        // line below is skipped, so _loaded keeps its value.
        throw;
    }
    _loaded = false;
}

// Reward, close and failure to play all lead here, and their handlers test _showing, so the first
// outcome of a show decides. Example: reward then close gives one OnCompleted with true, and the
// close is just logged; a close that comes first gives false, and a later reward is just logged.
void RewardedVideoAd::Complete(bool success, const AdText& extra) {
    _showing = false;
    VeltoAds::ReportAd(ReportAction::Complete, ProviderName(_nativeAds), _adId, success);
    if (OnCompleted) {
        // Taken out and reset before the call, so the callback can set OnCompleted for the next
        // show without losing it here. The explicit nullptr is needed because a moved-from
        // std::function has no specified content. The callback may also destroy the unit: cb is a
        // local.
        auto cb = std::move(OnCompleted);
        OnCompleted = nullptr;
        cb(success, _adId, extra);
    }
    NextAfterShow();
}

void RewardedVideoAd::OnRewardedVideoLoaded(const AdText& adId) {
    if (Mine(adId)) Loaded();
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
    if (Mine(adId)) FailedToLoad(_failToLoadLog, error, shared_from_this());
}

void RewardedVideoAd::OnRewardedVideoFailedToPlay(const AdText& adId, const AdText& error, const AdText& extra) {
    if (!Mine(adId)) return;
    InfoWithError(_failToPlayLog, error);
    if (_showing) Complete(false, extra);
}

void RewardedVideoAd::OnRewardedVideoExpired(const AdText& adId) {
    if (Mine(adId)) Expired(_expireLog);
}

void RewardedVideoAd::OnRewardedVideoShownEvent(const AdText& adId, const AdText& /*extra*/) {
    if (!Mine(adId)) return;
    Info(_showLog + "[ed]");
    // Reports the display itself; Complete sends a separate report with the outcome. _showing is
    // left alone, since being shown does not end the show.
    VeltoAds::ReportAd(ReportAction::Shown, ProviderName(_nativeAds), _adId, true);
}

// A show still open gets no completion call, because OnCompleted is dropped without being run.
// Clearing the callbacks also frees what they captured, which would otherwise keep the unit alive
// if a callback held it.
void RewardedVideoAd::Destroy() {
    Release("[VeltoAds] Destroying rewarded video for ad id " + _adId);
    OnAdFailed = nullptr;
    OnAdLoaded = nullptr;
    OnCompleted = nullptr;
}

// ================= interstitial =================

InterstitialAd::InterstitialAd(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : LoadingAdUnit(std::move(nativeAds), adId, "an interstitial", "[VeltoAds] Loading interstitial for ad id " + adId,
                    "[VeltoAds] Interstitial ad for ad id " + adId + " loaded") {
    _showLog = "[VeltoAds] Showing interstitial for ad id " + _adId;
    _isShownLog = "[VeltoAds] Interstitial for ad id " + _adId + " displayed";
    _clickLog = "[VeltoAds] Interstitial ad for ad id " + _adId + " clicked";
    _closeLog = "[VeltoAds] Interstitial for ad id " + _adId + " closed";
    _expireLog = "[VeltoAds] Interstitial for ad id " + _adId + " expired";
    _failLog = "[VeltoAds] Interstitial for ad id " + _adId + " failed to load";
}

// Keeps the same order as the rewarded unit: owned by a shared_ptr, then subscribed, then loading.
std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::shared_ptr<INativeAds> nativeAds, std::string adId) {
    std::shared_ptr<InterstitialAd> unit(new InterstitialAd(std::move(nativeAds), std::move(adId)));
    unit->RegisterEvents();
    if (VeltoAds::autoLoad) unit->LoadAd();
    return unit;
}

void InterstitialAd::RegisterEvents() {
    auto self = shared_from_this();
    Listen(AdsEvents::OnInterstitialLoadedEvent, self, "OnInterstitialLoaded", &InterstitialAd::OnInterstitialLoaded);
    Listen(AdsEvents::OnInterstitialShownEvent, self, "OnInterstitialShown", &InterstitialAd::OnInterstitialShown);
    Listen(AdsEvents::OnInterstitialClickedEvent, self, "OnInterstitialClicked",
           &InterstitialAd::OnInterstitialClicked);
    Listen(AdsEvents::OnInterstitialClosedEvent, self, "OnInterstitialClosed", &InterstitialAd::OnInterstitialClosed);
    Listen(AdsEvents::OnInterstitialExpiredEvent, self, "OnInterstitialExpired",
           &InterstitialAd::OnInterstitialExpired);
    Listen(AdsEvents::OnInterstitialFailedEvent, self, "OnInterstitialFailed", &InterstitialAd::OnInterstitialFailed);
}

void InterstitialAd::RequestAd() {
    AdsEvents::RaiseInterstitialStartLoadEvent(_adId);
    _nativeAds->LoadInterstitialAd(_adId);
}

void InterstitialAd::Show() {
    Info(_showLog);
    _shown = false;
    // Each show has its own number, which its time-out check carries along. Example: show 1 closes
    // after 2 s and show 2 starts at 3 s; the check due at 5 s carries 1, finds 2 and leaves the
    // new show its full time until 8 s.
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
    // Nothing is left to do if a newer Show has started, this one has completed, or the ad was
    // reported as displayed.
    if (serial != _showSerial || !_showOpen || _shown) return;
    Info("Intersitial show timeout. Force to complete the Interstitial.");
    // Ends the show the same way as a close, so a caller waiting for OnCompleted is not left
    // hanging.
    Complete();
}

void InterstitialAd::Complete() {
    // Done first, so a time-out check still waiting for this show does nothing, and a Show made
    // from the callback can open the next one without being closed here.
    _showOpen = false;
    if (OnCompleted) {
        auto cb = std::move(OnCompleted);
        OnCompleted = nullptr;
        cb();
    }
    NextAfterShow();
}

void InterstitialAd::OnInterstitialLoaded(const AdText& adId) {
    if (Mine(adId)) Loaded();
}

void InterstitialAd::OnInterstitialShown(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_isShownLog);
    // Turns off the time-out check for this show; from here on the closed event completes it.
    _shown = true;
}

void InterstitialAd::OnInterstitialClicked(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_clickLog);
    // Not reset after the call, unlike OnCompleted, so several clicks give several calls.
    if (OnAdClicked) OnAdClicked();
}

void InterstitialAd::OnInterstitialClosed(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_closeLog);
    Complete();
}

void InterstitialAd::OnInterstitialExpired(const AdText& adId) {
    if (Mine(adId)) Expired(_expireLog);
}

void InterstitialAd::OnInterstitialFailed(const AdText& adId, const AdText& error) {
    if (Mine(adId)) FailedToLoad(_failLog, error, shared_from_this());
}

// A time-out check may still be waiting. If the unit is alive when it runs, OnCompleted is empty
// and LoadAd stops at the missing provider.
void InterstitialAd::Destroy() {
    Release("[VeltoAds] Destroying interstitial for ad id " + _adId);
    OnAdLoaded = nullptr;
    OnCompleted = nullptr;
    OnAdClicked = nullptr;
    OnAdFailed = nullptr;
}

// ================= full-screen =================

FullscreenVideoAd::FullscreenVideoAd(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : LoadingAdUnit(std::move(nativeAds), adId, "a fullscreen video",
                    "[VeltoAds] Loading fullscreen video for ad id " + adId,
                    "[VeltoAds] Fullscreen video ad for ad id " + adId + " loaded") {
    _showLog = "[VeltoAds] Showing fullscreen video for ad id " + _adId;
    _closeLog = "[VeltoAds] Fullscreen video for ad id " + _adId + " closed";
    _expireLog = "[VeltoAds] Fullscreen video for ad id " + _adId + " expired";
    _failToLoadLog = "[VeltoAds] Fullscreen video for ad id " + _adId + " failed to load";
    _failToPlayLog = "[VeltoAds] Fullscreen video for ad id " + _adId + " failed to play";
}

std::shared_ptr<FullscreenVideoAd> FullscreenVideoAd::Create(std::shared_ptr<INativeAds> nativeAds, std::string adId) {
    std::shared_ptr<FullscreenVideoAd> unit(new FullscreenVideoAd(std::move(nativeAds), std::move(adId)));
    unit->RegisterEvents();
    if (VeltoAds::autoLoad) unit->LoadAd();
    return unit;
}

void FullscreenVideoAd::RegisterEvents() {
    auto self = shared_from_this();
    Listen(AdsEvents::OnFullscreenVideoLoadedEvent, self, "OnFullscreenVideoLoaded",
           &FullscreenVideoAd::OnFullscreenVideoLoaded);
    Listen(AdsEvents::OnFullscreenVideoClosedEvent, self, "OnFullscreenVideoClosed",
           &FullscreenVideoAd::OnFullscreenVideoClosed);
    Listen(AdsEvents::OnFullscreenVideoExpiredEvent, self, "OnFullscreenVideoExpired",
           &FullscreenVideoAd::OnFullscreenVideoExpired);
    Listen(AdsEvents::OnFullscreenVideoFailedToLoadEvent, self, "OnFullscreenVideoFailedToLoad",
           &FullscreenVideoAd::OnFullscreenVideoFailedToLoad);
    Listen(AdsEvents::OnFullscreenVideoFailedToPlayEvent, self, "OnFullscreenVideoFailedToPlay",
           &FullscreenVideoAd::OnFullscreenVideoFailedToPlay);
}

void FullscreenVideoAd::RequestAd() {
    AdsEvents::RaiseFullscreenVideoStartLoadEvent(_adId);
    _nativeAds->LoadFullscreenVideoAd(_adId);
}

// No flag or timer follows this show: the closed or failed-to-play event ends it. _loaded is left
// as it is here and cleared in Complete.
void FullscreenVideoAd::Show() {
    Info(_showLog);
    _nativeAds->ShowFullscreenVideoAd();
}

void FullscreenVideoAd::Complete() {
    // Cleared ahead of the callback, so OnCompleted already sees the ad as used, even with
    // autoLoad off.
    _loaded = false;
    if (OnCompleted) {
        auto cb = std::move(OnCompleted);
        OnCompleted = nullptr;
        cb();
    }
    NextAfterShow();
}

void FullscreenVideoAd::OnFullscreenVideoLoaded(const AdText& adId) {
    if (Mine(adId)) Loaded();
}

void FullscreenVideoAd::OnFullscreenVideoClosed(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_closeLog);
    Complete();
}

void FullscreenVideoAd::OnFullscreenVideoExpired(const AdText& adId) {
    if (Mine(adId)) Expired(_expireLog);
}

void FullscreenVideoAd::OnFullscreenVideoFailedToLoad(const AdText& adId, const AdText& error) {
    if (Mine(adId)) FailedToLoad(_failToLoadLog, error, shared_from_this());
}

// Ends the show exactly like a close. OnCompleted takes no result here, so the caller cannot tell
// the two apart.
void FullscreenVideoAd::OnFullscreenVideoFailedToPlay(const AdText& adId, const AdText& error) {
    if (!Mine(adId)) return;
    InfoWithError(_failToPlayLog, error);
    Complete();
}

void FullscreenVideoAd::Destroy() {
    Release("[VeltoAds] Destroying fullscreen video for ad id " + _adId);
    OnAdLoaded = nullptr;
    OnCompleted = nullptr;
    OnAdFailed = nullptr;
}

// ================= banner =================

BannerAd::BannerAd(std::shared_ptr<INativeAds> nativeAds, std::string adId)
    : AdUnit(std::move(nativeAds), std::move(adId), "a banner") {
    // adId has been moved into the base by now, so the texts must read _adId.
    _showLog = "[VeltoAds] Showing banner for ad id " + _adId;
    _isShownLog = "[VeltoAds] Banner ad for ad id " + _adId + " displayed";
    _hideLog = "[VeltoAds] Hiding banner for ad id " + _adId;
    _clickLog = "[VeltoAds] Banner ad for ad id " + _adId + " clicked";
    _failLog = "[VeltoAds] Banner for ad id " + _adId + " failed to load";
}

// Starts no request, whatever autoLoad says; the provider is first asked in Show.
std::shared_ptr<BannerAd> BannerAd::Create(std::shared_ptr<INativeAds> nativeAds, std::string adId) {
    std::shared_ptr<BannerAd> unit(new BannerAd(std::move(nativeAds), std::move(adId)));
    unit->RegisterEvents();
    return unit;
}

void BannerAd::RegisterEvents() {
    auto self = shared_from_this();
    Listen(AdsEvents::OnBannerShownEvent, self, "OnBannerShown", &BannerAd::OnBannerShown);
    Listen(AdsEvents::OnBannerClickedEvent, self, "OnBannerClicked", &BannerAd::OnBannerClicked);
    Listen(AdsEvents::OnBannerFailedEvent, self, "OnBannerFailed", &BannerAd::OnBannerFailed);
}

void BannerAd::Show(BannerAdPosition position) {
    Info(_showLog);
    _nativeAds->DisplayBannerAd(_adId, position);
}

void BannerAd::Hide() {
    Info(_hideLog);
    // This call takes no ad id, unlike DisplayBannerAd, so the unit cannot say which banner it
    // means.
    _nativeAds->RemoveBannerAd();
}

void BannerAd::OnBannerShown(const AdText& adId) {
    if (!Mine(adId)) return;
    Info(_isShownLog);
    // Called once per assignment: if the banner is reported shown again, that is just logged until
    // OnAdShown is set anew.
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

// No retry follows, even with autoLoad on; OnAdFailed is the caller's chance to react.
void BannerAd::OnBannerFailed(const AdText& adId, const AdText& error) {
    if (!Mine(adId)) return;
    InfoWithError(_failLog, error);
    if (OnAdFailed) OnAdFailed();
}

void BannerAd::Destroy() {
    Release("[VeltoAds] Destroying banner for ad id " + _adId);
    OnAdClicked = nullptr;
    OnAdFailed = nullptr;
    OnAdShown = nullptr;
}

// ================= splash =================

SplashAd::SplashAd(std::shared_ptr<INativeAds> nativeAds, std::string adId, bool dontDisplayOnFirstLaunch)
    : AdUnit(std::move(nativeAds), std::move(adId), "a splash"), _dontShowOnFirstLaunch(dontDisplayOnFirstLaunch) {}

std::shared_ptr<SplashAd> SplashAd::Create(std::shared_ptr<INativeAds> nativeAds, std::string adId,
                                           bool dontDisplayOnFirstLaunch) {
    std::shared_ptr<SplashAd> unit(new SplashAd(std::move(nativeAds), std::move(adId), dontDisplayOnFirstLaunch));
    unit->RegisterEvents();
    return unit;
}

void SplashAd::RegisterEvents() {
    auto self = shared_from_this();
    Listen(AdsEvents::OnSplashCompletedEvent, self, "OnSplashCompleted", &SplashAd::OnSplashCompleted);
    Listen(AdsEvents::OnSplashFailedEvent, self, "OnSplashFailed", &SplashAd::OnSplashFailed);
}

void SplashAd::Show() {
    // With the flag set, a launch count of 1 skips the splash and a count of 2 shows it.
    if (_dontShowOnFirstLaunch && VeltoAnalytics::GetAppLaunchCount() <= 1) {
        Info("[VeltoAds] Skipping splash for app first launch.");
        // A skipped splash still finishes, so code waiting for onComplete goes on.
        Finish();
        return;
    }
    Info("[VeltoAds] Showing splash for ad id " + _adId);
    _nativeAds->ShowSplashAd(_adId);
}

// Both callbacks are taken out before they run, so a second Finish finds nothing to call.
// onComplete goes first; if it calls Destroy, cleanupAction is cleared and does not run.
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

// A failure finishes the same way as a completion, so the caller moves on in either case.
void SplashAd::OnSplashFailed(const AdText&, const AdText& error) {
    InfoWithError("[VeltoAds] Splash for ad id " + _adId + " failed", error);
    Finish();
}

// Works as a cancel: neither onComplete nor cleanupAction is run.
void SplashAd::Destroy() {
    Release("[VeltoAds] Destroying splash for ad id " + _adId);
    onComplete = nullptr;
    cleanupAction = nullptr;
}
