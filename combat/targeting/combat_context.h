#pragma once
// Per-unit targeting state shared by the tree, the states and the attacks: what the sensor sees, what the unit
// fights, the enemy home bases, the attack behaviours and a pending skill hit.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ai/sensor.h"
#include "combat/unit/character.h"
#include "core/framework/event_bus.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

class AttackBehaviour;
class IBeSkillAttackEffectExpression;

class CombatContext : public qf::Component, public IRecycle {
public:
    static constexpr std::string_view kTypeName = "CombatContext";
    static constexpr int kMaxOverlaps = 100;

    std::vector<qf::Ref<AttackBehaviour>> _attackBehaviours;
    std::vector<qf::Ref<Character>> _targetsInSensor;
    qf::Ref<qf::RangeSensor> sensor;
    float sensorRange = 0;
    qf::Ref<Character> self;
    qf::Ref<qf::Object> target;
    std::vector<qf::Ref<Character>> importantTargets;
    qf::Ref<Character> _characterTarget;
    bool beHitFly = false;
    qf::Ref<Character> attacker;
    qf::Ref<IBeSkillAttackEffectExpression> beSkillAttackEffectExpression;
    std::vector<AttackBehaviour*> _returnCache;

    template <class V>
    void Describe(V& v) {
        v("sensor", sensor);
        v("self", self);
    }

    Character* CharacterTarget();
    std::vector<qf::Ref<Character>>& GetTargetsInSensor() { return _targetsInSensor; }
    const std::vector<AttackBehaviour*>& EnabledAttackBehaviours();
    AttackBehaviour* FirstInRangeBehaviour();
    void SetBeHitFlyParam(Character* from, IBeSkillAttackEffectExpression* effect);
    // Target choice: the nearest living, grounded enemy, first reported on ties. False, target kept, without one.
    bool FindTargetInSensor();
    bool FindNearestCharacter(float distance, uint32_t layerMask);

    // Sensor reports (also called by the sensor subscription).
    void OnSensorDetected(qf::Object* o);
    void OnSensorLost(qf::Object* o);

    void OnReCreate() override {}
    void OnRecycle() override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

    void OnBusEvent(const EventDesc<>& desc, const EventArgs& args);

private:
    qf::RangeSensor* Sensor() const { return sensor.tryGet(); }
    bool Eligible(Character* c) const;
    int sensorToken_ = 0;
    bool subscribed_ = false;
};

// Marks a group id; nothing reads it.
class GroupTarget : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GroupTarget";
    int32_t groupId = 0;
    int32_t GroupId() const { return groupId; }
    template <class V>
    void Describe(V& v) {
        v("groupId", groupId);
    }
};

// A trigger volume's unit list, as targeting reads it.
class IUnitField {
public:
    virtual ~IUnitField() = default;
    virtual const std::vector<qf::Ref<Character>>& Characters() const = 0;
};

// Makes every opposing unit inside its field target this unit's root.
class SetTargetToMe : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "SetTargetToMe";
    qf::Ref<qf::Component> field;  // an IUnitField
    qf::Ref<Character> _character;
    template <class V>
    void Describe(V& v) {
        v("field", field);
    }
    void OnStart() override;
    void OnUpdate() override;
};
