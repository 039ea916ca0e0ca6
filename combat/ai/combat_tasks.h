#pragma once
// The behaviour-tree tasks the unit trees are built from: conditions on the targeting context and the unit, and
// actions that switch states and movement.
#include <string>

#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "engine/ai/behaviour_tree.h"

// True without a target unit, else that unit's Dead.
class CharacterIsDead : public qf::TreeCondition<CombatContext> {
public:
    bool Check() override;
};

// True when the context has a target and the sensor lists anything at all.
class TargetInSensor : public qf::TreeCondition<CombatContext> {
public:
    bool Check() override;
};

class TargetInAttackRange : public qf::TreeCondition<CombatContext> {
public:
    bool Check() override;
};

class FindTargetInSensor : public qf::TreeCondition<Character> {
public:
    bool Check() override;
};

class FindNearestCharacter : public qf::TreeCondition<Character> {
public:
    qf::TreeParam<float> distance;
    qf::TreeParam<qf::TreeLayerMask> layerMask;
    template <class V>
    void Describe(V& v) {
        v("distance", distance);
        v("layerMask", layerMask);
    }
    bool Check() override;
};

class SetCharacterState : public qf::TreeAction<> {
public:
    qf::TreeParam<qf::Ref<Character>> character;
    qf::TreeParam<qf::TreeComponentType> state;
    template <class V>
    void Describe(V& v) {
        v("character", character);
        v("state", state);
    }
    std::string Description() const override;
    qf::TaskStatus Run() override;
};

class DisableMove : public qf::TreeAction<Character> {
public:
    qf::TaskStatus Run() override;
};

class EnableMove : public qf::TreeAction<Character> {
public:
    qf::TaskStatus Run() override;
};

// The unit's own death, for the graphs to enter the dead state.
class SelfIsDead : public qf::TreeCondition<Character> {
public:
    bool Check() override { return agent()->Dead(); }
};

// A skill hit is pending or playing.
class BeHitFly : public qf::TreeCondition<CombatContext> {
public:
    bool Check() override { return agent()->beHitFly; }
};

// Registers the tasks above by name; idempotent.
void RegisterCombatTasks();
