/*
 * Defines one record type per step of an ad's life, from request to completion. The sender fills
 * the optional members, and Fields then writes them under fixed names in a fixed order. Each
 * override ends with AdStatData::Fields; leaving that call out would drop the placement and the
 * extra pairs from the record.
 */
#pragma once
// The ad records. Each sends its own fields, then rewardAdId, then the extra pairs.
#include <optional>
#include <string>
#include <string_view>

#include "ads/analytics/stat_data.h"

struct AdReportEvents {
    struct AdRequest : AdStatData {
        static constexpr std::string_view kKey = "ad_request";
        AdRequest() : AdStatData(kKey) {}
        std::optional<std::string> ad_type, code_id;
        void Fields(ArgsWriter& w) override {
            w("ad_type", ad_type);
            w("code_id", code_id);
            AdStatData::Fields(w);
        }
    };
    struct AdSend : AdStatData {
        static constexpr std::string_view kKey = "ad_send";
        AdSend() : AdStatData(kKey) {}
        std::optional<std::string> ad_type, code_id, ad_code;  // ad_code is never set
        void Fields(ArgsWriter& w) override {
            w("ad_type", ad_type);
            w("code_id", code_id);
            w("ad_code", ad_code);
            AdStatData::Fields(w);
        }
    };
    // Always discarded: reporting it only logs "已经废弃:ad_button_show".
    struct AdButtonShow : AdStatData {
        static constexpr std::string_view kKey = "ad_button_show";
        AdButtonShow() : AdStatData(kKey) {}
        std::optional<std::string> ad_type = "Reward", code_id;
        void BeforeReport() override {
            AdStatData::BeforeReport();
            // Set after the base hook has run, so nothing the base does to the flag can bring the
            // record back.
            _isDiscard = true;
        }
        void Fields(ArgsWriter& w) override {
            w("ad_type", ad_type);
            w("code_id", code_id);
            AdStatData::Fields(w);
        }
    };
    struct AdButtonClick : AdStatData {
        static constexpr std::string_view kKey = "ad_button_click";
        AdButtonClick() : AdStatData(kKey) {}
        // The default type lets the facade fill in nothing but rewardAdId; code_id stays unset, as
        // no ad has been chosen at the click.
        std::optional<std::string> ad_type = "Reward", code_id;
        void Fields(ArgsWriter& w) override {
            w("ad_type", ad_type);
            w("code_id", code_id);
            AdStatData::Fields(w);
        }
    };
    struct AdShown : AdStatData {
        static constexpr std::string_view kKey = "ad_show";
        AdShown() : AdStatData(kKey) {}
        std::optional<std::string> ad_type, code_id;
        void Fields(ArgsWriter& w) override {
            w("ad_type", ad_type);
            w("code_id", code_id);
            AdStatData::Fields(w);
        }
    };
    // Covers load failures as well as finished ads: AdReportManager sends "Fail" with the error
    // text, or "Success" without one. An "ad_show_end" therefore does not imply an earlier
    // "ad_show".
    struct AdShownComplete : AdStatData {
        static constexpr std::string_view kKey = "ad_show_end";
        AdShownComplete() : AdStatData(kKey) {}
        // Send in ad_report_manager.cpp detects the member named result at compile time. Renaming
        // it would still compile but silently lose both result and error.
        std::optional<std::string> ad_type, code_id, result, error;
        void Fields(ArgsWriter& w) override {
            w("ad_type", ad_type);
            w("code_id", code_id);
            w("result", result);
            w("error", error);
            AdStatData::Fields(w);
        }
    };
    // Sent by OnAdNotLoadedWhenClick after a click, not by a handler of a kit event, and therefore
    // subject to its time limit.
    struct AdNotReady : AdStatData {
        static constexpr std::string_view kKey = "ad_fail";
        AdNotReady() : AdStatData(kKey) {}
        std::optional<std::string> ad_type, code_id;
        void Fields(ArgsWriter& w) override {
            w("ad_type", ad_type);
            w("code_id", code_id);
            AdStatData::Fields(w);
        }
    };
};
