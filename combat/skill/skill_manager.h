#pragma once
// A unit's skills, each with the trigger that decides when it may fire. Attacks fire the first ready skill instead
// of their own move; the player's hero fires them from the skill panel's buttons instead.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "combat/skill/skill_triggers.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

class Character;
class ISkillExpression;
class SkillUIController;

// One skill of a unit (a template setting).
struct SkillConfig {
    qf::Ref<ISkillExpression> skill;
    TriggerSkill triggerSkill = TriggerSkill::ProbabilityTriggerSkill;
    float triggerSkillParam = 0;
    template <class V>
    void Describe(V& v) {
        v("skill", skill);
        v("triggerSkill", triggerSkill);
        v("triggerSkillParam", triggerSkillParam);
    }
};

class SkillManager : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "SkillManager";

    qf::Ref<Character> character;
    std::vector<SkillConfig> skillConfigs;
    qf::Ref<SkillUIController> m_SkillUIController;
    // The skills with their triggers in insertion order; filled at start. A copy of the component starts empty.
    struct SkillTable {
        std::vector<std::pair<qf::Ref<ISkillExpression>, std::unique_ptr<BaseTriggerSkill>>> entries;
        SkillTable() = default;
        SkillTable(const SkillTable&) {}
        SkillTable& operator=(const SkillTable&) { return *this; }
        BaseTriggerSkill* Find(const ISkillExpression* skill) const;
    } dic_Skill;
    bool autoSkill = true;

    template <class V>
    void Describe(V& v) {
        v("character", character);
        v("skillConfigs", skillConfigs);
        v("m_SkillUIController", m_SkillUIController);
        v("autoSkill", autoSkill);
    }

    // Tries the triggers in order; the first that agrees fires its skill and ends the walk with true.
    bool TryExcutedSkill();
    // Each trigger's cool-down fill, in the order of dic_Skill.
    std::vector<float> GetCDs() const;
    void SetPlayerHeroSkillUI(SkillUIController* skillUIController);

    void OnStart() override;

private:
    Character* Unit() const;
    void OnButton(size_t index);
};

// The types the handle fields above name, complete wherever a manager is added or copied.
#include "combat/skill/skill_expression.h"
#include "combat/skill/skill_ui_controller.h"
