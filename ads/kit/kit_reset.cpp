#include "ads/kit/kit_reset.h"

#include "ads/ad_manager.h"
#include "ads/analytics/ad_report_manager.h"
#include "ads/analytics/data_rangers.h"
#include "ads/analytics/game_report_manager.h"
#include "ads/analytics/velto_analytics.h"
#include "ads/desktop/attribution_wrapper.h"
#include "ads/desktop/fake_mediation_wrapper.h"
#include "ads/kit/ad_display_conditions.h"
#include "ads/kit/ads_events.h"
#include "ads/kit/ads_server_config.h"
#include "ads/kit/backoff.h"
#include "ads/kit/engine_thread_dispatcher.h"
#include "ads/kit/velto_ads.h"
#include "ads/testing/bypass_ad.h"
#include "ads/testing/dummy_native_ads.h"
#include "ads/kit/velto_log.h"
#include "ads/kit/velto_mob.h"
#include "core/framework/singleton_registry.h"
#include "engine/content/scene.h"
#include "engine/platform/java_bridge.h"

void EnsureKitReset() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // A world reset and a forget of the game's singletons both start the kit from scratch.
    qf::AddResetHook("ads.kit", &ResetAdKit);
    RegisterSingleton(&ResetAdKit);
}

void ResetAdKit() {
    // The units hold the provider; dropping them and the event lists releases it, which joins a fake's worker
    // before the dispatcher and the other statics are cleared.
    VeltoAds::ResetForTests();
    AdsEvents::ClearAll();
    EngineThreadDispatcher::ResetForTests();
    VeltoMobBehaviour::ResetForTests();
    VeltoAnalytics::ResetForTests();
    VeltoLog::ResetForTests();
    BackoffBehaviour::ResetForTests();
    FirstLaunchNotDisplayConditions::ResetForTests();
    AdReportManager::ResetForTests();
    BypassAd::ResetForTests();
    DummyNativeAds::ResetForTests();
    GameReportManager::ResetForTests();
    AdManager::ResetForTests();
    DataRangersAndroid::ResetForTests();
    AttributionWrapper::ResetForTests();
    AdsServerConfig::ResetHost();
    FakeMediationWrapper::ResetConfiguration();
    qf::JavaDesktop::ClearCalls();
}
