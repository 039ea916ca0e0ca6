#pragma once
// The main scene's menu: four tabs (store, heroes, main view, soldiers) with their switch animation, the fight
// button, the stage button with the stage experience, the arena button, the currency buttons, the level caption,
// the fragment progress of the rewards the last battles queued, and the H shortcut to the hero star-up popup.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/framework/event_bus.h"
#include "engine/object/component.h"
#include "engine/object/routine.h"
#include "engine/ui/controls.h"
#include "engine/ui/view.h"

class MainUIBehavior : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "MainUIBehavior";

    static constexpr int MENU_STORE = 0;
    static constexpr int MENU_HERO = 1;
    static constexpr int MENU_MAIN = 2;
    static constexpr int MENU_SOLDIER = 3;
    static constexpr std::string_view kButtonCategory = "MainScene";
    static constexpr std::string_view kViewCategory = "MainScenes";
    static constexpr float kPendingBonusDelay = 0.2f;
    static constexpr float kTabSeconds = 0.3f;

    qf::Ref<qf::UIGraph> menuGraph;
    qf::Ref<qf::UIProgressBar> stageProgress;
    std::vector<qf::Ref<qf::UIButton>> currencyJumpButton;

    // Tab views "StoreView", "HeroView", "SoldierView"; tab buttons in tab order.
    std::vector<qf::Ref<qf::UIView>> _menuViews;
    std::vector<qf::Ref<qf::UIButton>> _menuButtons;
    qf::Ref<qf::UIButton> _fight;
    int _menuViewIndex = MENU_MAIN;
    qf::Ref<qf::UIView> _currentView;
    qf::Ref<qf::UIButton> _stageButton;
    qf::Ref<qf::UIButton> _arenaButton;

    void SetViewAnimation(int index, qf::UIView* view, std::string_view nodeName);
    void MenuButtonAnimation(qf::UIButton& menuButton, bool selected);
    void ShowStage();
    void ShowPendingBonus();
    void Handler(const EventDesc<>& eventdesc, const EventArgs& data);
    void CurrencyJumpTo();
    void ShowSettings();
    void HideMenuAll();
    void AddListener();
    void RemoveListener();

    // The lock decided when the menu started (store, hero); the unlock levels read then.
    bool storeLocked() const { return storeLocked_; }
    bool heroLocked() const { return heroLocked_; }

    template <class V>
    void Describe(V& v) {
        v("menuGraph", menuGraph);
        v("stageProgress", stageProgress);
        v("currencyJumpButton", currencyJumpButton);
    }
    void OnCreate() override;
    void OnEnabled() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void RegisterTabs();
    void RegisterTab(int index, int viewIndex, std::string_view node, bool locked, int32_t unlockLevel);
    void Fight();
    void ShowLevelCaption();
    qf::Routine PendingBonusCo();

    bool storeLocked_ = false, heroLocked_ = false;
    int32_t storeUnlockLevel_ = 0, heroUnlockLevel_ = 0;
};
