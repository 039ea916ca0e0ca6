#pragma once
// The remote ads switch: asks the kit's configuration server whether ads are allowed for this app version. Once the
// server has allowed a version, the ads service does not ask again for it. The host is deployment data
// (QF_ADS_CONFIG_HOST, empty in the shipped build); without a host no request is made.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/routine.h"

struct ConfigResponse {
    int32_t status = 0;
    std::string msg;
    int32_t ads_enabled = 0;
    std::string version;
};

class AdsServerConfig {
public:
    static constexpr std::string_view PREFS_ADS_CHECKED_VERSION = "VeltoMob_AdsCheckedVersion";
    static constexpr std::string_view ADS_CHECKED_VERSION_EMPTY = "0";
    static constexpr int32_t SERVER_CONFIG_ENABLE_ADS = 1;
    static constexpr std::string_view kPath = "/api/app/getConfig";

    // The host + "/api/app/getConfig"; "" when no host is set.
    static std::string SERVER_CONFIG_URL();
    static const std::string& host();
    static void SetHostForTests(std::string host);
    static void ResetHost();

    static bool ShouldCheckServerConfig();
    static void SaveVersionAsChecked(const std::string& version);
    static void DeleteCheckedVersion();
    // GET <url>?app=<identifier>; calls onResponse once with the reply, or none after a failure.
    static qf::Routine CheckServerConfig(std::function<void(std::optional<ConfigResponse>)> onResponse);
    static void ApplyServerConfig(const ConfigResponse& response);
    // A JSON object gives a reply (missing or mistyped members read as 0 or ""); anything else gives none.
    static std::optional<ConfigResponse> Parse(const std::string& body);
};

class DeviceModel {
public:
    static bool IsBangIPhone() { return false; }
    static bool IsEarlierIPhone(int /*iphone*/) { return false; }
};
