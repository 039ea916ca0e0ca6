/*
 * Forwards analytics calls to static methods of the Java wrapper and measures how long a level
 * took. The wrapper pointer doubles as the sign that Init has run. Both it and the level clock are
 * static, so all adapter objects share them. StartLevel sets the clock, and finishing or failing
 * the level reads and clears it.
 */
#include "ads/analytics/data_rangers.h"

#include <cmath>

#include "ads/kit/kit_reset.h"
#include "engine/base/errors.h"
#include "engine/frame/time.h"

void DataRangersAndroid::Init(const std::string& appId, const std::string& appName, const std::string& channel) {
    EnsureKitReset();
    _sdkWrapper = std::make_unique<qf::JavaObject>(std::string(kJavaClass));
    _sdkWrapper->CallStatic("Init", appId, appName, channel, false);
}

void DataRangersAndroid::StartLevel(const std::string& level) {
    if (!_sdkWrapper) return;
    s_levelStartTime = qf::Time::realTime();
    _sdkWrapper->CallStatic("StartLevel", level);
}

void DataRangersAndroid::FinishLevel(const std::string& level) {
    if (!_sdkWrapper) return;
    _sdkWrapper->CallStatic("FinishLevel", level, GetLevelDuration());
}

void DataRangersAndroid::FailLevel(const std::string& level) {
    if (!_sdkWrapper) return;
    _sdkWrapper->CallStatic("FailLevel", level, GetLevelDuration());
}

void DataRangersAndroid::CustomEvent(const std::string& eventId, const AnalyticsArgs& info) {
    if (!_sdkWrapper) return;
    _sdkWrapper->CallStatic("CustomEvent", eventId, qf::JavaStringArray(info));
}

void DataRangersAndroid::ReportRegister() {
    if (!_sdkWrapper) return;
    _sdkWrapper->CallStatic("ReportRegister");
}

void DataRangersAndroid::ReportPurchase() {
    if (!_sdkWrapper) return;
    _sdkWrapper->CallStatic("ReportPurchase");
}

// Started at 100.0 and asked at 163.7, it gives 63; asked again without a new start, it gives 0.
int32_t DataRangersAndroid::GetLevelDuration() {
    if (!(s_levelStartTime > 0)) return 0;
    const float d = qf::Time::realTime() - s_levelStartTime;
    s_levelStartTime = 0;
    if (!(d >= 0)) return 0;
    // As a float this limit rounds up to 2147483648. The next smaller float still fits an int32_t,
    // so the cast below cannot overflow.
    if (d >= 2147483647.0f) return INT32_MAX;
    return static_cast<int32_t>(std::trunc(d));
}

void DataRangersAndroid::ResetForTests() {
    _sdkWrapper.reset();
    s_levelStartTime = 0;
}

void AnalyticsDataRangers::Init(const AnalyticsConfig::Item* config) {
    if (!config) throw qf::ConfigError("AnalyticsDataRangers: no configuration entry for DataRangers");
    DataRangersAndroid::Init(config->appId, config->appName, config->channel);
}
