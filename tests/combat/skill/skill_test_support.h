#pragma once
// Shared pieces of the skill tests: a stat provider with fixed numbers, a skill that counts its uses and hits, and
// helpers that give a unit a skill, an area and a skill manager the way a unit template does.
#include <optional>
#include <string>

#include "combat/skill/skill_attack_range.h"
#include "combat/skill/skill_expression.h"
#include "combat/skill/skill_manager.h"
#include "combat/stats/value_adjuster.h"
#include "combat/unit/character.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "support/combat_field.h"

class FixedProvider : public ValueAdjusterBase {
public:
    int64_t attack = 7;
    int64_t hp = 100;
    std::optional<float> attackRange;
    std::optional<float> skillParam;
    int64_t GetAttack() override { return attack; }
    int64_t GetHp() override { return hp; }
    float GetAttackRange(float d) override { return attackRange.value_or(d); }
    float GetAlertRange(float d) override { return d; }
    float GetMoveSpeed(float d) override { return d; }
    float GetAttackFrequency(float d) override { return d; }
    std::optional<float> GetSkillParam() override { return skillParam; }
};

class CountingSkill : public ISkillExpression {
public:
    int uses = 0;
    int hits = 0;
    int offs = 0;
    void Expression(Character& character) override {
        ++uses;
        ISkillExpression::Expression(character);
    }
    void SkillAttackEnemy() override { ++hits; }
    void SkillOffBehaviour() override { ++offs; }
};

// Swaps the unit's stat provider for fixed numbers.
inline FixedProvider& UseFixedProvider(Character& unit, int64_t attack = 7, std::optional<float> skillParam = {}) {
    auto& p = unit.object().AddComponent<FixedProvider>();
    p.attack = attack;
    p.skillParam = skillParam;
    unit.valueAdjuster = qf::Ref<ValueAdjusterBase>(&p);
    return p;
}

inline SkillManager& Manager(Character& unit) {
    if (auto* m = unit.object().Get<SkillManager>()) return *m;
    auto& m = unit.object().AddComponent<SkillManager>();
    m.character = qf::Ref<Character>(&unit);
    return m;
}

template <class T>
T& AddSkill(Character& unit, TriggerSkill trigger = TriggerSkill::CDTriggerSkill, float param = 3) {
    auto& skill = unit.object().AddComponent<T>();
    Manager(unit).skillConfigs.push_back({qf::Ref<ISkillExpression>(&skill), trigger, param});
    return skill;
}

// A trigger box under `parent` (layer 0) listing what enters it.
inline SkillAttackRange& AddArea(qf::Object& parent, qf::Vector3 localCenter, qf::Vector3 size,
                                 const std::string& name = "Area") {
    qf::Object& o = qf::Object::Create(name, parent);
    o.SetLocalPosition(localCenter);
    auto& box = o.AddComponent<qf::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    return o.AddComponent<SkillAttackRange>();
}
