/*
 * Turns each named ad happening into one raise on the matching static event, passing the texts on
 * unchanged and in the same order. The raise methods hold no state and make no checks: a null or
 * empty adId goes to the subscribers like any other, and nothing verifies that a load came before
 * a show. Code that reports an outcome calls a raise method, while listeners attach to the event
 * objects themselves. ClearAll is the counterpart that empties those same objects, and the kit
 * reset runs it.
 */
#include "ads/kit/ads_events.h"

void AdsEvents::RaiseRewardedVideoStartLoadEvent(const AdText& adId) {
    OnRewardedVideoStartLoadEvent.Raise(adId);
}

void AdsEvents::RaiseRewardedVideoLoadedEvent(const AdText& adId) {
    OnRewardedVideoLoadedEvent.Raise(adId);
}

// The second text here is extra, whereas in the failure events the second text is the error. Both
// have the type AdText, so swapped arguments would still compile.
void AdsEvents::RaiseRewardedVideoGotRewardEvent(const AdText& adId, const AdText& extra) {
    OnRewardedVideoGotRewardEvent.Raise(adId, extra);
}

void AdsEvents::RaiseRewardedVideoClosedEvent(const AdText& adId, const AdText& extra) {
    OnRewardedVideoClosedEvent.Raise(adId, extra);
}

void AdsEvents::RaiseRewardedVideoExpiredEvent(const AdText& adId) {
    OnRewardedVideoExpiredEvent.Raise(adId);
}

void AdsEvents::RaiseRewardedVideoShownEvent(const AdText& adId, const AdText& extra) {
    OnRewardedVideoShownEvent.Raise(adId, extra);
}

// Load and play failures of a rewarded video are separate events. This one has no extra, since
// that text is a parameter of the show request and not of the load request.
void AdsEvents::RaiseRewardedVideoFailedToLoadEvent(const AdText& adId, const AdText& error) {
    OnRewardedVideoFailedToLoadEvent.Raise(adId, error);
}

// The one raise with three texts: error stays second, as in the other failure events, and extra
// comes last. A subscriber needs all three parameters in this order.
void AdsEvents::RaiseRewardedVideoFailedToPlayEvent(const AdText& adId, const AdText& error, const AdText& extra) {
    OnRewardedVideoFailedToPlayEvent.Raise(adId, error, extra);
}

void AdsEvents::RaiseInterstitialStartLoadEvent(const AdText& adId) {
    OnInterstitialStartLoadEvent.Raise(adId);
}

void AdsEvents::RaiseInterstitialLoadedEvent(const AdText& adId) {
    OnInterstitialLoadedEvent.Raise(adId);
}

void AdsEvents::RaiseInterstitialShownEvent(const AdText& adId) {
    OnInterstitialShownEvent.Raise(adId);
}

void AdsEvents::RaiseInterstitialClickedEvent(const AdText& adId) {
    OnInterstitialClickedEvent.Raise(adId);
}

void AdsEvents::RaiseInterstitialClosedEvent(const AdText& adId) {
    OnInterstitialClosedEvent.Raise(adId);
}

void AdsEvents::RaiseInterstitialExpiredEvent(const AdText& adId) {
    OnInterstitialExpiredEvent.Raise(adId);
}

// Interstitials have a single failure event, so a subscriber cannot tell from the event alone
// whether loading or showing failed. Rewarded and fullscreen videos split the two.
void AdsEvents::RaiseInterstitialFailedEvent(const AdText& adId, const AdText& error) {
    OnInterstitialFailedEvent.Raise(adId, error);
}

void AdsEvents::RaiseFullscreenVideoStartLoadEvent(const AdText& adId) {
    OnFullscreenVideoStartLoadEvent.Raise(adId);
}

void AdsEvents::RaiseFullscreenVideoLoadedEvent(const AdText& adId) {
    OnFullscreenVideoLoadedEvent.Raise(adId);
}

void AdsEvents::RaiseFullscreenVideoClosedEvent(const AdText& adId) {
    OnFullscreenVideoClosedEvent.Raise(adId);
}

void AdsEvents::RaiseFullscreenVideoExpiredEvent(const AdText& adId) {
    OnFullscreenVideoExpiredEvent.Raise(adId);
}

