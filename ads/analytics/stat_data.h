#pragma once
// Statistics records: a record class names its event key (kKey) and lists its public fields by name in declaration
// order; Report runs the record's last-minute hook and sends "name:value" texts (own fields first, then the
// base's, then the extra pairs) to the kit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Collects "name:value" texts in call order.
class ArgsWriter {
public:
    void operator()(std::string_view name, const std::optional<std::string>& value);
    void operator()(std::string_view name, const std::string& value);
    void operator()(std::string_view name, const char* value) { (*this)(name, std::string(value)); }
    void operator()(std::string_view name, int32_t value);
    void operator()(std::string_view name, int64_t value);
    std::vector<std::string>& texts() { return texts_; }

private:
    std::vector<std::string> texts_;
};

class StatData {
public:
    // An empty key raises "事件必须有[StatEventAttribute]".
    explicit StatData(std::string_view key);
    virtual ~StatData() = default;
    StatData(const StatData&) = default;
    StatData& operator=(const StatData&) = delete;

    const std::string key;

    // Adds the pair, or replaces the value of an existing key in place.
    void AppendExtra(const std::string& name, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& extra() const { return _extra; }

    // Overrides must call the base.
    virtual void BeforeReport();
    // Runs the hook and sends the record. Raises "必须调用父类的BeforeReport" when an override skipped the base.
    void Report();
    // Report, with an error logged as "analytics: <error>" instead of raised: an analytics fault must not end the
    // game action that sent the record.
    void ReportGuarded();
    std::vector<std::string> GetArgs();
    static std::string GetKeyValue(std::string_view name, std::string_view value);

    // The public fields, most derived class first: each class writes its own, then calls its base's.
    virtual void Fields(ArgsWriter&) {}

protected:
    bool _isDiscard = false;

private:
    bool _superCalled = false;
    std::vector<std::pair<std::string, std::string>> _extra;
};

// The base of the ad records: the rewarded placement, and before sending every column of its ad-information rows.
class AdStatData : public StatData {
public:
    using StatData::StatData;
    std::optional<std::string> rewardAdId;

    void BeforeReport() override;
    void Fields(ArgsWriter& w) override { w("rewardAdId", rewardAdId); }
};
