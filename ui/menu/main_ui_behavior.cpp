/*
 * Starts the main menu, switches its tabs and keeps the stage display current. OnCreate looks up
 * the named buttons and views, gives them tap listeners and then broadcasts that the main scene
 * has started. A tab tap ends in SetViewAnimation, which compares the new index with
 * _menuViewIndex to choose slide directions, animates the two buttons and lets the graph change
 * the node. The received-item event leads through Handler to ShowStage, and queued rewards appear
 * after a short delay or once the tutorial step is gone.
 */
#include "ui/menu/main_ui_behavior.h"

#include <functional>

#include "core/config/config_data.h"
#include "core/config/hero_item.h"
#include "core/config/item_mapper.h"
#include "core/config/lookup_managers.h"
#include "core/framework/debug_manager.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/scene_data_holder.h"
#include "core/player/money_get_methods.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/frame/input.h"
#include "engine/object/object.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect.h"
#include "engine/ui/router.h"
#include "engine/ui/ui_tweens.h"
#include "tutorial/guide/guide_manager.h"
#include "ui/bonus/bonus_display_queue.h"
#include "ui/bonus/bonus_utils.h"
#include "ui/bonus/game_bonus_views.h"
#include "ui/popups/dialog_utils.h"
#include "ui/popups/popup_utils.h"

namespace {

using Id = ComprehensiveConfigData::Id;

// Throws instead of returning null, so a scene without the named button fails at the menu's start
// and callers can use the reference unchecked. The category is "MainScene", without the final s
// that the view category has.
qf::UIButton& RequireButton(std::string_view name) {
    qf::UIButton* b = qf::UIButton::Find(MainUIBehavior::kButtonCategory, name);
    if (!b)
        throw qf::KeyNotFoundError("MainUIBehavior: no button (" + std::string(MainUIBehavior::kButtonCategory) +
                                   ", " + std::string(name) + ")");
    return *b;
}

qf::UIView& RequireView(std::string_view name) {
    qf::UIView* v = qf::UIView::Find(MainUIBehavior::kViewCategory, name);
    if (!v)
        throw qf::KeyNotFoundError("MainUIBehavior: no view (" + std::string(MainUIBehavior::kViewCategory) + ", " +
                                   std::string(name) + ")");
    return *v;
}

// A scene without a GuideManager counts as showing no guide, so rewards are not held back there.
bool GuideShowing() {
    GuideManager* guide = GuideManager::Instance();
    return guide && guide->showingGuideId != 0;
}

// Adds a tap listener that reaches the menu only while it lives.
void OnTap(qf::UIButton& button, qf::Ref<MainUIBehavior> self, std::function<void(MainUIBehavior&)> fn) {
    // The lambda copies both the weak reference and fn, since it runs long after OnTap has
    // returned.
    button.clicked.Add([self, fn] {
        if (MainUIBehavior* m = self.tryGet()) fn(*m);
    });
}

const qf::Color kUnselectedLabel{0.7215686f, 0.6705883f, 1, 1};

}  // namespace

