/*
 * Builds ad units from the configured slots and keeps them in static fields that the availability,
 * show and hide calls read. Init goes first and works in a fixed order: slots, reporters,
 * provider, then units, which are created with the provider. An empty ad id leaves its unit null.
 * Most show calls then complete at once, while the banner calls throw.
 */
#include "ads/kit/velto_ads.h"

#include "ads/kit/kit_reset.h"
#include "ads/kit/velto_mob.h"
#include "ads/kit/velto_settings.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

// Missing slots, a missing report configuration, a reporter without an entry and a null provider
// end in ConfigError before a unit is created. s_inited is not set on those paths, so InitVeltoAds
// does not skip a later attempt.
void VeltoAds::Init(std::shared_ptr<INativeAds> ad, const std::vector<std::shared_ptr<IAdReport>>& adReport,
                    const VeltoSettings& settings, std::function<void()> onInited) {
    EnsureKitReset();
    if (!settings.AndroidAdSlots) throw qf::ConfigError("AdSlots is null!");
    _adSlots = *settings.AndroidAdSlots;
    const AdSlots& slots = *_adSlots;

    // With provider None the arguments are ignored and no units are made. The flag is raised
    // before the callback, which can therefore call GetRewardAdIndex without an exception.
    if (slots.Provider == ProviderType::None) {
        s_inited = true;
        if (onInited) onInited();
        return;
    }

    if (!settings.AndroidAdReport) throw qf::ConfigError("AdReport configuration is null!");
    auto composite = std::make_shared<CompositeAdReport>();
    for (const auto& report : adReport) {
        if (!report) continue;
        const AnalyticsConfig::Item* entry = settings.AndroidAdReport->Find(report->Vendor());
        if (!entry)
            throw qf::ConfigError("no ad-report configuration entry for " +
                                  qf::EnumInfo<AnalyticsVendor>::Name(report->Vendor()));
        report->Init(*entry);
        composite->Add(report);
    }
    // Published only after the loop, so a reporter without configuration never leaves a
    // half-filled composite here.
    _adReport = composite;

    CreateNativeAds(std::move(ad), slots);

    // The table keeps the positions of RewardVideoAdIds, so one index fits both. Ids "a", "", "c"
    // give three entries with a null at 1; an empty first id gives no table at all.
    const auto& rewarded = slots.RewardVideoAdIds;
    if (!rewarded.empty() && !rewarded[0].adId.empty()) {
        s_rewardedVideoAds.emplace(rewarded.size());
        for (size_t i = 0; i < rewarded.size(); ++i)
            if (!rewarded[i].adId.empty())
                (*s_rewardedVideoAds)[i] = RewardedVideoAd::Create(s_nativeAds, rewarded[i].adId, rewarded[i].express);
    }
    if (!slots.InterstitialAdId.empty()) s_interstitialAd = InterstitialAd::Create(s_nativeAds, slots.InterstitialAdId);
    if (!slots.FullscreenVideoAdId.empty())
        s_fullscreenVideoAd = FullscreenVideoAd::Create(s_nativeAds, slots.FullscreenVideoAdId);
    if (!slots.BannerAdId.empty()) s_bannerAd = BannerAd::Create(s_nativeAds, slots.BannerAdId);
    if (!slots.SplashAdId.empty())
        s_splashAd = SplashAd::Create(s_nativeAds, slots.SplashAdId, slots.DontDisplaySplashOnFirstLaunch);

    // The callback is parked before the routine starts because OnServerConfigResponse collects it
    // from s_onInited. Init itself does not wait for the answer.
    if (slots.UseConfigOnServer && AdsServerConfig::ShouldCheckServerConfig()) {
        s_onInited = std::move(onInited);
        VeltoMobBehaviour::Instance().StartRoutine(
            AdsServerConfig::CheckServerConfig(&VeltoAds::OnServerConfigResponse));
    } else if (onInited) {
        onInited();
    }
    s_inited = true;
}

void VeltoAds::CreateNativeAds(std::shared_ptr<INativeAds> ad, const AdSlots& adSlots) {
    if (!ad) throw qf::ConfigError("the ad provider is null");
    s_nativeAds = std::move(ad);
    s_nativeAds->Init(adSlots);
    autoLoad = s_nativeAds->ShouldEnableAutoLoad();
    qf::Log::Info("[VeltoAds] Init ads with provider " + s_nativeAds->GetProviderName().value_or("") +
                  ", autoload: " + (autoLoad ? "True" : "False"));
}

// Gives the first position with a matching express flag: false, true, true give 1 for true. Check
// for -1 before using the result, since RewardedAt rejects it once a table exists.
int VeltoAds::GetRewardAdIndex(bool express) {
    if (!s_inited) throw qf::InvalidOperationError("还没有初始化");
    if (!_adSlots) return -1;
    const auto& ids = _adSlots->RewardVideoAdIds;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i].express == express) return static_cast<int>(i);
    return -1;
}

// Null means no table or a slot with an empty id. The range is checked only against an existing
// table: with two entries index 2 throws, with no table it returns null.
RewardedVideoAd* VeltoAds::RewardedAt(int index) {
    if (!s_rewardedVideoAds) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= s_rewardedVideoAds->size())
        throw qf::ArgumentError("rewarded slot index " + std::to_string(index) + " is out of range");
    return (*s_rewardedVideoAds)[static_cast<size_t>(index)].get();
}

