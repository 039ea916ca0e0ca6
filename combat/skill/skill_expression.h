#pragma once
// Skill expressions: the components that play a unit's skills. A trigger starts one (Expression): the unit faces
// its target, the skill animation starts and the expression arms; the animation's clip events then drive it:
// "SkillReading" (reading effect), "EffectOn" (trajectory effect), "SkillOn" (the hit) and "SkillOff" (the end).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/attack/range_attack.h"
#include "combat/expression/expression.h"
#include "combat/skill/skill_attack_range.h"
#include "combat/skill/skill_trajectory_effect.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"
#include "engine/tween/tween.h"

class Character;
class StickWith;
class ValueAdjusterBase;

// The stat provider of the unit on the component's object (the unit's own, else the first on the object).
ValueAdjusterBase* SkillStatProvider(const qf::Component& component);

// Acts on the caster when a skill starts or hits.
class BaseSkillAttackSelfExpression : public IExpression {};

class ISkillExpression : public IExpression, public qf::IAnimatorEventReceiver {
public:
    int64_t damageCount = 1;
    bool haveSkillEffect = false;
    qf::Ref<qf::Object> effectPos;
    std::shared_ptr<const qf::Template> beReadingEffect;
    std::shared_ptr<const qf::Template> beHitEffect;
    int32_t id = 1;
    bool canHitFly = false;
    qf::Ref<IBeSkillAttackEffectExpression> beSkillAttackEffectExpression;
    bool haveSkillStartSelfExpression = false;
    qf::Ref<BaseSkillAttackSelfExpression> skillStartSelfExpression;
    bool haveSkillDamageSelfExpression = false;
    qf::Ref<BaseSkillAttackSelfExpression> skillDamageSelfExpression;
    qf::Ref<Character> m_Character;
    bool canSetDamageCount = true;
    bool canTriggerEvent = false;

    template <class V>
    void DescribeSkill(V& v) {
        v("haveSkillEffect", haveSkillEffect);
        v("effectPos", effectPos);
        v("beReadingEffect", beReadingEffect);
        v("beHitEffect", beHitEffect);
        v("id", id);
        v("canHitFly", canHitFly);
        v("beSkillAttackEffectExpression", beSkillAttackEffectExpression);
        v("haveSkillStartSelfExpression", haveSkillStartSelfExpression);
        v("skillStartSelfExpression", skillStartSelfExpression);
        v("haveSkillDamageSelfExpression", haveSkillDamageSelfExpression);
        v("skillDamageSelfExpression", skillDamageSelfExpression);
    }

    int32_t Id() const { return id; }

    // Starts the skill: the damage is the caster's attack value now, the unit faces its target, the skill
    // animation starts and the expression arms.
    void Expression(Character& character) override;
    virtual void SkillAttackEnemy() = 0;
    virtual void SkillOffBehaviour() {}
    virtual void SkillTrajectoryEffect(class SkillTrajectoryEffect& effect) { (void)effect; }

    void OnAnimatorEvent(std::string_view eventName) override;
    // A unit leaving the field leaves no skill half done.
    void OnDisabled() override;

protected:
    Character* Caster() const { return m_Character.tryGet(); }
    // Every enemy unit among `objects` takes damageCount, one hit per entry; put into the skill-hit state first
    // when canHitFly.
    void HitArea(const std::vector<qf::Object*>& objects);
    void PutIntoSkillHit(Character& victim);
};

// Hits the caster's target unit.
class SkillAttackSingleExpression : public ISkillExpression {
public:
    static constexpr std::string_view kTypeName = "SkillAttackSingleExpression";
    template <class V>
    void Describe(V& v) {
        DescribeSkill(v);
    }
    void SkillAttackEnemy() override;
};

// Hits every enemy inside its area once; sizes the trajectory effect over the area's box.
class SkillAttackRangeExpression : public ISkillExpression {
public:
    static constexpr std::string_view kTypeName = "SkillAttackRangeExpression";
    qf::Ref<SkillAttackRange> skillAttackRange;
    template <class V>
    void Describe(V& v) {
        DescribeSkill(v);
        v("skillAttackRange", skillAttackRange);
    }
    void SkillAttackEnemy() override;
    void SkillTrajectoryEffect(class SkillTrajectoryEffect& effect) override;
};

