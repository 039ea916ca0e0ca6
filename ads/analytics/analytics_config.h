#pragma once
// The kit's reporting vendors and their configuration records, as the kit's settings file holds them (member names
// are the field names, enums are integers).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/enum_info.h"

enum class AnalyticsVendor : int32_t {
    None = 0,
    TalkingData = 1,
    Umeng = 2,
    DataRangers = 3,
    OHayo = 4,
    Sensors = 5,
    TrackingIO = 6,
    FineBoost = 7,
    Dmp = 8
};
QF_ENUM_NAMES(AnalyticsVendor, "AnalyticsVendor", {AnalyticsVendor::None, "None"},
              {AnalyticsVendor::TalkingData, "TalkingData"}, {AnalyticsVendor::Umeng, "Umeng"},
              {AnalyticsVendor::DataRangers, "DataRangers"}, {AnalyticsVendor::OHayo, "OHayo"},
              {AnalyticsVendor::Sensors, "Sensors"}, {AnalyticsVendor::TrackingIO, "TrackingIO"},
              {AnalyticsVendor::FineBoost, "FineBoost"}, {AnalyticsVendor::Dmp, "Dmp"});

enum class ReportAction : int32_t { Click = 0, Shown = 1, Complete = 2 };
QF_ENUM_NAMES(ReportAction, "ReportAction", {ReportAction::Click, "Click"}, {ReportAction::Shown, "Shown"},
              {ReportAction::Complete, "Complete"});

struct AnalyticsConfig {
    struct Extra {
        std::string key;
        std::string value;
        template <class V>
        void Describe(V& v) {
            v("key", key);
            v("value", value);
        }
    };
    // One vendor's entry. appId is a deployment secret: it is passed to the vendor and never logged.
    struct Item {
        AnalyticsVendor vender = AnalyticsVendor::None;
        std::string appId;
        std::string channel;
        std::string appName;
        bool debug = false;
        std::vector<Extra> extra;
        template <class V>
        void Describe(V& v) {
            v("vender", vender);
            v("appId", appId);
            v("channel", channel);
            v("appName", appName);
            v("debug", debug);
            v("extra", extra);
        }
    };

    std::vector<Item> entries;

    // The first entry of the vendor, or null.
    const Item* Find(AnalyticsVendor vendor) const {
        for (const auto& e : entries)
            if (e.vender == vendor) return &e;
        return nullptr;
    }

    template <class V>
    void Describe(V& v) {
        v("entries", entries);
    }
};