void MainUIBehavior::OnCreate() {
    const ConfigData& data = ConfigData::Instance();
    // One empty table is enough to stop here. No listener is added and no button is looked up yet,
    // so the button and view members stay empty; that is why later methods test their references
    // before use.
    if (data._configDatas.empty() || data.levelData.empty() || data.stageDatas.empty()) {
        // The start-up failed to load the tables; the executable reports that once and quits, so the menu stays
        // quiet and does not start.
        qf::Log::Info("MainUIBehavior: the game data is not loaded; the menu does not start");
        return;
    }
    // The world camera is set only when this object has a canvas and a main camera exists;
    // otherwise the canvas keeps its own setting.
    if (auto* canvas = object().Get<qf::UICanvas>())
        if (qf::Camera* camera = qf::Camera::Main()) canvas->worldCamera = qf::Ref<qf::Object>(&camera->object());
    AddListener();
    qf::Ref<MainUIBehavior> self(this);

    _fight = qf::Ref<qf::UIButton>(&RequireButton("Fight"));
    OnTap(*_fight, self, [](MainUIBehavior& m) { m.Fight(); });

    // Fills _menuButtons and _menuViews. Fight's detour to the soldier page and CurrencyJumpTo
    // both index into them.
    RegisterTabs();

    _stageButton = qf::Ref<qf::UIButton>(&RequireButton("Stage"));
    OnTap(*_stageButton, self, [](MainUIBehavior& m) {
        if (qf::UIGraph* g = m.menuGraph.tryGet()) g->GoToNode("StageRewardView");
    });
    // Needs _stageButton, which was set just above; without it ShowStage returns and draws
    // nothing.
    ShowStage();

    _arenaButton = qf::Ref<qf::UIButton>(&RequireButton("MapView"));
    OnTap(*_arenaButton, self, [](MainUIBehavior& m) {
        if (qf::UIGraph* g = m.menuGraph.tryGet()) g->GoToNode("MapView");
    });

    // The delayed call holds a Ref, so a menu destroyed within the 0.2 s is simply skipped.
    CallAfter(
        [self] {
            if (MainUIBehavior* m = self.tryGet()) m->ShowPendingBonus();
        },
        kPendingBonusDelay);

    for (auto& ref : currencyJumpButton)
        if (qf::UIButton* b = ref.tryGet()) OnTap(*b, self, [](MainUIBehavior& m) { m.CurrencyJumpTo(); });

    // Sent last, so listeners find the tabs registered and the stage display filled.
    EventDictionary::event_MainSceneStart.Broadcast();
}

void MainUIBehavior::RegisterTabs() {
    // The main page has no entry here, so view indices differ from tab indices: soldiers are tab 3
    // but view 2. RegisterTab therefore takes both numbers.
    _menuViews = {qf::Ref<qf::UIView>(&RequireView("StoreView")), qf::Ref<qf::UIView>(&RequireView("HeroView")),
                  qf::Ref<qf::UIView>(&RequireView("SoldierView"))};
    // The names must follow the MENU_ constants, because every lookup uses the constant as an
    // index: MENU_MAIN is 2 and "Function_Main" is the third name. Clearing first keeps that match
    // if the method runs again.
    _menuButtons.clear();
    for (std::string_view name : {"Function_Store", "Function_Hero", "Function_Main", "Function_Soldier"})
        _menuButtons.emplace_back(&RequireButton(name));
    // The main page counts as already selected, so switching to it from here changes nothing.
    _menuViewIndex = MENU_MAIN;

    // Decided once per start of the menu.
    const int32_t level = LevelDataManager::Instance().GetLevelData().level;
    DebugManager* debugManager = DebugManager::instance.tryGet();
    const bool debug = debugManager && debugManager->debug;
    const ConfigData& config = ConfigData::Instance();
    storeUnlockLevel_ = config.GetCommonConfig(Id::商店系统解锁关卡).value;
    heroUnlockLevel_ = config.GetCommonConfig(Id::英雄系统解锁关卡).value;
    // The level must be greater than the setting, not equal to it. With a setting of 5, level 5 is
    // still locked and level 6 is open, which fits the tip that stage 5 has to be passed. Debug
    // mode opens the tab at any level.
    storeLocked_ = !(storeUnlockLevel_ < level || debug);
    heroLocked_ = !(heroUnlockLevel_ < level || debug);

    RegisterTab(MENU_STORE, 0, "Function_Store", storeLocked_, storeUnlockLevel_);
    RegisterTab(MENU_HERO, 1, "Function_Hero", heroLocked_, heroUnlockLevel_);
    // View index -1 stands for a page without a sliding view; its listener passes null, and
    // SetViewAnimation then only sends the current view away.
    RegisterTab(MENU_MAIN, -1, "MainView", false, 0);
    RegisterTab(MENU_SOLDIER, 2, "Function_Soldier", false, 0);
    SetViewAnimation(MENU_MAIN, nullptr, "MainView");

    PrefsDataManager& prefs = PrefsDataManager::Instance();
    const int32_t autoOpen = prefs.AutoOpenMainMenu.Get();
    // -1 means that no page was asked for, and 0 to 3 are the tabs. The check protects the index
    // into _menuButtons below.
    if (autoOpen < -1 || autoOpen > MENU_SOLDIER) {
        // A stored page outside the tabs would stop the menu's start; it is dropped instead.
        qf::Log::Warning(qf::Format("AutoOpenMainMenu {0} names no tab; set back to -1", autoOpen));
        prefs.AutoOpenMainMenu.Set(-1);
    } else if (autoOpen >= 0) {
        // Goes through the button's own listener, so it must come after the RegisterTab calls. A
        // locked tab answers with its unlock tip instead of opening.
        _menuButtons[static_cast<size_t>(autoOpen)]->PerformClick();
        // The request is used up, so the next start of the menu stays on the main page.
        prefs.AutoOpenMainMenu.Set(-1);
    }
}

