#pragma once
// The event-analytics adapter and its bridge to the kit's Java wrapper "com.velto.mob.datarangers.SdkWrapper".
// Properties stop here: this adapter drops them.
#include <memory>
#include <string>
#include <string_view>

#include "ads/analytics/reporting.h"
#include "engine/platform/java_bridge.h"

class DataRangersAndroid {
public:
    static constexpr std::string_view kJavaClass = "com.velto.mob.datarangers.SdkWrapper";
    // Constructs the wrapper, then static "Init"(appId, appName, channel, false).
    static void Init(const std::string& appId, const std::string& appName, const std::string& channel);
    // Each call before Init does nothing: there is no handle to call through.
    static void StartLevel(const std::string& level);
    static void FinishLevel(const std::string& level);
    static void FailLevel(const std::string& level);
    static void CustomEvent(const std::string& eventId, const AnalyticsArgs& info);
    static void ReportRegister();
    static void ReportPurchase();
    // Whole seconds of real time since the last StartLevel, once; 0 without a start.
    static int32_t GetLevelDuration();
    static void ResetForTests();

private:
    static inline std::unique_ptr<qf::JavaObject> _sdkWrapper;
    static inline float s_levelStartTime = 0;
};

class AnalyticsDataRangers : public IAnalytics {
public:
    static constexpr std::string_view kTypeName = "AnalyticsDataRangers";
    AnalyticsVendor Vendor() const override { return AnalyticsVendor::DataRangers; }
    // Needs its entry: without one it raises a configuration error instead of reading through nothing.
    void Init(const AnalyticsConfig::Item* config) override;
    void StartLevel(const std::string& level) override { DataRangersAndroid::StartLevel(level); }
    void FinishLevel(const std::string& level) override { DataRangersAndroid::FinishLevel(level); }
    void FailLevel(const std::string& level, const std::string&) override { DataRangersAndroid::FailLevel(level); }
    void CustomEvent(const std::string& eventId, const AnalyticsArgs& info) override {
        DataRangersAndroid::CustomEvent(eventId, info);
    }
    void UpdateCommonProperty(const std::string&, const std::string&) override {}
    void UpdateUserProperty(const std::string&, const std::string&) override {}
    std::string_view ClassName() const override { return kTypeName; }

    void ReportRegister() { DataRangersAndroid::ReportRegister(); }
    void ReportPurchase() { DataRangersAndroid::ReportPurchase(); }
};