void AdsEvents::RaiseFullscreenVideoShownEvent(const AdText& adId) {
    OnFullscreenVideoShownEvent.Raise(adId);
}

void AdsEvents::RaiseFullscreenVideoFailedToLoadEvent(const AdText& adId, const AdText& error) {
    OnFullscreenVideoFailedToLoadEvent.Raise(adId, error);
}

void AdsEvents::RaiseFullscreenVideoFailedToPlayEvent(const AdText& adId, const AdText& error) {
    OnFullscreenVideoFailedToPlayEvent.Raise(adId, error);
}

void AdsEvents::RaiseBannerStartLoadEvent(const AdText& adId) {
    OnBannerStartLoadEvent.Raise(adId);
}

void AdsEvents::RaiseBannerLoadedEvent(const AdText& adId) {
    OnBannerLoadedEvent.Raise(adId);
}

void AdsEvents::RaiseBannerShownEvent(const AdText& adId) {
    OnBannerShownEvent.Raise(adId);
}

void AdsEvents::RaiseBannerClickedEvent(const AdText& adId) {
    OnBannerClickedEvent.Raise(adId);
}

void AdsEvents::RaiseBannerFailedEvent(const AdText& adId, const AdText& error) {
    OnBannerFailedEvent.Raise(adId, error);
}

// The method says Splash but the event it raises is called SplashVideo; the loaded pair below
// differs in the same way. The show, completed and failed events carry no Video in either name, so
// search for both spellings when tracing a splash ad.
void AdsEvents::RaiseSplashStartLoadEvent(const AdText& adId) {
    OnSplashVideoStartLoadEvent.Raise(adId);
}

void AdsEvents::RaiseSplashLoadedEvent(const AdText& adId) {
    OnSplashVideoLoadedEvent.Raise(adId);
}

void AdsEvents::RaiseSplashShowEvent(const AdText& adId) {
    OnSplashShowEvent.Raise(adId);
}

void AdsEvents::RaiseSplashCompletedEvent(const AdText& adId) {
    OnSplashCompletedEvent.Raise(adId);
}

void AdsEvents::RaiseSplashFailedEvent(const AdText& adId, const AdText& error) {
    OnSplashFailedEvent.Raise(adId, error);
}

// The list is written out by hand, with one Clear for each of the 32 events declared in the class.
// An event added there needs its line here too, or its subscribers would outlive a kit reset and
// be called in the next run. ResetAdKit calls this after resetting VeltoAds and before resetting
// the dispatcher, because subscribers may hold the ad provider and dropping them helps release it.
void AdsEvents::ClearAll() {
    OnRewardedVideoStartLoadEvent.Clear();
    OnRewardedVideoLoadedEvent.Clear();
    OnRewardedVideoGotRewardEvent.Clear();
    OnRewardedVideoClosedEvent.Clear();
    OnRewardedVideoExpiredEvent.Clear();
    OnRewardedVideoShownEvent.Clear();
    OnRewardedVideoFailedToLoadEvent.Clear();
    OnRewardedVideoFailedToPlayEvent.Clear();
    OnInterstitialStartLoadEvent.Clear();
    OnInterstitialLoadedEvent.Clear();
    OnInterstitialShownEvent.Clear();
    OnInterstitialClickedEvent.Clear();
    OnInterstitialClosedEvent.Clear();
    OnInterstitialExpiredEvent.Clear();
    OnInterstitialFailedEvent.Clear();
    OnFullscreenVideoStartLoadEvent.Clear();
    OnFullscreenVideoLoadedEvent.Clear();
    OnFullscreenVideoClosedEvent.Clear();
    OnFullscreenVideoExpiredEvent.Clear();
    OnFullscreenVideoShownEvent.Clear();
    OnFullscreenVideoFailedToLoadEvent.Clear();
    OnFullscreenVideoFailedToPlayEvent.Clear();
    OnBannerStartLoadEvent.Clear();
    OnBannerLoadedEvent.Clear();
    OnBannerShownEvent.Clear();
    OnBannerClickedEvent.Clear();
    OnBannerFailedEvent.Clear();
    OnSplashVideoStartLoadEvent.Clear();
    OnSplashVideoLoadedEvent.Clear();
    OnSplashShowEvent.Clear();
    OnSplashCompletedEvent.Clear();
    OnSplashFailedEvent.Clear();
}
