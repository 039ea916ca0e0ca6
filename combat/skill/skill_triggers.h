#pragma once
// Skill triggers: whether a skill may fire now (a percentage roll or a cool-down on the skill clock) and firing it.
#include <memory>
#include <string_view>

#include "engine/base/enum_info.h"
#include "engine/object/ref.h"

class Character;
class ISkillExpression;

// The value's name is the name of the trigger class it selects.
enum class TriggerSkill : int32_t { ProbabilityTriggerSkill = 0, CDTriggerSkill = 1 };
QF_ENUM_NAMES(TriggerSkill, "TriggerSkill", {TriggerSkill::ProbabilityTriggerSkill, "ProbabilityTriggerSkill"},
              {TriggerSkill::CDTriggerSkill, "CDTriggerSkill"});

class BaseTriggerSkill {
public:
    BaseTriggerSkill(float triggerParam, ISkillExpression* skillExpression);
    virtual ~BaseTriggerSkill() = default;

    float m_TriggerParam = 0;
    qf::Ref<ISkillExpression> m_SkillExpression;

    // Plays the skill on `character`, when the expression exists.
    virtual void Expression(Character& character);
    virtual bool GetCanUseSkill() = 0;
    virtual float GetCoolDownImageFillAmount() { return 0; }

    // False, and nothing happens, while the trigger refuses; otherwise the skill plays and the answer is true.
    bool Excute(Character& character);
};

// Fires when the parameter is above a roll of 0..99 from the game's random source.
class ProbabilityTriggerSkill : public BaseTriggerSkill {
public:
    using BaseTriggerSkill::BaseTriggerSkill;
    bool GetCanUseSkill() override;
};

// Fires once the parameter's seconds have passed on the skill clock since it last fired.
class CDTriggerSkill : public BaseTriggerSkill {
public:
    using BaseTriggerSkill::BaseTriggerSkill;
    float recordLastSkillTime = 0;
    void Expression(Character& character) override;
    bool GetCanUseSkill() override;
    float GetCoolDownImageFillAmount() override;
};

// The trigger class of that name; InvalidOperationError for a name no trigger class has.
std::unique_ptr<BaseTriggerSkill> CreateTriggerSkill(std::string_view className, float triggerParam,
                                                     ISkillExpression* skillExpression);
