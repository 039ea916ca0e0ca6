#pragma once
// Turns the kit's ad events into analytics records, and throttles the facade's "no ad ready" record to one per 3 s
// of game time.
#include <string>

#include "ads/analytics/stat_data.h"

class AdReportManager {
public:
    static constexpr float kNotReadyInterval = 3;
    static AdReportManager& Instance();
    // Once per run: subscribes the 24 handlers.
    void Init();
    void OnAdNotLoadedWhenClick(const std::string& rewardAdId);
    bool initiated() const { return _initiated; }
    static void ResetForTests();

private:
    AdReportManager() = default;
    float _lastReportNotReadyTime = 0;
    bool _initiated = false;
};

struct AdReportManagerExt {
    static void ReportReward(StatData& data) { data.Report(); }
};
