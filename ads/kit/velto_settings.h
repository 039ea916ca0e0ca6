#pragma once
// The kit's settings assets: the loader found by the name "VeltoMobLoader", which points at the settings. Only the
// Android members are read; the iOS ones exist as data.
#include <memory>
#include <optional>
#include <string_view>

#include "ads/analytics/analytics_config.h"
#include "ads/kit/ad_slots.h"
#include "engine/content/resources.h"

class VeltoSettings : public qf::Settings {
public:
    std::optional<AdSlots> AndroidAdSlots;
    std::optional<AdSlots> iOSAdSlots;
    std::optional<AnalyticsConfig> AndroidAdReport;
    std::optional<AnalyticsConfig> iOSAdReport;
    std::optional<AnalyticsConfig> AndroidAnalytics;
    std::optional<AnalyticsConfig> iOSAnalytics;

    template <class V>
    void Describe(V& v) {
        v("AndroidAdSlots", AndroidAdSlots);
        v("iOSAdSlots", iOSAdSlots);
        v("AndroidAdReport", AndroidAdReport);
        v("iOSAdReport", iOSAdReport);
        v("AndroidAnalytics", AndroidAnalytics);
        v("iOSAnalytics", iOSAnalytics);
    }
};

class VeltoMobLoader : public qf::Settings {
public:
    static constexpr std::string_view DEFAULT_ASSET_NAME = "VeltoMobLoader";
    std::shared_ptr<const VeltoSettings> _settings;

    std::shared_ptr<const VeltoSettings> GetSettings() const { return _settings; }

    template <class V>
    void Describe(V& v) {
        v("_settings", _settings);
    }
};

// Registers the kit's settings kinds (idempotent).
void RegisterKitSettings();
