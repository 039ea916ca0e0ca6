#pragma once
// The hero's skill panel: one button per skill with a cool-down fill ("Image_CD" under each button).
#include <functional>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

class SkillManager;

class SkillUIController : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "SkillUIController";

    std::vector<qf::Ref<qf::UIButton>> skillButtons;
    std::vector<qf::Ref<qf::UIImage>> image_Cd;
    qf::Ref<SkillManager> m_SkillManager;
    std::vector<float> skillCDs;

    // Keeps the manager, takes the buttons under the panel in hierarchy order with their "Image_CD" images, hides
    // every button and the panel.
    void Init(SkillManager& skillManager);
    // Shows button `index` and runs `action` on each of its clicks.
    void InitSkillButton(int index, std::function<void()> action);
    void Show();
    void Hide();

    void OnCreate() override;
    void OnUpdate() override;
};
