/*
 * Passes ad requests to a Java object and gives it a receiver for the answers. Init checks the
 * provider and builds both ends; the other requests go through Wrapper(), which throws until that
 * has happened. Outcomes return through AdsAndroidCallbacks and the main-thread queue to
 * AdsEvents.
 */
#include "ads/kit/tt_abu_android_native_ads.h"

#include "engine/base/errors.h"
#include "engine/frame/app.h"

void TTAbuAndroidNativeAds::Init(const AdSlots& adSlots) {
    if (adSlots.Provider != ProviderType::TouTiao)
        throw qf::ConfigError("The provider type of AdSlots is not matched! Expecting TouTiao.");
    _providerName = qf::EnumInfo<ProviderType>::Name(adSlots.Provider);
    // The receiver is made before the Java object because the Java Init call takes it as an
    // argument. Creating it also ensures the dispatcher exists before any callback can arrive.
    _callbacks = std::make_shared<AdsAndroidCallbacks>();
    _ttAds = std::make_unique<qf::JavaObject>(std::string(kJavaClass));
    _ttAds->Call("Init", adSlots.AdsAppId, qf::App::productName(), false, _callbacks);
}

// The forwarding calls need Init's Java object; without it the bridge has nothing to call.
qf::JavaObject& TTAbuAndroidNativeAds::Wrapper() {
    if (!_ttAds) throw qf::InvalidOperationError("the ad provider is not initialised");
    return *_ttAds;
}

// The express flag is dropped, so both values make the same Java call.
void TTAbuAndroidNativeAds::LoadRewardedVideoAd(const std::string& adId, bool /*express*/) {
    Wrapper().Call("LoadRewardedVideoAd", adId);
}

void TTAbuAndroidNativeAds::ShowRewardedVideoAd(const std::string& adId, const std::string& extra) {
    Wrapper().Call("ShowRewardedVideoAd", adId, extra);
}

void TTAbuAndroidNativeAds::LoadInterstitialAd(const std::string& adId) {
    Wrapper().Call("LoadInterstitialAd", adId);
}

void TTAbuAndroidNativeAds::ShowInterstitialAd() {
    Wrapper().Call("ShowInterstitialAd");
}

void TTAbuAndroidNativeAds::LoadFullscreenVideoAd(const std::string& adId) {
    Wrapper().Call("LoadFullscreenVideoAd", adId);
}

void TTAbuAndroidNativeAds::ShowFullscreenVideoAd() {
    Wrapper().Call("ShowFullscreenVideoAd");
}

void TTAbuAndroidNativeAds::DisplayBannerAd(const std::string& adId, BannerAdPosition adPosition) {
    // The enum is cast to a plain integer for the bridge: Bottom is sent as 0 and Top as 1.
    Wrapper().Call("DisplayBannerAd", adId, static_cast<int32_t>(adPosition));
}

void TTAbuAndroidNativeAds::RemoveBannerAd() {
    Wrapper().Call("RemoveBannerAd");
}

void TTAbuAndroidNativeAds::ShowSplashAd(const std::string& adId) {
    Wrapper().Call("ShowSplashAd", adId);
}
