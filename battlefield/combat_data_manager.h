#pragma once
// The record of the current and the last battle. This first version only exists: it keeps no record yet and its
// start-up hook does nothing.
#include <memory>
#include <string_view>

#include "battlefield/combat_data.h"
#include "core/framework/initialize.h"

class CombatDataManager : public IInitialize {
public:
    static constexpr std::string_view kTypeName = "CombatDataManager";

    // The one instance, created on first use.
    static CombatDataManager& Instance();

    // Makes sure the instance exists; nothing else.
    void Initialize() override {}

    // The current or last battle's record; none before the first battle.
    std::shared_ptr<const CombatData> GetLastCombatData() const { return _lastCombatData; }
    // Replaces the record (the battle's own handler, and tests that stage a finished battle).
    void SetLastCombatData(std::shared_ptr<const CombatData> data) { _lastCombatData = std::move(data); }

private:
    CombatDataManager() = default;
    std::shared_ptr<const CombatData> _lastCombatData;
};
