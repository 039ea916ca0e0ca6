/*
 * Answers the unit trees' questions and carries out their orders by passing them on to the
 * targeting context, the unit and its movement controller. Tasks whose agent is a Character reach
 * the context or the controller through its references; the others work on the CombatContext
 * directly. The tasks store no results, so each check reads the situation anew.
 */
#include "combat/ai/combat_tasks.h"

#include <typeindex>

#include "combat/attack/attack_behaviour.h"
#include "combat/movement/third_person_controller.h"

bool CharacterIsDead::Check() {
    Character* t = agent()->CharacterTarget();
    return !t || t->Dead();
}

bool TargetInSensor::Check() {
    CombatContext* c = agent();
    return c->target.tryGet() && !c->GetTargetsInSensor().empty();
}

// One enabled attack in reach is enough: with a melee attack out of range and a ranged one in
// range, the loop returns true at the ranged one. No enabled attack gives false.
bool TargetInAttackRange::Check() {
    CombatContext* c = agent();
    if (!c->target.tryGet()) return false;
    for (AttackBehaviour* a : c->EnabledAttackBehaviours())
        if (a->InRange()) return true;
    return false;
}

bool FindTargetInSensor::Check() {
    CombatContext* c = agent()->combatContext.tryGet();
    return c && c->FindTargetInSensor();
}

bool FindNearestCharacter::Check() {
    CombatContext* c = agent()->combatContext.tryGet();
    return c && c->FindNearestCharacter(distance.Get(), layerMask.Get().bits);
}

std::string SetCharacterState::Description() const { return "Set state: " + state.Get().name; }

// A missing unit, a missing type and a refusal by SetState all give the same Failure.
qf::TaskStatus SetCharacterState::Run() {
    Character* unit = character.Get().tryGet();
    if (!unit) return qf::TaskStatus::Failure;
    const qf::ComponentType* type = state.Get().type;
    if (!type) return qf::TaskStatus::Failure;
    return unit->SetState(type->type) ? qf::TaskStatus::Success : qf::TaskStatus::Failure;
}

// A unit without a controller also reports Success, so the tree does not see a failed step.
qf::TaskStatus DisableMove::Run() {
    if (auto* c = agent()->thirdPersonController.tryGet()) {
        c->EndMove();
        c->SetMovementEnabled(false);
    }
    return qf::TaskStatus::Success;
}

qf::TaskStatus EnableMove::Run() {
    if (auto* c = agent()->thirdPersonController.tryGet()) c->BeginMove();
    return qf::TaskStatus::Success;
}

void RegisterCombatTasks() {
    // The initialiser of the static runs on the first call only, so later calls register nothing
    // again.
    static const bool done = [] {
        qf::TreeTasks::Register<CharacterIsDead>("CharacterIsDead");
        qf::TreeTasks::Register<TargetInSensor>("TargetInSensor");
        qf::TreeTasks::Register<TargetInAttackRange>("TargetInAttackRange");
        qf::TreeTasks::Register<FindTargetInSensor>("FindTargetInSensor");
        qf::TreeTasks::Register<FindNearestCharacter>("FindNearestCharacter");
        qf::TreeTasks::Register<SetCharacterState>("SetCharacterState");
        qf::TreeTasks::Register<DisableMove>("DisableMove");
        qf::TreeTasks::Register<EnableMove>("EnableMove");
        qf::TreeTasks::Register<SelfIsDead>("SelfIsDead");
        qf::TreeTasks::Register<BeHitFly>("BeHitFly");
        return true;
    }();
    (void)done;
}
