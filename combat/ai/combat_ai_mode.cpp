/*
 * Gives each newly created unit the behaviour tree for the current combat mode and its opening
 * command. OnStart subscribes to the unit-creation event and loads the trees by mode; from then on
 * SoldierSetAI does the work per event, until OnDestroyed unsubscribes.
 */
#include "combat/ai/combat_ai_mode.h"

#include "combat/unit/character.h"
#include "core/config/config_manager.h"
#include "core/framework/quillfray_events.h"
#include "engine/ai/blackboard.h"
#include "engine/ai/tree_owner.h"
#include "engine/base/errors.h"
#include "engine/object/object.h"

void CombatAIMode::OnStart() {
    EventManager::Instance().AddListener(QuillfrayEvents::event_CreateUnit,
                                         EventManager::OnEventHandler(this, &CombatAIMode::SoldierSetAI));
    // Set before the config check can throw, so OnDestroyed still removes the listener after a
    // failed start.
    subscribed_ = true;
    auto config = ConfigManager::AiConfig();
    if (!config) throw qf::MissingReferenceError("GameConfig names no AIConfig");
    combatAIModeDict = config->GetAIDictionary();
}

void CombatAIMode::OnDestroyed() {
    if (!subscribed_) return;
    EventManager::Instance().RemoveListener(QuillfrayEvents::event_CreateUnit,
                                            EventManager::OnEventHandler(this, &CombatAIMode::SoldierSetAI));
}

// An expired unit, a base or a unit without a TreeOwner is skipped silently, but a mode without an
// entry throws.
void CombatAIMode::SoldierSetAI(const EventDesc<>&, const EventArgs& arguments) {
    Character* unit = QuillfrayEvents::event_CreateUnit.GetArg1(arguments).tryGet();
    if (!unit || CharacterUtils::IsBase(*unit)) return;
    auto* owner = unit->object().Get<qf::TreeOwner>();
    if (!owner) return;
    auto it = combatAIModeDict.find(combatMode);
    if (it == combatAIModeDict.end())
        throw qf::KeyNotFoundError("AIConfig has no tree for the mode " + qf::EnumName(combatMode));
    const auto& tree = it->second;
    bool assigned = false;
    // A tree with the same name is left running. The null test comes first because name() is read
    // through the pointer.
    if (!tree || owner->treeName() != tree->name()) {
        owner->Stop(true);
        owner->SetTree(tree);
        assigned = true;
    }
    if (combatMode == CombatMode::Normal) {
        unit->GiveCommand(std::string("MoveForward"));
    } else {
        Character* base = nullptr;
        // Takes the first active LoseOnDead object whose character belongs to another group.
        for (LoseOnDead* marker : qf::FindAll<LoseOnDead>()) {
            if (!marker->object().activeInTree()) continue;
            Character* c = marker->object().Get<Character>();
            if (c && c->group != unit->group) {
                base = c;
                break;
            }
        }
        unit->GiveCommand(std::string("Rushing"));
        if (base && base->Model())
            if (auto* board = unit->object().Get<qf::Blackboard>()) board->Set("Boss", *base->Model());
    }
    // Started last, so the new tree finds the command given and "Boss" set, if there is one.
    if (assigned) owner->Start();
}
