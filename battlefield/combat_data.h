#pragma once
// The record of one battle: who won, where and when it was fought, and what the player did.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/wall_clock.h"

struct CombatData {
    struct PlayRecord {
        std::vector<std::string> 上阵的士兵;  // item ids of the deployed soldiers at the start, formation order
        int32_t drawCount = 0;
        int32_t unitCount = 0;
        std::optional<std::string> heroId;  // none when no hero was deployed
        std::map<std::string, int32_t> skillsData;
        std::map<std::string, int32_t> soldiersCount;
    };

    int32_t winnerGroupId = 0;  // 0 player, 1 enemy; 0 until the battle ends
    int32_t level = 0;
    int32_t arenaIndex = 0;
    int32_t playerStage = 0;
    qf::LocalDateTime startTime;
    PlayRecord playerRecord;
};
