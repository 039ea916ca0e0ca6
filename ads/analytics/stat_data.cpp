/*
 * Turns a record's fields into "name:value" texts and hands them to VeltoMob under the record's
 * key. Report runs the BeforeReport hook first, because the hook may still add extra pairs, and
 * GetArgs gathers the texts last.
 */
#include "ads/analytics/stat_data.h"

#include "ads/kit/velto_mob.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

void ArgsWriter::operator()(std::string_view name, const std::optional<std::string>& value) {
    // A missing value is written as "name:", the same text as an empty one.
    texts_.push_back(StatData::GetKeyValue(name, value ? std::string_view(*value) : std::string_view()));
}

void ArgsWriter::operator()(std::string_view name, const std::string& value) {
    texts_.push_back(StatData::GetKeyValue(name, value));
}

void ArgsWriter::operator()(std::string_view name, int32_t value) {
    texts_.push_back(StatData::GetKeyValue(name, std::to_string(value)));
}

void ArgsWriter::operator()(std::string_view name, int64_t value) {
    texts_.push_back(StatData::GetKeyValue(name, std::to_string(value)));
}

StatData::StatData(std::string_view key) : key(key) {
    if (this->key.empty()) throw qf::InvalidOperationError("事件必须有[StatEventAttribute]");
}

void StatData::AppendExtra(const std::string& name, const std::string& value) {
    for (auto& pair : _extra)
        if (pair.first == name) {
            pair.second = value;
            return;
        }
    _extra.emplace_back(name, value);
}

void StatData::BeforeReport() {
    _superCalled = true;
}

void StatData::Report() {
    // Cleared on each run, so a record sent twice has its hook checked both times.
    _superCalled = false;
    BeforeReport();
    if (!_superCalled) throw qf::InvalidOperationError("必须调用父类的BeforeReport");
    // Tested after the hook, so a discarded record still runs it and still fails if the base call
    // was skipped.
    if (_isDiscard) {
        qf::Log::Info("已经废弃:" + key);
        return;
    }
    if (!VeltoMob::IsAnalyticsEnabled()) {
        qf::Log::Info("没有开启埋点上报");
        return;
    }
    VeltoMob::TrackCustomEvents(key, GetArgs());
}

void StatData::ReportGuarded() {
    try {
        Report();
    } catch (const std::exception& e) {
        qf::Log::Error("analytics: " + qf::ExceptionText(e));
    }
}

std::vector<std::string> StatData::GetArgs() {
    ArgsWriter w;
    Fields(w);
    for (const auto& [name, value] : _extra) w.texts().push_back(GetKeyValue(name, value));
    // texts() returns a reference, so without the move the whole list would be copied.
    return std::move(w.texts());
}

std::string StatData::GetKeyValue(std::string_view name, std::string_view value) {
    std::string out(name);
    out += ':';
    // The value is not escaped: name "a" with value "b:c" gives "a:b:c".
    out += value;
    return out;
}

void AdStatData::BeforeReport() {
    if (rewardAdId) {
        for (const CsvRow& row : ShopManager::RewardAdCsv()) {
            const std::string* scene = row.Find("rit_scene");
            if (!scene || *scene != *rewardAdId) continue;  // a row without "rit_scene" matches no placement
            // When several rows match, a later row's cell replaces an earlier one in the same
            // column. Sending the record again likewise updates the pairs instead of doubling
            // them.
            for (const auto& [column, cell] : row) AppendExtra(column, cell);
        }
    }
    // Sets the flag that Report checks; without this call Report would throw.
    StatData::BeforeReport();
}
