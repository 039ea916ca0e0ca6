/*
 * Sets up the shared AttributionWrapper from the vendor's settings and sends it ad events by name.
 */
#include "ads/analytics/tracking_io.h"

#include "ads/desktop/attribution_wrapper.h"
#include "engine/base/log.h"

void TrackingIOAdReport::Init(const AnalyticsConfig::Item& config) {
    AttributionWrapper& w = AttributionWrapper::Instance();
    w.SetPrintLog(config.debug);
    w.Init(config.appId, config.channel);
    w.Register(kAccount);
    w.Login(kAccount);
}

// Only the action counts: a Complete with success false still sends "event_3".
void TrackingIOAdReport::ReportAd(ReportAction action, const std::string&, const std::string&, bool) {
    const char* event = nullptr;
    switch (action) {
        case ReportAction::Click:
            event = "event_1";
            break;
        case ReportAction::Shown:
            event = "event_2";
            break;
        case ReportAction::Complete:
            event = "event_3";
            break;
    }
    // Still null when the action matched no case; it is logged and nothing is sent.
    if (!event) {
        qf::Log::Info("不支持的action:" + qf::EnumInfo<ReportAction>::Name(action));
        return;
    }
    AttributionWrapper::Instance().SetEvent(event);
}
