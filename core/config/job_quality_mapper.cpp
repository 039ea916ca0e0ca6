/*
 * Translates job types and qualities to display names and back by walking two small constant
 * tables. The directions fail differently: a number without an entry throws, while an unknown name
 * gives a fallback value.
 */
#include "core/config/job_quality_mapper.h"

#include "engine/base/errors.h"
#include "engine/base/text.h"

const std::vector<std::pair<JobType, std::string>>& JobTypeMapper::jobTypeName() {
    // Built on the first call and kept until the program ends, which lets GetName return a
    // reference into it.
    static const std::vector<std::pair<JobType, std::string>> table = {
        {JobType::Melee, "近战"},
        {JobType::Range, "输出"},
        {JobType::Control, "控制"},
        {JobType::Auxiliary, "辅助"},
    };
    return table;
}

const std::string& JobTypeMapper::GetName(JobType jobType) {
    for (const auto& [type, name] : jobTypeName()) {
        if (type == jobType) return name;
    }
    throw qf::KeyNotFoundError(qf::Format("no job type name for {0}", static_cast<int32_t>(jobType)));
}

JobType JobTypeMapper::GetEnum(std::string_view name) {
    for (const auto& [type, text] : jobTypeName()) {
        if (text == name) return type;
    }
    // The table starts at 1, so passing this 0 back to GetName throws.
    return static_cast<JobType>(0);
}

const std::vector<std::pair<Quality, std::string>>& QualityMapper::qualityString() {
    static const std::vector<std::pair<Quality, std::string>> table = {
        {Quality::Normal, "普通"}, {Quality::High, "稀有"},      {Quality::Epic, "史诗"},
        {Quality::Legend, "传说"}, {Quality::Supremacy, "至尊"},
    };
    return table;
}

const std::string& QualityMapper::GetQualityName(Quality quality) {
    for (const auto& [type, name] : qualityString()) {
        if (type == quality) return name;
    }
    throw qf::KeyNotFoundError(qf::Format("no quality name for {0}", static_cast<int32_t>(quality)));
}

Quality QualityMapper::GetQuality(std::string_view name) {
    for (const auto& [type, text] : qualityString()) {
        if (text == name) return type;
    }
    // Normal is also a real entry, so callers cannot tell an unknown name from "普通".
    return Quality::Normal;
}
