/*
 * Turns setting numbers into row keys and tests a stage against a range held as text.
 */
#include "core/config/config_records.h"

#include "engine/base/errors.h"
#include "engine/base/text.h"

std::string ComprehensiveConfigData::GetKey(Id id) {
    return std::to_string(static_cast<int32_t>(id));
}

bool StageRangeContains(std::string_view stageID, int32_t stage) {
    const std::vector<std::string> parts = qf::Split(stageID, ',');
    // For "10,20", stage 9 leaves here before the 20 is parsed.
    if (stage < qf::ParseInt32(parts[0])) return false;
    if (parts.size() < 2) throw qf::FormatError("stage range '" + std::string(stageID) + "' has no upper bound");
    return stage <= qf::ParseInt32(parts[1]);
}
