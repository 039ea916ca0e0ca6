/*
 * At start this builds one trigger per configured skill and ties each to a panel button if a panel
 * is set. From then on a skill fires either through an ordered walk over the triggers or through a
 * click on its button, and both paths let the trigger decide. Position i means the same skill in
 * the configs, the trigger table, the cool-down list and the panel's buttons. The panel is read
 * only once, in OnStart, so it has to be assigned before that.
 */
#include "combat/skill/skill_manager.h"

#include <string>

#include "combat/skill/skill_expression.h"
#include "combat/skill/skill_ui_controller.h"
#include "combat/stats/value_adjuster.h"
#include "combat/unit/character.h"
#include "core/framework/quillfray_events.h"
#include "engine/base/enum_info.h"
#include "engine/base/errors.h"

// The early return matters: an entry whose reference no longer resolves would otherwise compare
// equal to null and hand back its trigger.
BaseTriggerSkill* SkillManager::SkillTable::Find(const ISkillExpression* skill) const {
    if (!skill) return nullptr;
    for (const auto& [expression, trigger] : entries)
        if (expression.tryGet() == skill) return trigger.get();
    return nullptr;
}

Character* SkillManager::Unit() const {
    if (Character* c = character.tryGet()) return c;
    return object().Get<Character>();
}

void SkillManager::OnStart() {
    SkillUIController* panel = m_SkillUIController.tryGet();
    // Init rebuilds and hides the panel's buttons, so it must run before the loop below shows them
    // one by one.
    if (panel) panel->Init(*this);
    ValueAdjusterBase* provider = SkillStatProvider(*this);
    if (!provider)
        throw qf::InvalidOperationError("SkillManager on \"" + object().name() + "\" needs a stat provider beside it");
    for (size_t i = 0; i < skillConfigs.size(); ++i) {
        SkillConfig& config = skillConfigs[i];
        // A value from the provider overwrites the configured parameter; without one the
        // configured parameter stands.
        if (std::optional<float> param = provider->GetSkillParam()) config.triggerSkillParam = *param;
        ISkillExpression* skill = config.skill.tryGet();
        if (!skill)
            throw qf::InvalidOperationError("SkillManager on \"" + object().name() + "\": skill " +
                                            std::to_string(i) + " names no skill expression");
        // Lookups go by expression, so a second entry for the same one could never be reached.
        if (dic_Skill.Find(skill))
            throw qf::InvalidOperationError("SkillManager on \"" + object().name() + "\": skill " +
                                            std::to_string(i) + " is already listed");
        dic_Skill.entries.emplace_back(config.skill,
                                       CreateTriggerSkill(qf::EnumName(config.triggerSkill), config.triggerSkillParam,
                                                          skill));
        if (panel) panel->InitSkillButton(static_cast<int>(i), [self = qf::Ref<SkillManager>(this), i] {
            if (SkillManager* m = self.tryGet()) m->OnButton(i);
        });
    }
}

void SkillManager::OnButton(size_t index) {
    if (index >= skillConfigs.size()) return;
    ISkillExpression* skill = skillConfigs[index].skill.tryGet();
    BaseTriggerSkill* trigger = dic_Skill.Find(skill);
    Character* unit = Unit();
    if (!trigger || !unit) return;
    // A non-null trigger implies a non-null skill, because Find answers null for null. Only button
    // clicks broadcast this event; the ordered walk does not.
    if (trigger->Excute(*unit)) QuillfrayEvents::event_UseSkill.Broadcast(std::to_string(skill->Id()));
}

bool SkillManager::TryExcutedSkill() {
    Character* unit = Unit();
    if (!unit) return false;
    // List order is priority. With percentage triggers of 30 and 50, the first fires on 30% of
    // walks and the second on 0.7 * 50 = 35%.
    for (auto& [expression, trigger] : dic_Skill.entries)
        if (trigger->Excute(*unit)) return true;
    return false;
}

std::vector<float> SkillManager::GetCDs() const {
    std::vector<float> out;
    out.reserve(dic_Skill.entries.size());
    for (const auto& [expression, trigger] : dic_Skill.entries) out.push_back(trigger->GetCoolDownImageFillAmount());
    return out;
}

void SkillManager::SetPlayerHeroSkillUI(SkillUIController* skillUIController) {
    m_SkillUIController = qf::Ref<SkillUIController>(skillUIController);
}
