/*
 * Keeps launch bookkeeping in the key-value store and forwards level, event and property reports
 * to one composite of adapters. Init builds that composite and has to run first for reports to
 * reach the adapters. Before it, OnAppStarted still updates the store and custom events are still
 * logged, but nothing is sent. The composite is static state shared by all callers, while the
 * launch count and times live in the store.
 */
#include "ads/analytics/velto_analytics.h"

#include "ads/kit/kit_reset.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/kv_store.h"
#include "engine/frame/app.h"

void VeltoAnalytics::Init(const std::vector<std::shared_ptr<IAnalytics>>& analyticses, const AnalyticsConfig* config) {
    EnsureKitReset();
    if (!config) throw qf::ConfigError("AnyalyticsConfig is null!");
    // Built locally and published only after each adapter's Init has returned, so one that throws
    // leaves s_implementation and s_inited as they were. An empty list still yields a composite,
    // which makes IsEnabled true.
    auto composite = std::make_shared<CompositeAnalytics>();
    for (const auto& a : analyticses) {
        if (!a) continue;
        a->Init(config->Find(a->Vendor()));
        composite->Add(a);
    }
    s_implementation = std::move(composite);
    s_inited = true;
}

void VeltoAnalytics::OnAppStarted() {
    auto& store = qf::Store::current();
    const std::string countKey(PREFS_LAUNCH_COUNT);
    const int32_t count = store.GetInt(countKey, 0);
    // Stays at INT32_MAX, since adding 1 there would overflow a signed integer; a first launch
    // goes from 0 to 1.
    store.SetInt(countKey, count == INT32_MAX ? count : count + 1);
    store.Save();

    UpdateCommonProperty("AppName", qf::App::productName());
    UpdateCommonProperty("package_name", qf::App::identifier());
    UpdateCommonProperty("game_version", qf::App::version());

    const std::string t = GetDateTimeString();
    // An empty value counts as not set, so later launches keep the first time.
    if (registerTime().empty()) SetRegisterTime(t);

    UpdateUserProperty("register_time", registerTime());
    UpdateUserProperty("recent_enter", t);
    // Has to read the stored time before SetLastEnter below replaces it with t; on a first launch
    // it sends an empty string.
    UpdateUserProperty("last_enter", lastEnter());

    TrackCustomEvent("app_enter", std::vector<std::string>{});
    SetLastEnter(t);
}

void VeltoAnalytics::OnGameStarted(const std::string& level) {
    if (s_implementation) s_implementation->StartLevel(level);
}

void VeltoAnalytics::OnGameFinished(const std::string& level) {
    if (s_implementation) s_implementation->FinishLevel(level);
}

void VeltoAnalytics::OnGameFailed(const std::string& level, const std::string& failCause) {
    if (s_implementation) s_implementation->FailLevel(level, failCause);
}

void VeltoAnalytics::TrackCustomEvent(const std::string& eventId, const AnalyticsArgs& info) {
    // A missing list is logged as (null) and an empty one as (), while "a" and "b" give (a,b). The
    // adapters get info itself, not this text.
    std::string joined = "null";
    if (info) {
        joined.clear();
        for (size_t i = 0; i < info->size(); ++i) joined += (i ? "," : "") + (*info)[i];
    }
    qf::Log::Info("统计分析-自定义事件：" + eventId + " - (" + joined + ")");
    if (s_implementation) s_implementation->CustomEvent(eventId, info);
}

void VeltoAnalytics::UpdateCommonProperty(const std::string& key, const std::string& value) {
    if (s_implementation) s_implementation->UpdateCommonProperty(key, value);
}

void VeltoAnalytics::UpdateUserProperty(const std::string& key, const std::string& value) {
    if (s_implementation) s_implementation->UpdateUserProperty(key, value);
}

int32_t VeltoAnalytics::GetAppLaunchCount() {
    return qf::Store::current().GetInt(std::string(PREFS_LAUNCH_COUNT), 0);
}

std::string VeltoAnalytics::GetDateTimeString() {
    return qf::LocalDateTime::now().ToText();
}

std::string VeltoAnalytics::registerTime() {
    return qf::Store::current().GetString(std::string(kRegisterTimeKey), std::string()).value_or("");
}

void VeltoAnalytics::SetRegisterTime(const std::string& value) {
    qf::Store::current().SetString(std::string(kRegisterTimeKey), value);
}

std::string VeltoAnalytics::lastEnter() {
    return qf::Store::current().GetString(std::string(kLastEnterKey), std::string()).value_or("");
}

void VeltoAnalytics::SetLastEnter(const std::string& value) {
    qf::Store::current().SetString(std::string(kLastEnterKey), value);
}

void VeltoAnalytics::ResetForTests() {
    // Only the static state is dropped; the count and times in the store stay.
    s_inited = false;
    s_implementation.reset();
}
