/*
 * The panel collects its buttons and their cool-down images once, in Init, then copies the
 * manager's fill values into the images on each update. Buttons, images and fill values are
 * matched purely by index. Init has to precede InitSkillButton, which can only show buttons
 * already collected.
 */
#include "combat/skill/skill_ui_controller.h"

#include <string>

#include "combat/skill/skill_manager.h"
#include "engine/base/log.h"
#include "engine/object/object.h"

void SkillUIController::OnCreate() { object().SetActive(false); }

void SkillUIController::Init(SkillManager& skillManager) {
    m_SkillManager = qf::Ref<SkillManager>(&skillManager);
    skillButtons.clear();
    image_Cd.clear();
    for (qf::UIButton* button : object().FindAllInChildren<qf::UIButton>(true)) {
        skillButtons.emplace_back(button);
        qf::Object& o = button->object();
        o.SetActive(false);
        qf::Object* cd = o.Find("Image_CD");
        qf::UIImage* image = cd ? cd->Get<qf::UIImage>() : nullptr;
        if (!image) qf::Log::Error("skill button \"" + o.name() + "\" has no \"Image_CD\" image");
        // A missing image is still stored as an empty reference, so later images keep the same
        // index as their buttons.
        image_Cd.emplace_back(image);
    }
    Hide();
}

void SkillUIController::InitSkillButton(int index, std::function<void()> action) {
    if (index < 0 || static_cast<size_t>(index) >= skillButtons.size()) {
        qf::Log::Error("the skill panel has no button " + std::to_string(index));
        return;
    }
    qf::UIButton* button = skillButtons[static_cast<size_t>(index)].tryGet();
    if (!button) return;
    button->object().SetActive(true);
    // Handlers add up: setting up the same button twice would run both actions on each click.
    button->clicked.Add([action = std::move(action)] { action(); });
}

void SkillUIController::Show() { object().SetActive(true); }
void SkillUIController::Hide() { object().SetActive(false); }

void SkillUIController::OnUpdate() {
    SkillManager* manager = m_SkillManager.tryGet();
    if (!manager) return;
    skillCDs = manager->GetCDs();
    // Stops at the shorter list, since the panel may hold more or fewer buttons than there are
    // skills.
    for (size_t i = 0; i < skillCDs.size() && i < image_Cd.size(); ++i)
        if (qf::UIImage* image = image_Cd[i].tryGet()) image->SetFillAmount(skillCDs[i]);
}
