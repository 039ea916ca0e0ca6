#pragma once
// The record of the running battle, kept as the last battle's record until the next battle scene starts. It is
// opened on event_GameSceneStart, counts the player's soldiers that entered the field and the deployed hero's skill
// uses, and takes the winner on event_BattleOver. Nothing is persisted.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/framework/event_bus.h"
#include "core/framework/initialize.h"
#include "engine/base/wall_clock.h"

struct CombatData {
    static constexpr std::string_view kTypeName = "CombatData";

    struct PlayRecord {
        std::vector<std::string> 上阵的士兵;           // item ids of the deployed soldiers, in formation order
        int32_t drawCount = 0;                         // strokes ended
        int32_t unitCount = 0;                         // the player's soldiers that entered the field
        std::optional<std::string> heroId;             // the deployed hero's item id; none without a hero
        std::map<std::string, int32_t> skillsData;     // skill id -> uses
        std::map<std::string, int32_t> soldiersCount;  // soldier id -> soldiers of that kind that entered the field
    };

    int32_t winnerGroupId = 0;  // 0 player, 1 enemy; 0 until the battle ends
    int32_t level = 0;
    int32_t arenaIndex = 0;
    int32_t playerStage = 0;
    qf::LocalDateTime startTime;
    PlayRecord playerRecord;
};

class CombatDataManager : public IInitialize {
public:
    static constexpr std::string_view kTypeName = "CombatDataManager";

    // The one instance, created on first use; its creation subscribes the record handler for the whole run.
    static CombatDataManager& Instance();

    // Makes sure the instance exists; nothing else.
    void Initialize() override {}

    // The running or last battle's record (writable: the touch input adds the strokes); none before the first battle.
    std::shared_ptr<CombatData> GetLastCombatData() const { return _lastCombatData; }

    // The record handler (the bus calls it; public so that the free handler function can reach it).
    void OnEvent(const EventDesc<>& desc, const EventArgs& args);

private:
    CombatDataManager() = default;
    void Subscribe();
    std::shared_ptr<CombatData> _lastCombatData;
};