// Gives one tab button its single tap action. A locked tab gets only the tip and never reaches
// SetViewAnimation, so a level gained later does not open it until the menu starts again.
void MainUIBehavior::RegisterTab(int index, int viewIndex, std::string_view node, bool locked, int32_t unlockLevel) {
    qf::UIButton& button = *_menuButtons[static_cast<size_t>(index)];
    qf::Ref<MainUIBehavior> self(this);
    if (locked) {
        if (qf::Object* lock = button.object().Find("LockIcon")) lock->SetActive(true);
        button.clicked.Add([unlockLevel] { DialogUtils::ShowTextTips(qf::Format("通过关卡{0}后解锁", unlockLevel), false); });
        return;
    }
    // The listener outlives this call, so it keeps its own copy of the text rather than the
    // string_view.
    std::string nodeName(node);
    button.clicked.Add([self, index, viewIndex, nodeName] {
        MainUIBehavior* m = self.tryGet();
        if (!m) return;
        // The view is resolved at the tap, not at registration. If it has been destroyed by then,
        // the result is null and the tap is handled like one for a page without a view.
        qf::UIView* view = viewIndex >= 0 ? m->_menuViews[static_cast<size_t>(viewIndex)].tryGet() : nullptr;
        m->SetViewAnimation(index, view, nodeName);
    });
}

// Picks directions from tab order, so pages appear to lie side by side. From heroes (1) to
// soldiers (3), heroes hide Left and soldiers show from Right; going back reverses both. Nothing
// here shows or hides a view directly: the directions are only prepared, and the node change at
// the end comes after them.
void MainUIBehavior::SetViewAnimation(int index, qf::UIView* view, std::string_view nodeName) {
    const int cur = _menuViewIndex;
    // A repeated tap on the selected tab must not restart the animation or give the current view
    // new directions.
    if (index == cur) return;
    qf::UIView* current = _currentView.tryGet();
    if (view) {
        const bool forward = index > cur;
        if (current) current->hideDirection = forward ? qf::UIMoveDirection::Left : qf::UIMoveDirection::Right;
        view->showDirection = forward ? qf::UIMoveDirection::Right : qf::UIMoveDirection::Left;
        view->object().MoveToLast();
        _currentView = qf::Ref<qf::UIView>(view);
    } else if (current) {
        // Towards a page without a view, only the old one moves. From soldiers (3) to main (2) it
        // hides Right; from store (0) to main it hides Left. _currentView is then cleared, so the
        // next switch has nothing to send away.
        current->hideDirection = cur >= index ? qf::UIMoveDirection::Right : qf::UIMoveDirection::Left;
        _currentView = {};
    }
    if (cur >= 0 && cur < static_cast<int>(_menuButtons.size()))
        if (qf::UIButton* b = _menuButtons[static_cast<size_t>(cur)].tryGet()) MenuButtonAnimation(*b, false);
    if (index >= 0 && index < static_cast<int>(_menuButtons.size()))
        if (qf::UIButton* b = _menuButtons[static_cast<size_t>(index)].tryGet()) MenuButtonAnimation(*b, true);
    // Updated even when there is no graph, so the index always agrees with the button that was
    // just highlighted.
    _menuViewIndex = index;
    if (qf::UIGraph* graph = menuGraph.tryGet()) graph->SetActiveNode(nodeName);
}