// Hits every enemy inside its area every `period` seconds, floor(allTime / period) times; with triggerStay the area
// stops following what it sticks to while the hits last.
class SkillAttackRangePeriodDamageExpression : public ISkillExpression {
public:
    static constexpr std::string_view kTypeName = "SkillAttackRangePeriodDamageExpression";
    qf::Ref<SkillAttackRange> skillAttackRange;
    float allTime = 1;
    float period = 1;
    bool triggerStay = false;
    qf::Ref<StickWith> stickWith;
    template <class V>
    void Describe(V& v) {
        DescribeSkill(v);
        v("skillAttackRange", skillAttackRange);
        v("allTime", allTime);
        v("period", period);
        v("triggerStay", triggerStay);
        v("stickWith", stickWith);
    }
    void SkillAttackEnemy() override;
    void OnDisabled() override;

private:
    qf::Routine PeriodHits();
    void SetStick(bool on);
    qf::RoutineHandle periodRoutine_;
    bool holding_ = false;
};

// Launches maxAmount bullets, each at an enemy of its area drawn at random.
class SkillLongRangeAttackFixedAmountExpression : public ISkillExpression {
public:
    static constexpr std::string_view kTypeName = "SkillLongRangeAttackFixedAmountExpression";
    int32_t maxAmount = 1;
    qf::Ref<SkillAttackRange> skillAttackRange;
    std::shared_ptr<const qf::Template> shootPrefab;
    qf::Ref<qf::Object> shootPoint;
    RangeAttack::SharedSettings settings;
    std::string pool;  // the pool's name; "Combat" when empty
    int32_t counter = 0;
    template <class V>
    void Describe(V& v) {
        DescribeSkill(v);
        v("maxAmount", maxAmount);
        v("skillAttackRange", skillAttackRange);
        v("shootPrefab", shootPrefab);
        v("shootPoint", shootPoint);
        v("settings", *settings.p);
        v("pool", pool);
    }
    const std::string& PoolName() const;
    void SkillAttackEnemy() override;
};

// Hurts the caster at the hit: all its blood with isKillSelf, else selfDmage.
class SkillAttackDamageSelfDamageExpression : public BaseSkillAttackSelfExpression {
public:
    static constexpr std::string_view kTypeName = "SkillAttackDamageSelfDamageExpression";
    bool isKillSelf = false;
    int64_t selfDmage = 0;
    template <class V>
    void Describe(V& v) {
        v("isKillSelf", isKillSelf);
        v("selfDmage", selfDmage);
    }
    void Expression(Character& character) override;
};

// Makes `obj` jump: up by `high` over upTime (OutCirc), back down over downTime (InCirc). Every use jumps.
class JumpSkillAttackSelfExpression : public BaseSkillAttackSelfExpression {
public:
    static constexpr std::string_view kTypeName = "JumpSkillAttackSelfExpression";
    qf::Tween sequence;
    qf::Ref<qf::Object> obj;
    float high = 1;
    float upTime = 0.2f;
    float downTime = 0.2f;
    float initPosY = 0;
    template <class V>
    void Describe(V& v) {
        v("obj", obj);
        v("high", high);
        v("upTime", upTime);
        v("downTime", downTime);
    }
    void OnStart() override;
    void Expression(Character& character) override;

private:
    bool started_ = false;
};

// Pushes the victim's model m_Distance away from its attacker over m_Time seconds (OutCirc); when the push ends
// the victim leaves the skill hit.
class BeRepelledBySkillExpression : public IBeSkillAttackEffectExpression {
public:
    static constexpr std::string_view kTypeName = "BeRepelledBySkillExpression";
    float m_Distance = 4;
    float m_Time = 0.6f;
    template <class V>
    void Describe(V& v) {
        v("m_Distance", m_Distance);
        v("m_Time", m_Time);
    }
    void Expression(Character& character) override;
};
