/*
 * Fills two registries that templates depend on: Components, with the component types, and
 * UIActions, with the methods a template binds by name. Each action is stored for one exact
 * component type together with the type of its argument, if it has one. A new component or bound
 * method in these screens needs its own line here.
 */
#include "ui/ui_components.h"

#include "engine/content/template.h"
#include "engine/ui/event.h"
#include "engine/ui/view.h"
#include "ui/bonus/bonus_spawn.h"
#include "ui/bonus/bonus_utils.h"
#include "ui/bonus/game_bonus_views.h"
#include "ui/bonus/text_animation.h"
#include "ui/cards/card_views.h"
#include "ui/hero/hero_views.h"
#include "ui/menu/main_ui_behavior.h"
#include "ui/results/game_over.h"
#include "ui/popups/switch_popup.h"
#include "ui/widgets/animation_widgets.h"
#include "ui/widgets/box_image.h"
#include "ui/widgets/button_widgets.h"
#include "ui/widgets/currency_display.h"
#include "ui/widgets/layout_widgets.h"
#include "ui/widgets/shadow_text.h"
#include "ui/widgets/ui_wiggle.h"

void RegisterUIScreens() {
    // Close buttons of templates bind the animated hide of their view or popup (actions match the exact type).
    qf::UIActions::Register<qf::UIView, bool>("Hide", &qf::UIView::Hide);
    // The method is UIView's, but the entry is for UIPopup: an action is found by exact type, so
    // the UIView entry above does not serve popups.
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
    qf::Components::Register<CurrencyDisplay>();
    // The type is registered under its own non-ASCII name, so source and templates must agree on
    // the same characters.
    qf::Components::Register<宝箱图片设置>();
    qf::Components::Register<GameBonusItemView>();
    qf::Components::Register<GameBonusListView>();
    qf::Components::Register<ClaimRewardView>();
    qf::Components::Register<FragmentProgressView>();
    qf::Components::Register<ShowCard>();
    qf::Components::Register<ItemProgressView>();
    qf::Components::Register<SkillDescription>();
    qf::Components::Register<英雄升星View>();
    qf::Components::Register<BonusSpawnTrigger>();
    qf::Components::Register<BonusSpawnSkip>();
    qf::Components::Register<UnitCardButton>();
    qf::Components::Register<ConnectRawImageAndCamera>();
    qf::Components::Register<MainUIBehavior>();
    qf::Components::Register<GameOver>();
    // Template-bound calls of the menu and the reward popups.
    qf::UIActions::Register<MainUIBehavior>("ShowSettings", &MainUIBehavior::ShowSettings);
    qf::UIActions::Register<MainUIBehavior>("HideMenuAll", &MainUIBehavior::HideMenuAll);
    qf::UIActions::Register<MainUIBehavior>("CurrencyJumpTo", &MainUIBehavior::CurrencyJumpTo);
    // The int is the argument type: the value comes from the template's binding and is passed to
    // the method on the call.
    qf::UIActions::Register<ClaimRewardView, int>("领取", &ClaimRewardView::领取);
    // A popup's show-finished event switches its pop-out trigger on (each enabling runs one burst).
    qf::UIActions::Register<BonusSpawnTrigger, bool>("SetEnabled", &qf::Component::SetEnabled);
    // Frames of the menu go back to a named node of their graph.
    qf::UIActions::Add(typeid(qf::UIGraph), "GoToNode", [](qf::Component& c, const qf::Json& arg) {
        // Added by hand rather than through Register, because the lambda receives the raw JSON
        // argument and reads the node name from it itself.
        std::string node;
        qf::detail::ReadValue(arg, node, "arg");
        // A cast to a reference throws std::bad_cast on a wrong type instead of giving null; the
        // typeid key above is what ties this action to UIGraph.
        dynamic_cast<qf::UIGraph&>(c).GoToNode(node);
    });
}
