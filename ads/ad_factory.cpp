/*
 * Builds the ad adapters and keeps its own handle on the analytics one, so OnInitiated reports
 * through the object GetAnalyticses handed out. Until that call _dr is null and both reports are
 * skipped.
 */
#include "ads/ad_factory.h"

#include "ads/analytics/tracking_io.h"
#include "ads/kit/tt_abu_android_native_ads.h"
#include "ads/kit/velto_mob.h"

std::vector<std::shared_ptr<IAnalytics>> GameAdFactory::GetAnalyticses() {
    _dr = std::make_shared<AnalyticsDataRangers>();
    return {_dr};
}

std::shared_ptr<INativeAds> GameAdFactory::GetAd() {
    return std::make_shared<TTAbuAndroidNativeAds>();
}

std::vector<std::shared_ptr<IAdReport>> GameAdFactory::GetAdReport() {
    return {std::make_shared<TrackingIOAdReport>()};
}

void GameAdFactory::OnInitiated() {
    VeltoMob::OnUserGuideComplete();
    if (_dr) {
        _dr->ReportRegister();
        _dr->ReportPurchase();
    }
}
