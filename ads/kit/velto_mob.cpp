/*
 * Starts the kit and forwards the game's calls to the two services. VeltoMob holds no state of its
 * own: its Init fetches the scene component, whose InitAll loads the settings, then starts
 * analytics, then ads. Each service's IsInited guards its stage, so a repeated Init skips what is
 * done and still reports completion. VeltoAds::Init comes back to the same component to run its
 * server configuration routine.
 */
#include "ads/kit/velto_mob.h"

#include "ads/analytics/velto_analytics.h"
#include "ads/kit/ad_display_conditions.h"
#include "ads/kit/kit_reset.h"
#include "ads/kit/velto_ads.h"
#include "ads/kit/velto_settings.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/object/object.h"

// The initialiser of a function-local static runs once, so LoadSettings can call this on each
// start-up. If a registration throws, the static stays uninitialised and the next call tries
// again.
void RegisterKitSettings() {
    static const bool registered = [] {
        qf::Resources::RegisterSettings<VeltoSettings>("VeltoSettings");
        qf::Resources::RegisterSettings<VeltoMobLoader>("VeltoMobLoader");
        RegisterAdDisplayConditions();
        return true;
    }();
    (void)registered;
}

// ================= VeltoMobBehaviour =================

VeltoMobBehaviour& VeltoMobBehaviour::Instance() {
    EnsureKitReset();
    if (VeltoMobBehaviour* live = Existing()) return *live;
    qf::Object& o = qf::Object::Create(std::string(kObjectName));
    VeltoMobBehaviour& b = o.AddComponent<VeltoMobBehaviour>();
    s_instance = qf::Ref<VeltoMobBehaviour>(b);
    // The kit's routines run on this component, so it has to outlast the scene it was made in.
    qf::MarkSurviveLoads(o);
    return b;
}

// A component queued for destruction counts as gone although the reference still resolves, so
// Instance makes a fresh one instead of starting routines on a dying object.
VeltoMobBehaviour* VeltoMobBehaviour::Existing() {
    VeltoMobBehaviour* b = s_instance.tryGet();
    return b && !b->pendingDestroy() ? b : nullptr;
}

namespace {
// The action is taken by value so that the coroutine frame owns it during the wait; a reference
// could dangle by the time it is called.
qf::Routine InvokeRoutine(std::function<void()> action, float seconds) {
    co_await qf::WaitSeconds(seconds);
    if (action) action();
}
}  // namespace

// Uses s_instance directly and creates nothing, so Instance must have been called before.
qf::RoutineHandle VeltoMobBehaviour::InvokeAfter(std::function<void()> action, float seconds) {
    return s_instance->StartRoutine(InvokeRoutine(std::move(action), seconds));
}

void VeltoMobBehaviour::OnCreate() {
    if (object().parent() != nullptr) throw qf::InvalidOperationError("VeltoMob 的预设体必须在根节点层。");
    qf::Log::Info("[VeltoMob] VeltoMob " + std::string(VeltoMob::VERSION) + " started on object " + object().name());
}

// Goes in two steps, from the loader asset to the settings it points at. Each step has its own
// ConfigError, which tells a missing loader from a loader with nothing assigned.
std::shared_ptr<const VeltoSettings> VeltoMobBehaviour::LoadSettings() {
    RegisterKitSettings();
    auto loader = qf::Resources::Load<VeltoMobLoader>(VeltoMobLoader::DEFAULT_ASSET_NAME);
    if (!loader) throw qf::ConfigError("Resources 加载 VeltoSettingsLoader 失败！");
    auto settings = loader->GetSettings();
    if (!settings) throw qf::ConfigError("VeltoSettings is null!");
    return settings;
}

// The settings are loaded even when both services are already up. The local pointer keeps them
// alive while the stages use them by reference. An exception in an earlier stage leaves ads
// unstarted and onInitComplete uncalled.
void VeltoMobBehaviour::InitAll(const std::vector<std::shared_ptr<IAnalytics>>& analyticses,
                                std::shared_ptr<INativeAds> ad, const std::vector<std::shared_ptr<IAdReport>>& report,
                                std::function<void()> onInitComplete) {
    auto settings = LoadSettings();
    InitVeltoAnalytics(analyticses, *settings);
    InitVeltoAds(std::move(ad), report, *settings, std::move(onInitComplete));
}

void VeltoMobBehaviour::InitVeltoAnalytics(const std::vector<std::shared_ptr<IAnalytics>>& analyticses,
                                           const VeltoSettings& settings) {
    if (VeltoAnalytics::IsInited()) return;
    // A missing analytics section is passed on as null, whereas VeltoAds::Init throws for missing
    // ad slots. OnAppStarted sits behind the same guard, so a repeated InitAll does not send it
    // again.
    VeltoAnalytics::Init(analyticses, settings.AndroidAnalytics ? &*settings.AndroidAnalytics : nullptr);
    VeltoAnalytics::OnAppStarted();
}

