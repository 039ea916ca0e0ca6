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

#include "battlefield/combat_data.h"
#include "core/framework/event_bus.h"
#include "core/framework/initialize.h"
#include "engine/base/wall_clock.h"

class CombatDataManager : public IInitialize {
public:
    static constexpr std::string_view kTypeName = "CombatDataManager";

    // The one instance, created on first use; its creation subscribes the record handler for the whole run.
    static CombatDataManager& Instance();

    // Makes sure the instance exists; nothing else.
    void Initialize() override {}

    // The running or last battle's record (writable: the touch input adds the strokes); none before the first battle.
    std::shared_ptr<CombatData> GetLastCombatData() const { return _lastCombatData; }
    // Replaces the record (tests that stage a finished battle).
    void SetLastCombatData(std::shared_ptr<CombatData> data) { _lastCombatData = std::move(data); }

    // The record handler (the bus calls it; public so that the free handler function can reach it).
    void OnEvent(const EventDesc<>& desc, const EventArgs& args);

private:
    CombatDataManager() = default;
    void Subscribe();
    std::shared_ptr<CombatData> _lastCombatData;
};
