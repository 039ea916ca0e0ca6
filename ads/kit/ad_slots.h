/*
 * Holds plain settings data that a visitor can walk: each Describe template hands the visitor its
 * fields one by one under their own names. One generic visitor type can thus handle AdSlots and
 * its nested RewardAd entries without knowing either layout.
 */
#pragma once
// The kit's ad-slot settings: which ad network, its application key and the ad ids per format. AdsAppId is a
// deployment secret: it goes to the provider and is never logged.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/enum_info.h"

// The numbers are explicit, so reordering the entries does not change their values. A new entry
// also needs its name in the QF_ENUM_NAMES list below.
enum class ProviderType : int32_t {
    None = 0,
    GuangDianTong = 1,
    TouTiao = 2,
    HuoXingRen = 3,
    AdTiming = 4,
    OHayo = 5,
    FineBoost = 6,
    快手融合 = 7
};
QF_ENUM_NAMES(ProviderType, "ProviderType", {ProviderType::None, "None"},
              {ProviderType::GuangDianTong, "GuangDianTong"}, {ProviderType::TouTiao, "TouTiao"},
              {ProviderType::HuoXingRen, "HuoXingRen"}, {ProviderType::AdTiming, "AdTiming"},
              {ProviderType::OHayo, "OHayo"}, {ProviderType::FineBoost, "FineBoost"},
              {ProviderType::快手融合, "快手融合"});

struct AdSlots {
    struct RewardAd {
        std::string adId;
        bool express = false;
        template <class V>
        void Describe(V& v) {
            v("adId", adId);
            v("express", express);
        }
    };

    ProviderType Provider = ProviderType::None;
    std::string AdsAppId;
    bool UseConfigOnServer = false;
    // Rewarded video takes a list, each entry with its own express flag; the other formats have
    // one id each, empty by default.
    std::vector<RewardAd> RewardVideoAdIds;
    std::string InterstitialAdId;
    std::string FullscreenVideoAdId;
    std::string BannerAdId;
    std::string SplashAdId;
    bool DontDisplaySplashOnFirstLaunch = true;

    // A field left out here is not seen by any visitor, so a new member needs its own line.
    template <class V>
    void Describe(V& v) {
        v("Provider", Provider);
        v("AdsAppId", AdsAppId);
        v("UseConfigOnServer", UseConfigOnServer);
        v("RewardVideoAdIds", RewardVideoAdIds);
        v("InterstitialAdId", InterstitialAdId);
        v("FullscreenVideoAdId", FullscreenVideoAdId);
        v("BannerAdId", BannerAdId);
        v("SplashAdId", SplashAdId);
        v("DontDisplaySplashOnFirstLaunch", DontDisplaySplashOnFirstLaunch);
    }
};
