#pragma once
// The referee of a battle: counts the announced non-base units of each side, keeps the ink-over flag of each side,
// asks its winner rule after every death and ends the battle exactly once (Win for the winners' living units,
// Standby for the others, then event_BattleOver with the winning side).
//
// The counts follow the unit list: a unit is counted once, when it is announced alive and not yet listed, and a
// death lowers a count only for a unit taken out of the list. A base, a unit killed before its announcement or a
// unit announced twice therefore never leaves a count off for good, so "no unit left" can still come true.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "battlefield/flow/complete_checking.h"
#include "core/framework/event_bus.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

class BattleSystem : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "BattleSystem";

    std::vector<qf::Ref<Character>> unitList;
    int32_t playerUnitCount = 0;
    int32_t enemyUnitCount = 0;
    bool playerInkOver = false;
    bool enemyInkOver = false;
    std::unique_ptr<ICompleteChecking> completeChecking = std::make_unique<DefendModeChecking>();
    bool canBattleOver = true;

    static constexpr bool kCopyable = false;

    void OnCreateUnit(const EventDesc<>& descriptor, const EventArgs& arguments);
    void OnPersonDeath(const EventDesc<>& descriptor, const EventArgs& arguments);
    void OnBattleStart(const EventDesc<>& descriptor, const EventArgs& arguments);
    void OnInkOver(const EventDesc<>& descriptor, const EventArgs& arguments);

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    int32_t* CountOf(int32_t side);
    bool subscribed_ = false;
};