// Brings a tab button to its selected or resting look. The background alpha, the icon's height and
// the scales move over 0.3 s, while the label colour and the Enable and Unable icons change at
// once. Children that are absent are skipped, so buttons may differ in layout.
void MainUIBehavior::MenuButtonAnimation(qf::UIButton& menuButton, bool selected) {
    qf::Object& o = menuButton.object();
    if (auto* image = o.Get<qf::UIImage>()) qf::UITweens::Alpha(*image, selected ? 1.0f : 0.0f, kTabSeconds).Ease(qf::Ease::Linear);
    if (qf::Object* icon = o.Find("Icon")) {
        if (auto* rect = icon->Get<qf::UIRect>())
            qf::UITweens::AnchoredY(*rect, selected ? 80.0f : 0.0f, kTabSeconds).Ease(qf::Ease::Linear);
        qf::Tweens::Scale(*icon, selected ? 1.3f : 1.0f, kTabSeconds).Ease(qf::Ease::Linear);
        if (qf::Object* unable = icon->Find("Unable")) unable->SetActive(!selected);
        if (qf::Object* enable = icon->Find("Enable")) enable->SetActive(selected);
    }
    if (qf::Object* label = o.Find("ShadowText")) {
        qf::Tweens::Scale(*label, selected ? 1.5f : 1.0f, kTabSeconds).Ease(qf::Ease::Linear);
        if (auto* text = label->Get<qf::UIText>()) text->color = selected ? qf::Color::white() : kUnselectedLabel;
    }
}

// A battle needs at least one soldier in the formation. With none, no fight event is sent; the
// player sees a tip and lands on the soldier page, where the formation can be filled.
void MainUIBehavior::Fight() {
    if (!SoldierDataManager::Instance().GetFormationSoldiers().empty()) {
        qf::UIGraph::Broadcast(EventDictionary::uiEvent_Fight);
        return;
    }
    DialogUtils::ShowTextTips("上阵士兵不能为空，请前去派兵布阵", false);
    // Uses the same index, view and node as the soldier tab's own listener, so the highlight and
    // directions match a real tap. The size check covers a view list that was never filled.
    SetViewAnimation(MENU_SOLDIER, _menuViews.size() > 2 ? _menuViews[2].tryGet() : nullptr, "Function_Soldier");
}

// Redraws the stage label, bar, number and reward icon from the stored progress. It can be called
// repeatedly; without a stage row or a button it leaves the display as it was.
void MainUIBehavior::ShowStage() {
    PrefsDataManager& prefs = PrefsDataManager::Instance();
    const StageData* row = prefs.GetStage();
    qf::UIButton* button = _stageButton.tryGet();
    if (!row || !button) return;
    const int32_t progress = prefs.GetStageProgress();
    // The button's label is its first text (before "经验展示").
    if (auto* label = button->object().FindInChildren<qf::UIText>(true))
        label->SetText(std::to_string(progress) + "/" + std::to_string(row->stageEXP));
    if (qf::UIProgressBar* bar = stageProgress.tryGet()) {
        // The maximum is set first, so the value is placed on the current stage's scale: progress
        // 30 with stageEXP 120 fills a quarter.
        bar->SetMax(static_cast<float>(row->stageEXP));
        bar->SetValue(static_cast<float>(progress), true);
    }
    if (qf::Object* stageText = button->object().Find("经验展示/Stage/Text"))
        if (auto* t = stageText->Get<qf::UIText>()) t->SetText(std::to_string(row->stageID));
    if (qf::Object* reward = button->object().Find("Image/Reward"))
        if (auto* image = reward->Get<qf::UIImage>()) {
            // A stage whose reward names no row shows no icon.
            std::vector<const RewardData*> rows = ConfigData::Instance().GetRewards(row->rewardID).ToList();
            if (rows.empty())
                image->ClearSprite();
            else
                GameBonusIconMapping::ShowIcon(*image, rows.front()->item_ID);
        }
}

