/*
 * Lets callers treat several analytics adapters or ad reporters as one. Add fills a list, and the
 * remaining methods pass their arguments unchanged to its entries through QF_FAN_OUT; an empty
 * list makes them do nothing.
 */
#include "ads/analytics/reporting.h"

#include <algorithm>

#include "engine/base/log.h"

void CompositeAnalytics::Add(std::shared_ptr<IAnalytics> impl) {
    // Null is refused here because the fan-out dereferences entries without a test.
    if (!impl) return;
    // Logged before the push, since the move leaves impl null.
    qf::Log::Info("CompositeAnalytics.Add: " + std::string(impl->ClassName()));
    _list.push_back(std::move(impl));
}

// A copy: an adapter cannot change the list under the fan-out.
#define QF_FAN_OUT(list, call)               \
    do {                                     \
        auto items = list;                   \
        for (auto& item : items) item->call; \
    } while (0)

// The copied list shares ownership, so an adapter stays alive until the loop ends. One added
// during a call first hears the next call.
void CompositeAnalytics::StartLevel(const std::string& level) {
    QF_FAN_OUT(_list, StartLevel(level));
}
void CompositeAnalytics::FinishLevel(const std::string& level) {
    QF_FAN_OUT(_list, FinishLevel(level));
}
void CompositeAnalytics::FailLevel(const std::string& level, const std::string& failCause) {
    QF_FAN_OUT(_list, FailLevel(level, failCause));
}
void CompositeAnalytics::CustomEvent(const std::string& eventId, const AnalyticsArgs& info) {
    QF_FAN_OUT(_list, CustomEvent(eventId, info));
}
void CompositeAnalytics::UpdateCommonProperty(const std::string& key, const std::string& value) {
    QF_FAN_OUT(_list, UpdateCommonProperty(key, value));
}
void CompositeAnalytics::UpdateUserProperty(const std::string& key, const std::string& value) {
    QF_FAN_OUT(_list, UpdateUserProperty(key, value));
}

void CompositeAdReport::Add(std::shared_ptr<IAdReport> report) {
    if (!report) return;
    // Pointers are compared, not classes: two separate reporters of one class both stay, and both
    // receive each ad report.
    if (std::find(_reports.begin(), _reports.end(), report) != _reports.end()) return;
    qf::Log::Info("CompositeAdReport add: " + std::string(report->ClassName()));
    _reports.push_back(std::move(report));
}

void CompositeAdReport::OnUserGuideComplete() {
    QF_FAN_OUT(_reports, OnUserGuideComplete());
}
void CompositeAdReport::OnApplicationFocusChanged(bool focus) {
    QF_FAN_OUT(_reports, OnApplicationFocusChanged(focus));
}
void CompositeAdReport::ReportAd(ReportAction action, const std::string& provider, const std::string& adId,
                                 bool success) {
    QF_FAN_OUT(_reports, ReportAd(action, provider, adId, success));
}

#undef QF_FAN_OUT
