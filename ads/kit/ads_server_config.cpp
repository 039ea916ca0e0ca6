/*
 * Decides whether ads may run for the installed version, using a stored version mark and a small
 * JSON reply. ShouldCheckServerConfig compares the mark with the running version,
 * CheckServerConfig fetches and parses the reply, and ApplyServerConfig turns it into the
 * activeOnServer flag or a new mark. The steps are not chained here: the caller starts the routine
 * and passes the reply on. A failed request yields no reply and changes neither the flag nor the
 * mark.
 */
#include "ads/kit/ads_server_config.h"

#include <nlohmann/json.hpp>

#include "ads/kit/velto_ads.h"
#include "engine/base/log.h"
#include "engine/content/kv_store.h"
#include "engine/frame/app.h"
#include "engine/net/http.h"

#ifndef QF_ADS_CONFIG_HOST
#define QF_ADS_CONFIG_HOST ""
#endif

namespace {
// A function-local static is built on first use, so the host is ready even for callers that run
// during static initialisation. The returned reference is writable, which is how the setter and
// the reset change it.
std::string& Host() {
    static std::string host = QF_ADS_CONFIG_HOST;
    return host;
}
}  // namespace

std::string AdsServerConfig::SERVER_CONFIG_URL() {
    return Host().empty() ? std::string() : Host() + std::string(kPath);
}

const std::string& AdsServerConfig::host() {
    return Host();
}

void AdsServerConfig::SetHostForTests(std::string host) {
    Host() = std::move(host);
}

void AdsServerConfig::ResetHost() {
    Host() = QF_ADS_CONFIG_HOST;
}

// With "1.2.0" stored and "1.3.0" running the answer is true, so an app update leads to a new
// check. A missing key reads as the marker "0", which also gives true.
bool AdsServerConfig::ShouldCheckServerConfig() {
    const std::string checked =
        qf::Store::current()
            .GetString(std::string(PREFS_ADS_CHECKED_VERSION), std::string(ADS_CHECKED_VERSION_EMPTY))
            .value_or(std::string(ADS_CHECKED_VERSION_EMPTY));
    return checked == ADS_CHECKED_VERSION_EMPTY || checked != qf::App::version();
}

void AdsServerConfig::SaveVersionAsChecked(const std::string& version) {
    auto& store = qf::Store::current();
    store.SetString(std::string(PREFS_ADS_CHECKED_VERSION), version);
    store.Save();
}

void AdsServerConfig::DeleteCheckedVersion() {
    auto& store = qf::Store::current();
    store.DeleteKey(std::string(PREFS_ADS_CHECKED_VERSION));
    store.Save();
}

std::optional<ConfigResponse> AdsServerConfig::Parse(const std::string& body) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    ConfigResponse r;
    // Anything but a whole number within int32 reads as 0: 3000000000, 1.0 and "1" all do.
    // Unsigned values are tested separately because a huge one could turn negative when read as
    // int64 and slip past the range test.
    auto integer = [&](const char* name) -> int32_t {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number_integer()) return 0;
        if (it->is_number_unsigned()) {
            auto u = it->get<uint64_t>();
            return u > uint64_t(INT32_MAX) ? 0 : int32_t(u);
        }
        auto v = it->get<int64_t>();
        return (v < INT32_MIN || v > INT32_MAX) ? 0 : int32_t(v);
    };
    auto text = [&](const char* name) -> std::string {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    r.status = integer("status");
    r.msg = text("msg");
    r.ads_enabled = integer("ads_enabled");
    r.version = text("version");
    return r;
}

qf::Routine AdsServerConfig::CheckServerConfig(std::function<void(std::optional<ConfigResponse>)> onResponse) {
    const std::string url = SERVER_CONFIG_URL();
    if (url.empty()) {
        qf::Log::Info("[VeltoAds] No configuration server set");
        // Waiting a frame keeps onResponse from running inside the call that starts the routine.
        co_await qf::NextFrame();
        if (onResponse) onResponse(std::nullopt);
        co_return;
    }
    // The identifier has only letters and dots, so it goes into the query as it is.
    qf::HttpRequest request = qf::Http::Get(url + "?app=" + qf::App::identifier());
    // The lambda may refer to request because the local lives in the coroutine frame across the
    // wait.
    co_await qf::WaitUntil([&request] { return request.isDone(); });
    std::optional<ConfigResponse> reply;
    if (request.result() == qf::HttpResult::NetworkError || request.result() == qf::HttpResult::HttpError) {
        qf::Log::Error(request.error());
    } else {
        reply = Parse(request.text());
        if (!reply) qf::Log::Error("Failed to parse json.");
    }
    if (onResponse) onResponse(reply);
    request.Release();
}

void AdsServerConfig::ApplyServerConfig(const ConfigResponse& response) {
    const std::string v = qf::App::version();
    // Any status other than 1, including a missing one read as 0, leaves ads on. No version is
    // saved, so the next check asks again.
    if (response.status != SERVER_CONFIG_ENABLE_ADS) {
        VeltoAds::activeOnServer = true;
        return;
    }
    // The ads_enabled value counts only when the reply names the running version. With status 1,
    // this version and ads_enabled 0, ads go off and nothing is saved, so a later check can still
    // find them allowed. A reply for another version is saved as checked below, whatever its
    // ads_enabled says.
    if (response.version == v) {
        if (response.ads_enabled != SERVER_CONFIG_ENABLE_ADS) {
            qf::Log::Info("[VeltoAds] Disable ads for version " + v);
            VeltoAds::activeOnServer = false;
        } else {
            qf::Log::Info("[VeltoAds] Unlock ads for version " + v);
            SaveVersionAsChecked(v);
        }
        return;
    }
    qf::Log::Info("[VeltoAds] Unlock ads for this version " + v);
    SaveVersionAsChecked(v);
}