bool VeltoAds::IsRewardedVideoAvailable(int index) {
    RewardedVideoAd* unit = RewardedAt(index);
    return unit && unit->IsLoaded();
}

// Without a loaded unit the callback gets false at once, with extra handed back. If RewardedAt
// throws, the callback is not called.
void VeltoAds::ShowRewardedVideo(int index, const std::string& extra,
                                 std::function<void(bool, const std::string&, const AdText&)> onComplete) {
    RewardedVideoAd* unit = RewardedAt(index);
    const std::string i = std::to_string(index);
    if (unit && unit->IsLoaded()) {
        qf::Log::Info("[VeltoAds] Displaying a rewarded video ad with index: " + i);
        unit->OnCompleted = std::move(onComplete);
        unit->Show(extra);
        return;
    }
    if (unit)
        qf::Log::Info("[VeltoAds] Rewarded video ad is not loaded yet. Index: " + i);
    else
        qf::Log::Info("[VeltoAds] No registered rewarded video ad slot. Index: " + i);
    if (onComplete) onComplete(false, "", extra);
}

bool VeltoAds::IsInterstitialAvailable() {
    return s_interstitialAd && s_interstitialAd->IsLoaded();
}

bool VeltoAds::IsFullscreenVideoAvailable() {
    return s_fullscreenVideoAd && s_fullscreenVideoAd->IsLoaded();
}

void VeltoAds::ShowInterstitial(std::function<void()> onComplete) {
    if (IsInterstitialAvailable()) {
        // This copy keeps the unit alive through Show even if the static pointer is reset
        // meanwhile.
        auto unit = s_interstitialAd;
        unit->OnCompleted = std::move(onComplete);
        unit->Show();
        return;
    }
    qf::Log::Info(s_interstitialAd ? "[VeltoAds] Intersitial ad is not loaded yet."
                                   : "[VeltoAds] No registered intersitial ad slot.");
    if (onComplete) onComplete();
}

void VeltoAds::ShowFullscreenVideo(std::function<void()> onComplete) {
    if (IsFullscreenVideoAvailable()) {
        auto unit = s_fullscreenVideoAd;
        unit->OnCompleted = std::move(onComplete);
        unit->Show();
        return;
    }
    qf::Log::Info(s_fullscreenVideoAd ? "[VeltoAds] Fullscreen ad is not loaded yet."
                                      : "[VeltoAds] No registered fullscreen ad slot.");
    if (onComplete) onComplete();
}

// Both handlers are replaced on each call, even by empty ones. They go in before Show so that a
// provider answering synchronously finds them.
void VeltoAds::ShowBanner(bool isAtBottom, std::function<void()> onAdDisplayed, std::function<void()> onAdFailed) {
    if (!s_bannerAd) throw qf::InvalidOperationError("no banner ad unit");
    s_bannerAd->OnAdShown = std::move(onAdDisplayed);
    s_bannerAd->OnAdFailed = std::move(onAdFailed);
    s_bannerAd->Show(isAtBottom ? BannerAdPosition::Bottom : BannerAdPosition::Top);
}

void VeltoAds::HideBanner() {
    if (!s_bannerAd) throw qf::InvalidOperationError("no banner ad unit");
    s_bannerAd->Hide();
}

void VeltoAds::ShowSplash(std::function<void()> onComplete, bool autoCleanup) {
    if (!s_splashAd) {
        if (onComplete) onComplete();
        return;
    }
    auto unit = s_splashAd;  // a clean-up inside Show must not free the unit under it
    unit->onComplete = std::move(onComplete);
    if (autoCleanup) unit->cleanupAction = &VeltoAds::CleanupSplash;
    unit->Show();
}

// The static pointer is emptied before Destroy, so a nested call returns at the check and
// IsSplashAvailable already says no.
void VeltoAds::CleanupSplash() {
    if (!s_splashAd) return;
    auto unit = std::move(s_splashAd);
    s_splashAd = nullptr;
    unit->Destroy();
}

// An empty response still finishes start-up. The static is cleared before the callback runs, so a
// second response cannot run it again.
void VeltoAds::OnServerConfigResponse(std::optional<ConfigResponse> response) {
    if (response) AdsServerConfig::ApplyServerConfig(*response);
    if (s_onInited) {
        auto cb = std::move(s_onInited);
        s_onInited = nullptr;
        cb();
    }
}

void VeltoAds::OnUserGuideComplete() {
    if (_adReport) _adReport->OnUserGuideComplete();
}

void VeltoAds::ReportAd(ReportAction action, const std::string& provider, const std::string& adId, bool success) {
    if (_adReport) _adReport->ReportAd(action, provider, adId, success);
}

// The click is reported whether or not an ad is loaded, but a slot without a unit reports nothing.
void VeltoAds::OnAdButtonClick(int index) {
    RewardedVideoAd* unit = RewardedAt(index);
    if (!unit || !_adReport || !_adSlots) return;
    _adReport->ReportAd(ReportAction::Click, qf::EnumInfo<ProviderType>::Name(_adSlots->Provider), unit->AdId(), true);
}

void VeltoAds::ResetForTests() {
    s_rewardedVideoAds.reset();
    s_interstitialAd.reset();
    s_fullscreenVideoAd.reset();
    s_bannerAd.reset();
    s_splashAd.reset();
    s_nativeAds.reset();  // the units' handlers still hold it until the event lists are cleared
    autoLoad = true;
    activeOnServer = true;
    s_inited = false;
    s_onInited = nullptr;
    _adSlots.reset();
    _adReport.reset();
}
