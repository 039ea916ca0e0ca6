#pragma once
// Job types and qualities of units, with their display names.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/enum_info.h"

enum class JobType : int32_t {
    Melee = 1,
    Range = 2,
    Control = 3,
    Auxiliary = 4,
};

QF_ENUM_NAMES(JobType, "JobType", {JobType::Melee, "Melee"}, {JobType::Range, "Range"}, {JobType::Control, "Control"},
              {JobType::Auxiliary, "Auxiliary"});

enum class Quality : int32_t {
    Normal = 0,
    High = 1,
    Epic = 2,
    Legend = 3,
    Supremacy = 4,
};

QF_ENUM_NAMES(Quality, "Quality", {Quality::Normal, "Normal"}, {Quality::High, "High"}, {Quality::Epic, "Epic"},
              {Quality::Legend, "Legend"}, {Quality::Supremacy, "Supremacy"});

namespace qf {
struct Sprite;
}

class JobTypeMapper {
public:
    // Display names in table order.
    static const std::vector<std::pair<JobType, std::string>>& jobTypeName();
    // KeyNotFoundError for a value outside the table.
    static const std::string& GetName(JobType jobType);
    static const std::string& GetName(int32_t jobType) { return GetName(static_cast<JobType>(jobType)); }
    // The first entry with this name; JobType 0 (no member) when none.
    static JobType GetEnum(std::string_view name);
    // The card's job icon: sprite "job_<number>" of the atlas "Card"; null when the atlas or the sprite is missing.
    static const qf::Sprite* GetIcon(JobType jobType);
    static const qf::Sprite* GetIcon(int32_t jobType) { return GetIcon(static_cast<JobType>(jobType)); }
};

class QualityMapper {
public:
    static const std::vector<std::pair<Quality, std::string>>& qualityString();
    // KeyNotFoundError for a value outside the table.
    static const std::string& GetQualityName(Quality quality);
    static const std::string& GetQualityName(int32_t quality) { return GetQualityName(static_cast<Quality>(quality)); }
    // The first entry with this name; Normal when none.
    static Quality GetQuality(std::string_view name);
};
