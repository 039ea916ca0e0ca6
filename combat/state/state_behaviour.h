#pragma once
// Unit states: one enabled state component on the root is the unit's behaviour; the tree switches them through
// Character::SetState. Entering enables the component, leaving disables it.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"
#include "engine/tween/tween.h"

class Character;
class CombatContext;
class ThirdPersonController;
class MoveStrategy;
class Smashable;
class Smash;
class IExpression;
class IBeSkillAttackEffectExpression;
class QResilience;
namespace qf {
class RigidBody;
}

class StateBehaviour : public qf::Component {
public:
    virtual void OnEnterState() { SetEnabled(true); }
    virtual void OnExitState() { SetEnabled(false); }

protected:
    CombatContext* Context() const { return _combatContext.tryGet(); }
    Character* Self() const;
    ThirdPersonController* Controller() const;
    void OnCreate() override;
    qf::Ref<CombatContext> _combatContext;
};

class AttackState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "AttackState";
    void OnEnterState() override;
    void OnExitState() override;
    void OnFixedStep() override;
};

class ChaseState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "ChaseState";
    void OnEnterState() override;
    void OnFixedStep() override;
};

class DeadState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "DeadState";
    qf::Ref<Smashable> smashable;
    uint32_t deadLayer = 0;
    qf::Ref<IExpression> deadExpression;
    std::vector<int32_t> _lifeLayers;
    qf::RoutineHandle _deadRoutine;
    template <class V>
    void Describe(V& v) {
        v("smashable", smashable);
        v("deadLayer", deadLayer);
        v("deadExpression", deadExpression);
    }
    void OnEnterState() override;
    void OnExitState() override;

private:
    qf::Routine SetLayer();
};

class IdleState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "IdleState";
};

class SleepState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "SleepState";
};

class StandbyState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "StandbyState";
    qf::Ref<Character> _character;
    void OnCreate() override;
    void OnEnterState() override;
};

class WinState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "WinState";
    void OnEnterState() override;
};

// The first active opposing home base's depth, at this unit's x and y; logs and keeps `point` without one.
void FindMarchPoint(Character& self, std::optional<qf::Vector3>& point);

class MarchState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "MarchState";
    std::optional<qf::Vector3> _target;
    void OnEnterState() override;
    void OnFixedStep() override;
};

class LineMarchState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "LineMarchState";
    std::optional<qf::Vector3> _target;
    qf::Ref<MoveStrategy> moveStrategy;
    qf::Ref<MoveStrategy> _oldMoveStrategy;
    float m_MaxDistance = 1;
    template <class V>
    void Describe(V& v) {
        v("moveStrategy", moveStrategy);
        v("m_MaxDistance", m_MaxDistance);
    }
    void OnEnterState() override;
    void OnExitState() override;
    void OnFixedStep() override;
};

class RushingState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "RushingState";
    qf::Ref<Smash> _smash;
    float staminaCostPerSecond = 1;
    float rushSpeed = 1;
    qf::Ref<ThirdPersonController> thirdPersonController;
    template <class V>
    void Describe(V& v) {
        v("staminaCostPerSecond", staminaCostPerSecond);
        v("rushSpeed", rushSpeed);
        v("thirdPersonController", thirdPersonController);
    }
    void OnCreate() override {}
    void OnStart() override;
    void OnEnterState() override;
    void OnExitState() override;
    void OnFixedStep() override;

private:
    void SetUp();
    bool setUp_ = false;
};

// The state a skill hit puts the unit into; its effect is played by the hit's expression.
class BeSkillAttackEffectState : public StateBehaviour {
public:
    static constexpr std::string_view kTypeName = "BeSkillAttackEffectState";
    qf::Ref<IBeSkillAttackEffectExpression> beSkillAttackEffectExpression;
    qf::Tween m_Tween;
    qf::Ref<QResilience> qResilience;
    bool forRecordOnce = true;
    template <class V>
    void Describe(V& v) {
        v("qResilience", qResilience);
    }
    // Entry arms the squash and plays the hit's effect; exit clears the pending skill hit.
    void OnEnterState() override;
    void OnExitState() override;
    void CloseQScale();
    // Stops the repel where it stands.
    void KillTween() { m_Tween.Kill(); }
    // Stops the repel where it stands and ends the skill hit, as the repel's own end would.
    void EndRepel();
};

// Pins its object to where it started.
class FixPosition : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "FixPosition";
    qf::Ref<qf::RigidBody> rb;
    qf::Vector3 _startPosition;
    template <class V>
    void Describe(V& v) {
        v("rb", rb);
    }
    void OnStart() override { _startPosition = object().position(); }
    void OnFixedStep() override;
};
