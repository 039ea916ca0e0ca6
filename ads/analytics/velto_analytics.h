#pragma once
// The kit's analytics front: the composite of the game's analytics adapters and the launch bookkeeping (launch
// count, first and previous launch times, "app_enter").
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/analytics/reporting.h"

class VeltoAnalytics {
public:
    static constexpr std::string_view PREFS_LAUNCH_COUNT = "VeltoMob_AppLaunchCount";
    static constexpr std::string_view kRegisterTimeKey = "register_time";
    static constexpr std::string_view kLastEnterKey = "last_enter";

    static bool IsInited() { return s_inited; }
    static bool IsEnabled() { return s_implementation != nullptr; }

    // Each adapter gets the first entry of its vendor (or none) and joins the composite. A null config raises
    // "AnyalyticsConfig is null!"; an adapter's Init error leaves the front uninitialised and rises.
    static void Init(const std::vector<std::shared_ptr<IAnalytics>>& analyticses, const AnalyticsConfig* config);
    static void OnAppStarted();

    // Without the composite these do nothing.
    static void OnGameStarted(const std::string& level);
    static void OnGameFinished(const std::string& level);
    static void OnGameFailed(const std::string& level, const std::string& failCause);
    // Logs the event; sends it once the composite exists.
    static void TrackCustomEvent(const std::string& eventId, const AnalyticsArgs& info);
    static void UpdateCommonProperty(const std::string& key, const std::string& value);
    static void UpdateUserProperty(const std::string& key, const std::string& value);

    static int32_t GetAppLaunchCount();
    static std::string GetDateTimeString();
    static std::string registerTime();
    static void SetRegisterTime(const std::string& value);
    static std::string lastEnter();
    static void SetLastEnter(const std::string& value);

    static std::shared_ptr<CompositeAnalytics> implementation() { return s_implementation; }
    static void ResetForTests();

private:
    static inline bool s_inited = false;
    static inline std::shared_ptr<CompositeAnalytics> s_implementation;
};
