#pragma once
// The hook skill: at the hit the animation stands still while a hook flies from the rope's start toward the target,
// one path point per physics step, drawn as a line; it turns back at its reach or when it catches an enemy unit,
// damages the catch once on the way back and drags it home unless it is a base. After the skill the unit's sensor
// stays short for the skill's cool-down.
#include <memory>
#include <string_view>
#include <vector>

#include "combat/skill/skill_expression.h"
#include "engine/ai/sensor.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/content/resources.h"
#include "engine/render/drawers.h"

class PirateSkillExpression : public ISkillExpression {
public:
    static constexpr std::string_view kTypeName = "PirateSkillExpression";

    qf::Ref<SkillAttackRange> skillAttackRange;
    qf::Ref<qf::RangeSensor> rangeSensor;
    qf::Ref<qf::LineDrawer> lineRenderer;
    std::shared_ptr<const qf::Material> lineMaterial;
    float width = 0.1f;
    float skillTime = 0.5f;
    qf::Ref<qf::Object> startPoint;
    qf::Ref<qf::Object> hook;
    qf::Ref<qf::Object> moveHook;
    bool isOpenSkill = false;
    bool isLeave = false;
    int32_t counter = 0;
    qf::Vector3 recordHookPos;
    qf::Ref<qf::Animator> anim;
    qf::Ref<qf::Object> target;
    bool targetIsBase = false;
    float hookDis = 20;
    bool forDamageOnce = false;
    float skillCD = 3;
    float skillDistance = 7;
    bool forRecordOnce = true;
    std::vector<qf::Vector3> points;

    template <class V>
    void Describe(V& v) {
        DescribeSkill(v);
        v("skillAttackRange", skillAttackRange);
        v("rangeSensor", rangeSensor);
        v("lineMaterial", lineMaterial);
        v("width", width);
        v("skillTime", skillTime);
        v("startPoint", startPoint);
        v("hook", hook);
        v("moveHook", moveHook);
        v("anim", anim);
        v("hookDis", hookDis);
    }

    void SkillAttackEnemy() override;
    void SkillOffBehaviour() override;
    void OnStart() override;
    void OnFixedStep() override;
    void OnDisabled() override;

private:
    void EndThrow();
    qf::Object* FindCatch();
    qf::Routine RecoverRange();
};
