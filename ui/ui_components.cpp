#include "ui/ui_components.h"

#include "engine/content/template.h"
#include "engine/ui/event.h"
#include "engine/ui/view.h"
#include "ui/bonus/text_animation.h"
#include "ui/popups/switch_popup.h"
#include "ui/widgets/animation_widgets.h"
#include "ui/widgets/layout_widgets.h"
#include "ui/widgets/shadow_text.h"
#include "ui/widgets/ui_wiggle.h"

void RegisterUIScreens() {
    // Close buttons of templates bind the animated hide of their view or popup (actions match the exact type).
    qf::UIActions::Register<qf::UIView, bool>("Hide", &qf::UIView::Hide);
    qf::UIActions::Register<qf::UIPopup, bool>("Hide", &qf::UIView::Hide);
    qf::Components::Register<AnimateOnEnable>();
    qf::Components::Register<DelayEnable>();
    qf::Components::Register<DelayEnableChild>();
    qf::Components::Register<ImageBlink>();
    qf::Components::Register<ImageSwitcher>();
    qf::Components::Register<UpAndDown>();
    qf::Components::Register<DisableAction>();
    qf::Components::Register<SameSizeAs>();
    qf::Components::Register<UIWiggle>();
    qf::Components::Register<ShadowText>();
    qf::Components::Register<SwitchPopup>();
    qf::Components::Register<SourcePopup>();
    qf::Components::Register<TextAnimation>();
}
