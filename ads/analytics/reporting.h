#pragma once
// The kit's two reporting channels and their composites: analytics adapters (custom events, levels, properties) and
// ad reporters (clicks, shows, completions). A composite fans each call out in list order; the first exception
// stops the fan-out and reaches the caller.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/analytics/analytics_config.h"

using AnalyticsArgs = std::optional<std::vector<std::string>>;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual AnalyticsVendor Vendor() const = 0;
    // `config` is the vendor's entry, or null when the settings have none.
    virtual void Init(const AnalyticsConfig::Item* config) = 0;
    virtual void StartLevel(const std::string& level) = 0;
    virtual void FinishLevel(const std::string& level) = 0;
    virtual void FailLevel(const std::string& level, const std::string& failCause) = 0;
    virtual void CustomEvent(const std::string& eventId, const AnalyticsArgs& info) = 0;
    virtual void UpdateCommonProperty(const std::string& key, const std::string& value) = 0;
    virtual void UpdateUserProperty(const std::string& key, const std::string& value) = 0;
    // The class name without namespace, for the composite's log.
    virtual std::string_view ClassName() const = 0;
};

class IAdReport {
public:
    virtual ~IAdReport() = default;
    virtual AnalyticsVendor Vendor() const = 0;
    virtual void Init(const AnalyticsConfig::Item& config) = 0;
    virtual void OnUserGuideComplete() = 0;
    virtual void OnApplicationFocusChanged(bool focus) = 0;
    virtual void ReportAd(ReportAction action, const std::string& provider, const std::string& adId, bool success) = 0;
    virtual std::string_view ClassName() const = 0;
};

class CompositeAnalytics : public IAnalytics {
public:
    static constexpr std::string_view kTypeName = "CompositeAnalytics";
    // Appends (duplicates allowed) and logs "CompositeAnalytics.Add: <class>".
    void Add(std::shared_ptr<IAnalytics> impl);
    const std::vector<std::shared_ptr<IAnalytics>>& list() const { return _list; }

    AnalyticsVendor Vendor() const override { return AnalyticsVendor::None; }
    void Init(const AnalyticsConfig::Item*) override {}
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level) override;
    void FailLevel(const std::string& level, const std::string& failCause) override;
    void CustomEvent(const std::string& eventId, const AnalyticsArgs& info) override;
    void UpdateCommonProperty(const std::string& key, const std::string& value) override;
    void UpdateUserProperty(const std::string& key, const std::string& value) override;
    std::string_view ClassName() const override { return kTypeName; }

private:
    std::vector<std::shared_ptr<IAnalytics>> _list;
};

class CompositeAdReport : public IAdReport {
public:
    static constexpr std::string_view kTypeName = "CompositeAdReport";
    // Appends unless that very object is already there; logs "CompositeAdReport add: <class>" when added.
    void Add(std::shared_ptr<IAdReport> report);
    const std::vector<std::shared_ptr<IAdReport>>& reports() const { return _reports; }

    AnalyticsVendor Vendor() const override { return AnalyticsVendor::None; }
    void Init(const AnalyticsConfig::Item&) override {}
    void OnUserGuideComplete() override;
    void OnApplicationFocusChanged(bool focus) override;
    void ReportAd(ReportAction action, const std::string& provider, const std::string& adId, bool success) override;
    std::string_view ClassName() const override { return kTypeName; }

private:
    std::vector<std::shared_ptr<IAdReport>> _reports;
};
