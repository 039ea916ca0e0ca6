/*
 * Passes each lookup straight to the ConfigData singleton, so results and failures are the ones
 * its tables give.
 */
#include "core/config/lookup_managers.h"

#include "core/player/prefs_data_manager.h"

RewardSequence RewardDataManager::GetRewards(std::string rewardId) const {
    return ConfigData::Instance().GetRewards(std::move(rewardId));
}

float SkillDataManager::GetSkillParam(int32_t skillId) const {
    return ConfigData::Instance().GetSkillParam(skillId);
}

const SkillData* SkillDataManager::GetSkillData(int32_t skillId, int32_t grade) const {
    return ConfigData::Instance().GetSkillData(skillId, grade);
}

const SkillEffectData* SkillDataManager::GetSkillEffect(std::string_view effectId) const {
    return ConfigData::Instance().GetSkillEffect(effectId);
}

const LevelData& LevelDataManager::GetLevelData(int32_t levelId) const {
    return ConfigData::Instance().GetLevelData(levelId);
}

const LevelData& LevelDataManager::GetLevelData() const {
    // The persisted level is read on each call, so the row follows a level change; levels beyond
    // the table are handled as in the overload above.
    return GetLevelData(PrefsDataManager::Instance().Level.Get());
}