void MainUIBehavior::Handler(const EventDesc<>& eventdesc, const EventArgs& data) {
    // Accepts the event by identity or by equal key, so another descriptor with the same key also
    // passes. Other events must stop here, because the arguments are read below in this event's
    // layout.
    if (&eventdesc != &EventDictionary::领取了物品 && eventdesc.fullKey != EventDictionary::领取了物品.fullKey) return;
    std::optional<std::string> reason = EventDictionary::领取了物品.GetArg2(data);
    // The reason travels as text, so it is compared with the enum's name. Items received for other
    // reasons, or without one, leave the stage display alone.
    if (reason && *reason == qf::EnumInfo<MoneyGetMethods>::Name(MoneyGetMethods::等级奖励)) ShowStage();
}

void MainUIBehavior::ShowPendingBonus() {
    // While a tutorial step is on screen the rewards wait, and show once it is gone (same visit).
    if (GuideShowing()) {
        // Stopping the earlier wait first keeps a single one running, however often this is called
        // during a tutorial step.
        StopRoutine("pending bonus");
        StartRoutine(PendingBonusCo(), "pending bonus");
        return;
    }
    // Popping empties the queue, so it happens only after the guide check; rewards that must wait
    // stay queued.
    std::vector<GameBonus> merged = BonusDisplayQueue::Instance().PopAllMerged();
    if (merged.empty()) return;
    qf::PopupHandle popup = BonusUtils::GetProgress(merged);
    if (popup) popup->AddToQueue();
}

// Calls back into ShowPendingBonus, which checks the guide again before it takes anything from the
// queue.
qf::Routine MainUIBehavior::PendingBonusCo() {
    co_await qf::WaitUntil([] { return !GuideShowing(); });
    ShowPendingBonus();
}

// Clicks the store tab instead of switching directly, so a locked store shows its unlock tip here
// too.
void MainUIBehavior::CurrencyJumpTo() {
    if (!_menuButtons.empty())
        if (qf::UIButton* store = _menuButtons[MENU_STORE].tryGet()) store->PerformClick();
}

void MainUIBehavior::ShowSettings() { qf::Popups::Get("SettingPopup")->ShowNow(); }

// Hides the store, hero and soldier views only. The selected index, _currentView and the button
// highlights are not changed.
void MainUIBehavior::HideMenuAll() {
    for (auto& ref : _menuViews)
        if (qf::UIView* v = ref.tryGet()) v->Hide();
}

void MainUIBehavior::AddListener() {
    EventManager::Instance().AddListener(EventDictionary::领取了物品,
                                         EventManager::OnEventHandler(this, &MainUIBehavior::Handler));
}

void MainUIBehavior::RemoveListener() {
    // Built from the same object and method as in AddListener; the two must stay alike for the
    // removal to find the entry.
    EventManager::Instance().RemoveListener(EventDictionary::领取了物品,
                                            EventManager::OnEventHandler(this, &MainUIBehavior::Handler));
}

void MainUIBehavior::OnEnabled() { ShowLevelCaption(); }

// Also at the start: the main scene's controller stores the level in its own start, after every enabling.
void MainUIBehavior::OnStart() { ShowLevelCaption(); }

void MainUIBehavior::ShowLevelCaption() {
    qf::UIView* background = qf::UIView::Find(kViewCategory, "BackGround");
    if (!background) return;
    qf::Object* shadow = background->object().Find("ShadowText");
    auto* text = shadow ? shadow->Get<qf::UIText>() : nullptr;
    // On the first enabling the level may not be stored yet. The caption then keeps its text and
    // OnStart tries again.
    if (!text || !SceneDataHolder::Data().contains("Level")) return;
    text->SetText(qf::Format("关卡 {0}", SceneDataHolder::GetInt("Level", 0)));
}

void MainUIBehavior::OnUpdate() {
    // Letter shortcuts stay off while a text field edits (the debug console).
    if (qf::Input::KeyPressed(qf::Key::H) && !qf::UIRouter::editingText())
        PopupUtils::ShowHeroUpGrade(ItemMapper::GetItemId(static_cast<HeroItem>(0)));
}

void MainUIBehavior::OnDestroyed() { RemoveListener(); }
