#pragma once
// Attack behaviours on a unit's root, timed by the animation's events ("AttackOn", "AttackOff", "SkillOff"...).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ai/sensor.h"
#include "engine/animation/anim_clip.h"
#include "engine/animation/anim_graph.h"
#include "engine/animation/animator.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

class Character;
class CombatContext;
class IExpression;
class SkillManager;

// The sensor that decides "in range".
class AttackRange : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AttackRange";
    qf::Ref<qf::RangeSensor> _sensor;
    template <class V>
    void Describe(V& v) {
        v("_sensor", _sensor);
    }
    float Radius() const;
    void SetRadius(float r);
    bool InRange(const qf::Object& o) const;
    std::vector<qf::Ref<qf::Object>> GetInRangeTargets() const;

private:
    qf::RangeSensor* Sensor() const { return _sensor.tryGet(); }
};

class AttackBehaviour : public qf::Component {
public:
    qf::Ref<CombatContext> _combatContext;
    int64_t damage = 0;
    qf::Ref<AttackRange> attackRange;
    float attackFrequency = 1;
    std::shared_ptr<const qf::AnimClip> attackClip;
    float animationTime = 1;

    template <class V>
    void DescribeAttack(V& v) {
        v("_combatContext", _combatContext);
        v("damage", damage);
        v("attackRange", attackRange);
        v("attackFrequency", attackFrequency);
        v("attackClip", attackClip);
    }

    virtual void OnStarted() = 0;
    virtual void ClearState() {}
    virtual bool InRange();
    virtual bool InCoolDown() { return false; }
    virtual void Perform() = 0;
    virtual void CauseDamage(Character& character);
    void RefreshData();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

protected:
    Character* Unit() const;
};

class MeleeAttack : public AttackBehaviour, public qf::IAnimatorEventReceiver {
public:
    static constexpr std::string_view kTypeName = "MeleeAttack";
    bool _animating = false;
    qf::Ref<SkillManager> m_SkillManager;
    std::vector<qf::Ref<IExpression>> attackOnEffects;
    template <class V>
    void Describe(V& v) {
        DescribeAttack(v);
        v("m_SkillManager", m_SkillManager);
        v("attackOnEffects", attackOnEffects);
    }
    void OnStarted() override {}
    void ClearState() override { _animating = false; }
    bool InCoolDown() override { return _animating; }
    void Perform() override;
    void OnAnimatorEvent(std::string_view eventName) override;
};

// An attack that only fires the unit's skills: busy from a fired skill until "SkillOff"; when no skill fires it is
// not busy, so the attack state tries it again on the next physics step.
class SkillAttack : public AttackBehaviour, public qf::IAnimatorEventReceiver {
public:
    static constexpr std::string_view kTypeName = "SkillAttack";
    bool _animating = false;
    qf::Ref<SkillManager> m_SkillManager;
    template <class V>
    void Describe(V& v) {
        DescribeAttack(v);
        v("m_SkillManager", m_SkillManager);
    }
    void OnStarted() override {}
    void ClearState() override { _animating = false; }
    bool InCoolDown() override { return _animating; }
    void Perform() override;
    void OnAnimatorEvent(std::string_view eventName) override;
};

// On states of the animation graph: sets "AttackSpeedMultiplier" so the attack clip plays in 1 / attackFrequency s.
class AttackAnimationBehaviour : public qf::AnimStateHandler {
public:
    static const int32_t AttackSpeedMultiplier;
    qf::Ref<AttackBehaviour> attackBehaviour;
    void OnAnimStateEntered(qf::Animator& animator, const qf::AnimStateInfo& info) override;
};
