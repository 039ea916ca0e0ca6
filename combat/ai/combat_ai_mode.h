#pragma once
// Gives every new non-base unit the battle mode's behaviour tree and first command.
#include <map>
#include <memory>
#include <string_view>

#include "core/config/combat_mode.h"
#include "core/framework/event_bus.h"
#include "engine/ai/behaviour_tree.h"
#include "engine/object/component.h"

class CombatAIMode : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CombatAIMode";
    CombatMode combatMode = CombatMode::Normal;
    std::map<CombatMode, std::shared_ptr<const qf::BehaviourTree>> combatAIModeDict;
    template <class V>
    void Describe(V& v) {
        v("combatMode", combatMode);
    }

    void SoldierSetAI(const EventDesc<>& descriptor, const EventArgs& arguments);

    void OnStart() override;
    void OnDestroyed() override;

private:
    bool subscribed_ = false;
};

// Marks enemy templates; nothing reads it.
class EnemyAI : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "EnemyAI";
};
