#pragma once
// The install-attribution reporter: registers one fixed account at start and turns the kit's rewarded-ad reports
// into three numbered attribution events.
#include <string_view>

#include "ads/analytics/reporting.h"

class TrackingIOAdReport : public IAdReport {
public:
    static constexpr std::string_view kTypeName = "TrackingIOAdReport";
    static constexpr const char* kAccount = "plumvaleDefaultUser";

    AnalyticsVendor Vendor() const override { return AnalyticsVendor::TrackingIO; }
    void Init(const AnalyticsConfig::Item& config) override;
    void OnUserGuideComplete() override {}
    void OnApplicationFocusChanged(bool) override {}
    void ReportAd(ReportAction action, const std::string& provider, const std::string& adId, bool success) override;
    std::string_view ClassName() const override { return kTypeName; }
};
