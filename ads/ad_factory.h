#pragma once
// What the facade asks the game for: its analytics adapters, its ad provider and its ad reporters. GameAdFactory
// supplies the Android set.
#include <memory>
#include <string_view>
#include <vector>

#include "ads/analytics/data_rangers.h"
#include "ads/analytics/reporting.h"
#include "ads/kit/native_ads.h"
#include "engine/object/component.h"

class AdFactory : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AdFactory";
    virtual std::vector<std::shared_ptr<IAnalytics>> GetAnalyticses() = 0;
    virtual std::shared_ptr<INativeAds> GetAd() = 0;
    virtual std::vector<std::shared_ptr<IAdReport>> GetAdReport() = 0;
    // Once the kit reports that it is initialised.
    virtual void OnInitiated() = 0;
};

class GameAdFactory : public AdFactory {
public:
    static constexpr std::string_view kTypeName = "GameAdFactory";
    static constexpr bool kCopyable = false;
    std::vector<std::shared_ptr<IAnalytics>> GetAnalyticses() override;
    std::shared_ptr<INativeAds> GetAd() override;
    std::vector<std::shared_ptr<IAdReport>> GetAdReport() override;
    void OnInitiated() override;

private:
    std::shared_ptr<AnalyticsDataRangers> _dr;
};
