/*
 * Declares the static events through which ad outcomes reach the rest of the program, with a raise
 * method for each. The template arguments of an event fix how many texts its subscribers receive,
 * and the raise method of the same happening takes exactly that many. On Android a Java callback
 * becomes a queued action, the main thread runs it, and it calls one raise method here. Since all
 * the state is static, subscriptions are shared by the whole program and last until they are
 * removed or ClearAll runs.
 */
#pragma once
// The ad kit's hub of ad events: one event per format and happening. Every payload text is nullable: a Java null
// reaches every subscriber as null, distinct from "". Subscribing is safe from any thread; raises happen on the
// main thread only.
#include <optional>
#include <string>

#include "ads/kit/ad_event.h"

using AdText = std::optional<std::string>;

// A new happening needs an event, a raise method and a line in ClearAll, and the parameter count
// must agree in the first two. The members are inline statics, so every source file that includes
// this header shares one object per event. No instance of the class is needed.
class AdsEvents {
public:
    static inline AdEvent<AdText> OnRewardedVideoStartLoadEvent;
    static inline AdEvent<AdText> OnRewardedVideoLoadedEvent;
    // The two texts are adId and then extra. Shown and closed events of rewarded videos have the
    // same shape, so a listener can match the extra value across the steps of one showing.
    static inline AdEvent<AdText, AdText> OnRewardedVideoGotRewardEvent;
    static inline AdEvent<AdText, AdText> OnRewardedVideoClosedEvent;
    static inline AdEvent<AdText> OnRewardedVideoExpiredEvent;
    static inline AdEvent<AdText, AdText> OnRewardedVideoShownEvent;
    static inline AdEvent<AdText, AdText> OnRewardedVideoFailedToLoadEvent;
    // Order of the texts: adId, error, extra.
    static inline AdEvent<AdText, AdText, AdText> OnRewardedVideoFailedToPlayEvent;
    static inline AdEvent<AdText> OnInterstitialStartLoadEvent;
    static inline AdEvent<AdText> OnInterstitialLoadedEvent;
    static inline AdEvent<AdText> OnInterstitialShownEvent;
    static inline AdEvent<AdText> OnInterstitialClickedEvent;
    static inline AdEvent<AdText> OnInterstitialClosedEvent;
    static inline AdEvent<AdText> OnInterstitialExpiredEvent;
    // The texts are adId and error. This covers every interstitial failure, as there is no
    // separate event for load and play.
    static inline AdEvent<AdText, AdText> OnInterstitialFailedEvent;
    static inline AdEvent<AdText> OnFullscreenVideoStartLoadEvent;
    static inline AdEvent<AdText> OnFullscreenVideoLoadedEvent;
    static inline AdEvent<AdText> OnFullscreenVideoClosedEvent;
    static inline AdEvent<AdText> OnFullscreenVideoExpiredEvent;
    // Unlike its rewarded counterpart, this event has no extra: the show request for fullscreen
    // videos takes no such text.
    static inline AdEvent<AdText> OnFullscreenVideoShownEvent;
    static inline AdEvent<AdText, AdText> OnFullscreenVideoFailedToLoadEvent;
    static inline AdEvent<AdText, AdText> OnFullscreenVideoFailedToPlayEvent;
    static inline AdEvent<AdText> OnBannerStartLoadEvent;
    static inline AdEvent<AdText> OnBannerLoadedEvent;
    static inline AdEvent<AdText> OnBannerShownEvent;
    static inline AdEvent<AdText> OnBannerClickedEvent;
    static inline AdEvent<AdText, AdText> OnBannerFailedEvent;
    // This event and the next are raised by RaiseSplashStartLoadEvent and RaiseSplashLoadedEvent,
    // whose names lack the word Video.
    static inline AdEvent<AdText> OnSplashVideoStartLoadEvent;
    static inline AdEvent<AdText> OnSplashVideoLoadedEvent;
    static inline AdEvent<AdText> OnSplashShowEvent;
    static inline AdEvent<AdText> OnSplashCompletedEvent;
    static inline AdEvent<AdText, AdText> OnSplashFailedEvent;

    // The raise methods take their texts by const reference, so a caller that defers the raise
    // must keep its own copies until it runs. The type makes null and "" different arguments:
    // std::nullopt is a missing text, while an empty string is a present one.
    static void RaiseRewardedVideoStartLoadEvent(const AdText& adId);
    static void RaiseRewardedVideoLoadedEvent(const AdText& adId);
    static void RaiseRewardedVideoGotRewardEvent(const AdText& adId, const AdText& extra);
    static void RaiseRewardedVideoClosedEvent(const AdText& adId, const AdText& extra);
    static void RaiseRewardedVideoExpiredEvent(const AdText& adId);
    static void RaiseRewardedVideoShownEvent(const AdText& adId, const AdText& extra);
    static void RaiseRewardedVideoFailedToLoadEvent(const AdText& adId, const AdText& error);
    static void RaiseRewardedVideoFailedToPlayEvent(const AdText& adId, const AdText& error, const AdText& extra);
    static void RaiseInterstitialStartLoadEvent(const AdText& adId);
    static void RaiseInterstitialLoadedEvent(const AdText& adId);
    static void RaiseInterstitialShownEvent(const AdText& adId);
    static void RaiseInterstitialClickedEvent(const AdText& adId);
    static void RaiseInterstitialClosedEvent(const AdText& adId);
    static void RaiseInterstitialExpiredEvent(const AdText& adId);
    // In each failure raise the error directly follows adId.
    static void RaiseInterstitialFailedEvent(const AdText& adId, const AdText& error);
    static void RaiseFullscreenVideoStartLoadEvent(const AdText& adId);
    static void RaiseFullscreenVideoLoadedEvent(const AdText& adId);
    static void RaiseFullscreenVideoClosedEvent(const AdText& adId);
    static void RaiseFullscreenVideoExpiredEvent(const AdText& adId);
    static void RaiseFullscreenVideoShownEvent(const AdText& adId);
    static void RaiseFullscreenVideoFailedToLoadEvent(const AdText& adId, const AdText& error);
    static void RaiseFullscreenVideoFailedToPlayEvent(const AdText& adId, const AdText& error);
    static void RaiseBannerStartLoadEvent(const AdText& adId);
    static void RaiseBannerLoadedEvent(const AdText& adId);
    static void RaiseBannerShownEvent(const AdText& adId);
    static void RaiseBannerClickedEvent(const AdText& adId);
    static void RaiseBannerFailedEvent(const AdText& adId, const AdText& error);
    static void RaiseSplashStartLoadEvent(const AdText& adId);
    static void RaiseSplashLoadedEvent(const AdText& adId);
    static void RaiseSplashShowEvent(const AdText& adId);
    static void RaiseSplashCompletedEvent(const AdText& adId);
    static void RaiseSplashFailedEvent(const AdText& adId, const AdText& error);

    // Every list back to empty (program start).
    static void ClearAll();
};
