/*
 * A trigger first answers whether its skill may fire, then plays it through the skill expression.
 * Excute fixes that order, and the subclasses supply the readiness rule and any bookkeeping done
 * on firing.
 */
#include "combat/skill/skill_triggers.h"

#include <string>

#include "combat/skill/skill_expression.h"
#include "combat/skill/timer_tool.h"
#include "engine/base/errors.h"
#include "engine/base/random.h"

BaseTriggerSkill::BaseTriggerSkill(float triggerParam, ISkillExpression* skillExpression)
    : m_TriggerParam(triggerParam), m_SkillExpression(skillExpression) {}

void BaseTriggerSkill::Expression(Character& character) {
    if (ISkillExpression* e = m_SkillExpression.tryGet()) e->Expression(character);
}

bool BaseTriggerSkill::Excute(Character& character) {
    if (!GetCanUseSkill()) return false;
    Expression(character);
    return true;
}

// The roll is a whole number from 0 to 99: a parameter of 30 passes on 0 to 29, 0 never passes and
// 100 always does. Every call draws again, so asking twice gives two independent answers.
bool ProbabilityTriggerSkill::GetCanUseSkill() {
    const int32_t r = qf::Random::Range(0, 100);
    return m_TriggerParam > static_cast<float>(r);
}

void CDTriggerSkill::Expression(Character& character) {
    ISkillExpression* e = m_SkillExpression.tryGet();
    if (!e) return;
    // Stamped before playing, so code run by the expression already sees the skill cooling down. A
    // missing expression returns earlier and starts no cool-down.
    recordLastSkillTime = TimerTool::Instance().timer;
    e->Expression(character);
}

bool CDTriggerSkill::GetCanUseSkill() { return TimerTool::Instance().GetTimeOut(recordLastSkillTime, m_TriggerParam); }

float CDTriggerSkill::GetCoolDownImageFillAmount() {
    return TimerTool::Instance().GetCoolDownImageFillAmount(recordLastSkillTime, m_TriggerParam);
}

// Names must match the TriggerSkill enum names exactly; a new trigger needs its enum value, its
// name entry and a branch here.
std::unique_ptr<BaseTriggerSkill> CreateTriggerSkill(std::string_view className, float triggerParam,
                                                     ISkillExpression* skillExpression) {
    if (className == "ProbabilityTriggerSkill")
        return std::make_unique<ProbabilityTriggerSkill>(triggerParam, skillExpression);
    if (className == "CDTriggerSkill") return std::make_unique<CDTriggerSkill>(triggerParam, skillExpression);
    throw qf::InvalidOperationError("no trigger class named \"" + std::string(className) + "\"");
}
