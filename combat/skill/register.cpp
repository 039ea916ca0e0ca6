/*
 * Hands twelve concrete component types of the skill system to qf::Components.
 */
#include "combat/skill/register.h"

#include "combat/skill/pirate_skill_expression.h"
#include "combat/skill/skill_attack_range.h"
#include "combat/skill/skill_expression.h"
#include "combat/skill/skill_manager.h"
#include "combat/skill/skill_ui_controller.h"
#include "combat/skill/timer_tool.h"
#include "combat/movement/move_strategy.h"
#include "combat/stats/q_resilience.h"
#include "combat/state/state_behaviour.h"
#include "combat/unit/character.h"
#include "engine/content/template.h"

void RegisterSkillComponents() {
    using qf::Components;
    Components::Register<TimerTool>();
    Components::Register<SkillManager>();
    Components::Register<SkillUIController>();
    Components::Register<SkillAttackRange>();
    // ISkillExpression has no entry of its own: SkillAttackEnemy is pure virtual there, so no
    // object of exactly that class can exist. The five expressions from here on derive from it and
    // pass on its described fields by calling DescribeSkill in their own Describe.
    Components::Register<SkillAttackSingleExpression>();
    Components::Register<SkillAttackRangeExpression>();
    Components::Register<SkillAttackRangePeriodDamageExpression>();
    Components::Register<SkillLongRangeAttackFixedAmountExpression>();
    Components::Register<PirateSkillExpression>();
    Components::Register<SkillAttackDamageSelfDamageExpression>();
    Components::Register<JumpSkillAttackSelfExpression>();
    Components::Register<BeRepelledBySkillExpression>();
}