// On a repeated call the new provider and reporters are dropped and onComplete runs at once. That
// can happen before the first caller's callback, which may still be waiting for the server.
void VeltoMobBehaviour::InitVeltoAds(std::shared_ptr<INativeAds> ad,
                                     const std::vector<std::shared_ptr<IAdReport>>& report,
                                     const VeltoSettings& settings, std::function<void()> onComplete) {
    if (VeltoAds::IsInited()) {
        if (onComplete) onComplete();
        return;
    }
    VeltoAds::Init(std::move(ad), report, settings, std::move(onComplete));
}

// ================= VeltoMob =================

void VeltoMob::Init(const std::vector<std::shared_ptr<IAnalytics>>& analyticses, std::shared_ptr<INativeAds> ad,
                    const std::vector<std::shared_ptr<IAdReport>>& report, std::function<void()> onInitComplete) {
    VeltoMobBehaviour::Instance().InitAll(analyticses, std::move(ad), report, std::move(onInitComplete));
}

// Needs a provider as well as activeOnServer, so it is false after a start-up with provider None
// even though that start-up counts as done.
bool VeltoMob::IsAdsServiceEnabled() {
    return VeltoAds::IsEnabled();
}

bool VeltoMob::IsRewardedVdieoAdAvailable(int index) {
    return VeltoAds::IsRewardedVideoAvailable(index);
}

int VeltoMob::GetRewardIndex(bool express) {
    return VeltoAds::GetRewardAdIndex(express);
}

// The click goes out first, so a press with nothing loaded is still reported.
bool VeltoMob::PrepareToShowRewardAd(int index) {
    VeltoAds::OnAdButtonClick(index);
    return IsRewardedVdieoAdAvailable(index);
}

void VeltoMob::ShowRewardedVideoAd(int index, const std::string& extra,
                                   std::function<void(bool, const std::string&, const AdText&)> onComplete) {
    VeltoAds::ShowRewardedVideo(index, extra, std::move(onComplete));
}

bool VeltoMob::IsInterstitialAdAvailable() {
    return VeltoAds::IsInterstitialAvailable();
}

void VeltoMob::ShowInterstitialAd(std::function<void()> onComplete) {
    VeltoAds::ShowInterstitial(std::move(onComplete));
}

bool VeltoMob::IsFullscreenVideoAdAvailable() {
    return VeltoAds::IsFullscreenVideoAvailable();
}

void VeltoMob::ShowFullscreenVideoAd(std::function<void()> onComplete) {
    VeltoAds::ShowFullscreenVideo(std::move(onComplete));
}

bool VeltoMob::IsBannerAdAvailable() {
    return VeltoAds::IsBannerAvailable();
}

// Throws without a banner unit instead of calling onAdFail, so ask IsBannerAdAvailable first.
void VeltoMob::ShowBannerAd(bool isAtBottom, std::function<void()> onAdDisplay, std::function<void()> onAdFail) {
    VeltoAds::ShowBanner(isAtBottom, std::move(onAdDisplay), std::move(onAdFail));
}

void VeltoMob::HideBannerAd() {
    VeltoAds::HideBanner();
}

bool VeltoMob::IsSplashAdAvailable() {
    return VeltoAds::IsSplashAvailable();
}

void VeltoMob::ShowSplashAd(std::function<void()> onComplete, bool autoCleanup) {
    VeltoAds::ShowSplash(std::move(onComplete), autoCleanup);
}

void VeltoMob::CleanupSplashAd() {
    VeltoAds::CleanupSplash();
}

void VeltoMob::OnUserGuideComplete() {
    VeltoAds::OnUserGuideComplete();
}

bool VeltoMob::IsAnalyticsEnabled() {
    return VeltoAnalytics::IsEnabled();
}

void VeltoMob::OnGameStarted(const std::string& level) {
    VeltoAnalytics::OnGameStarted(level);
}

void VeltoMob::OnGameFinished(const std::string& level) {
    VeltoAnalytics::OnGameFinished(level);
}

void VeltoMob::OnGameFailed(const std::string& level, const std::string& failCause) {
    VeltoAnalytics::OnGameFailed(level, failCause);
}

// Only the presence of a colon is checked: "level:3" is sent as a list of one entry, "a:b:c"
// passes too, and "level3" throws. TrackCustomEvents forwards its list without this check.
void VeltoMob::TrackCustomEvent(const std::string& eventId, const std::optional<std::string>& info) {
    if (!info) {
        VeltoAnalytics::TrackCustomEvent(eventId, std::nullopt);
        return;
    }
    if (info->find(':') == std::string::npos) throw qf::ArgumentError("信息必须用:分隔key和value");
    VeltoAnalytics::TrackCustomEvent(eventId, std::vector<std::string>{*info});
}

void VeltoMob::TrackCustomEvents(const std::string& eventId, const AnalyticsArgs& info) {
    VeltoAnalytics::TrackCustomEvent(eventId, info);
}

void VeltoMob::UpdateCommonProperty(const std::string& key, const std::string& value) {
    VeltoAnalytics::UpdateCommonProperty(key, value);
}

void VeltoMob::UpdateUserProperty(const std::string& key, const std::string& value) {
    VeltoAnalytics::UpdateUserProperty(key, value);
}
