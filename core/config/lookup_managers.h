#pragma once
// Narrow views of the configuration tables for screens and reports; each repeats one ConfigData lookup with the
// same matching rules and keeps no data of its own.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/config/config_data.h"
#include "core/framework/singleton_base.h"
#include "core/framework/singleton_not_mount.h"

// A scene object that survives scene loads.
class RewardDataManager : public SingletonBase<RewardDataManager> {
public:
    static constexpr std::string_view kTypeName = "RewardDataManager";
    // The reward rows of a comma-separated key list, looked up while the sequence is walked.
    RewardSequence GetRewards(std::string rewardId) const;
};

class SkillDataManager : public SingletonBaseNotMount<SkillDataManager> {
public:
    static constexpr std::string_view kTypeName = "SkillDataManager";
    float GetSkillParam(int32_t skillId) const;
    const SkillData* GetSkillData(int32_t skillId, int32_t grade) const;
    const SkillEffectData* GetSkillEffect(std::string_view effectId) const;
};

class LevelDataManager : public SingletonBaseNotMount<LevelDataManager> {
public:
    static constexpr std::string_view kTypeName = "LevelDataManager";
    // The first row with this level; beyond the table the last row, with an information log.
    const LevelData& GetLevelData(int32_t levelId) const;
    // The row of the persisted level.
    const LevelData& GetLevelData() const;
};
