/*
 * Drives the tutorial's steps in a battle mostly from one signal, the event_CreateUnit broadcast.
 * Components subscribe through ListenUnits and drop the subscription through StopUnits, on
 * destruction at the latest, with a listening_ flag each to keep the two in balance. A handler
 * takes the Character from the event, filters it, and then moves a guide on, fires its event or
 * lets a view hide. GuideManager decides whether a guide is due and stores that it was shown. The
 * hero guide and the hero view look the hero up separately, so neither waits for the other.
 */
#include "tutorial/battle/battle_guides.h"

#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "combat/unit/draw_item_holder.h"
#include "combat/util/utils.h"
#include "core/framework/quillfray_events.h"
#include "engine/base/log.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/render/camera.h"
#include "engine/tween/ease.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"
#include "tutorial/guide/guide_presenter.h"
#include "tutorial/script/user_guide_manager.h"

using qf::Ref;
using qf::Strong;

// Without a manager the answer is false, so callers need no check of their own.
bool GuideNeedShow(int guidId) {
    GuideManager* m = GuideManager::Instance();
    return m && m->NeedShow(guidId);
}

void GuideSetShown(int guidId, bool shown) {
    if (GuideManager* m = GuideManager::Instance()) m->SetShown(guidId, shown);
}

namespace {
Character* CreatedUnit(const EventArgs& args) { return QuillfrayEvents::event_CreateUnit.GetArg1(args).tryGet(); }

// The flag belongs to the calling component and stops a second subscription, which would run the
// handler twice per unit.
void ListenUnits(bool& listening, EventManager::OnEventHandler handler) {
    if (listening) return;
    EventManager::Instance().AddListener(QuillfrayEvents::event_CreateUnit, std::move(handler));
    listening = true;
}

// The handler passed in must be built from the same object and method as the one added. Calling
// this without a subscription does nothing, so OnDestroyed can call it even when the guide was
// never due.
void StopUnits(bool& listening, const EventManager::OnEventHandler& handler) {
    if (!listening) return;
    listening = false;
    EventManager::Instance().RemoveListener(QuillfrayEvents::event_CreateUnit, handler);
}

void SetActive(const Ref<qf::Object>& o, bool active) {
    if (o.alive()) o->SetActive(active);
}
}  // namespace

// ---- the base tour ----

bool 打老家引导::NeedShow() const { return GuideNeedShow(guide_ids::kBaseTour); }

void 打老家引导::OnCreate() {
    if (!NeedShow()) return;
    ListenUnits(listening_, EventManager::OnEventHandler(this, &打老家引导::OnUnitCreated));
    if (uiOverlay.alive()) overlayListener_ = uiOverlay->clicked.Add([this] { Continue(); });
}

void 打老家引导::OnDestroyed() {
    StopUnits(listening_, EventManager::OnEventHandler(this, &打老家引导::OnUnitCreated));
    if (overlayListener_ && uiOverlay.alive()) uiOverlay->clicked.Remove(overlayListener_);
    overlayListener_ = 0;
}

void 打老家引导::OnUnitCreated(const EventDesc<>&, const EventArgs& args) {
    Character* unit = CreatedUnit(args);
    if (!unit) return;
    // LoseOnDead marks a home base; group 0 is the player's side, any other group counts as the
    // enemy.
    if (unit->object().Get<LoseOnDead>()) {
        if (unit->group == 0)
            _playerBase = Ref<Character>(unit);
        else
            _enemyBase = Ref<Character>(unit);
    }
    if (_playerBase.alive() && _enemyBase.alive()) {
        // Ends the handling of this unit only: the listener stays for the player's first unit.
        Continue();
        return;
    }
    // Reached by units that arrive while the two base references are not both set, which is also
    // the case once the tour has opened and cleared them.
    if (!CharacterUtils::IsBase(*unit) && unit->group == 0) FirePlayerDraw();
}

qf::Vector3 打老家引导::GetFloatUiAnchorPosition(const Character& unit) {
    const qf::Object* model = unit.Model();
    if (!model) model = &unit.object();
    if (auto* anchor = model->FindInChildren<FloatUiAnchor>()) return anchor->object().position();
    qf::Bounds b = DimensionUtils::GetBounds(*model);
    // Without an anchor the spot is over the middle of the bounds: centre y 1 and half-height 1
    // give y = 1 + 1 + 2 = 4.
    return b.center + qf::Vector3(0, b.extents.y + 2.0f, 0);
}

void 打老家引导::PlaceCallout(const char* text, const Character* unit) {
    if (!_enemyTextCallout.alive()) return;
    qf::Object& callout = *_enemyTextCallout;
    if (auto* label = callout.FindInChildren<qf::UIText>(true)) label->SetText(text);
    // A null unit still changes the text but leaves the callout where it was.
    if (unit) callout.SetPosition(GetFloatUiAnchorPosition(*unit));
}

// One step of the tour per call: the first comes from OnUnitCreated when both bases are known, the
// later ones from presses on the overlay. _step picks the branch: 0 shows the player's base, 1 the
// enemy's, 2 and above closes the tour.
void 打老家引导::Continue() {
    if (!NeedShow()) {
        SetActive(uiOverlay.alive() ? Ref<qf::Object>(&uiOverlay->object()) : Ref<qf::Object>(), false);
        return;
    }
    Ref<qf::Object> overlay = uiOverlay.alive() ? Ref<qf::Object>(&uiOverlay->object()) : Ref<qf::Object>();
    SetActive(overlay, true);
    float now = qf::Time::time();
    if (_step == 0) {
        if (cameraTarget.alive()) {
            // Saved before the first move, because the closing step puts the camera target back
            // here.
            _originCameraPosition = cameraTarget->position();
            if (玩家基地视角.alive()) cameraTarget->SetPosition(玩家基地视角->position());
        }
        // One callout serves both bases: the next step changes its text and moves it. Without a
        // template the reference stays empty and PlaceCallout returns early.
        if (textCallout) _enemyTextCallout = Ref<qf::Object>(&qf::Instantiate(*textCallout));
        PlaceCallout("保护自己老家", _playerBase.tryGet());
        // Cleared only after the callout is placed. With this reference empty, the both-bases
        // check in OnUnitCreated fails, so later units can't push the tour on.
        _playerBase = {};
        _step = 1;
        _stepTimer = now;
    } else if (_step == 1) {
        if (cameraTarget.alive() && 敌人基地视角.alive()) cameraTarget->SetPosition(敌人基地视角->position());
        PlaceCallout("打爆敌人老家", _enemyBase.tryGet());
        _enemyBase = {};
        _step = 2;
        _stepTimer = now;
    } else {
        // With the enemy's base shown at 10 s, a press at 11.5 s is ignored and one at 12 s closes
        // the tour; OnStartDraw then follows at 14 s.
        if (now - _stepTimer < kStepGap) return;
        SetActive(overlay, false);
        if (cameraTarget.alive()) cameraTarget->SetPosition(_originCameraPosition);
        if (_enemyTextCallout.alive()) {
            // The tween's callback holds its own copy of the reference, and SetActive checks that
            // the object is still alive when the shrink ends.
            Ref<qf::Object> callout = _enemyTextCallout;
            qf::Tweens::Scale(*callout, 0.0f, kShrinkTime).Ease(qf::Ease::OutBack).OnDone([callout] {
                SetActive(callout, false);
            });
        }
        CallAfter([this] { FireStartDraw(); }, kStartDrawDelay);
        ++_step;
        _stepTimer = now;
    }
}

void 打老家引导::FireStartDraw() {
    // Stored before the event fires, so a listener that asks NeedShow already gets the new state.
    GuideSetShown(guide_ids::kBaseTour, true);
    OnStartDraw.Invoke();
    if (overlayListener_ && uiOverlay.alive()) uiOverlay->clicked.Remove(overlayListener_);
    // Zero stands for no listener and keeps OnDestroyed from removing it a second time.
    overlayListener_ = 0;
}

void 打老家引导::FirePlayerDraw() {
    // Each further player unit may call this; the flag lets the event through once.
    if (_doneFirePlayerDraw) return;
    _doneFirePlayerDraw = true;
    OnPlayerDraw.Invoke();
}

// ---- the obstacle arrows ----

void 障碍物引导::OnCreate() { _needShow = GuideNeedShow(guide_ids::kObstacles); }

void 障碍物引导::OnStart() {
    if (_needShow) {
        ListenUnits(listening_, EventManager::OnEventHandler(this, &障碍物引导::OnUnitCreated));
        SetActive(左边箭头, true);
        SetActive(右边箭头, true);
        // Stored as soon as the arrows appear, not when they go. NeedShow still answers true for
        // the rest of this battle, as it returns the value read at creation.
        GuideSetShown(guide_ids::kObstacles, true);
    } else {
        SetActive(左边箭头, false);
        SetActive(右边箭头, false);
    }
}

void 障碍物引导::StopListening() {
    StopUnits(listening_, EventManager::OnEventHandler(this, &障碍物引导::OnUnitCreated));
}

void 障碍物引导::OnDestroyed() { StopListening(); }

void 障碍物引导::OnUnitCreated(const EventDesc<>&, const EventArgs& args) {
    Character* unit = CreatedUnit(args);
    if (!unit || unit->group != 0 || CharacterUtils::IsBase(*unit)) return;
    StopListening();  // later units do nothing
    Hide();
}

void 障碍物引导::Hide() {
    SetActive(左边箭头, false);
    SetActive(右边箭头, false);
    OnGuideComplete.Invoke();
}

// ---- the hero to drag in ----

Character* 引导英雄上战场::FindPlayerHero() {
    // The marker may sit on the unit's own object or on a child, so the parents are searched when
    // the object itself has no Character. Markers without a hero and units of other groups are
    // passed over.
    for (DrawItemHolder* holder : qf::FindAll<DrawItemHolder>()) {
        if (holder->heroItem == HeroItem::None) continue;
        Character* unit = holder->object().Get<Character>();
        if (!unit) unit = holder->object().FindInParents<Character>();
        if (unit && unit->group == 0) return unit;
    }
    return nullptr;
}

void 引导英雄上战场::OnCreate() {
    _needShow = GuideNeedShow(guide_ids::kDragHero);
    // Stays off until the hero is found; it joins the manager's list only once it is enabled.
    if (trigger.alive()) trigger->SetEnabled(false);
}

void 引导英雄上战场::OnStart() {
    if (!_needShow) return;
    ListenUnits(listening_, EventManager::OnEventHandler(this, &引导英雄上战场::OnUnitCreated));
    StartRoutine(Search(), "heroSearch");
}

void 引导英雄上战场::OnDestroyed() {
    StopUnits(listening_, EventManager::OnEventHandler(this, &引导英雄上战场::OnUnitCreated));
}

qf::Routine 引导英雄上战场::Search() {
    Character* hero = FindPlayerHero();
    while (!hero) {
        co_await qf::WaitSeconds(kSearchInterval);
        hero = FindPlayerHero();
    }
    // The raw pointer is used only up to the next wait; from then on the loop goes through this
    // reference, since the hero can be destroyed between frames.
    _playerHero = Ref<Character>(hero);
    qf::Log::Info("DispatchEvent: fond hero");
    qf::Object& model = hero->Model() ? *hero->Model() : hero->object();
    auto& target = model.AddComponent<GuideTarget>();
    target.guidId = guide_ids::kDragHero;
    if (trigger.alive()) {
        trigger->SetEnabled(true);
        trigger->guideView = Ref<GuideView>(view.tryGet());
    }
    for (;;) {
        if (!_playerHero.alive()) co_return;
        CombatContext* context = _playerHero->combatContext.tryGet();
        // Polled once per frame until the hero has something in range, reported once, and then the
        // routine ends.
        if (context && context->FirstInRangeBehaviour()) {
            if (UserGuideManager* tutorial = UserGuideManager::Instance()) tutorial->OnHeroMeetTarget();
            co_return;
        }
        co_await qf::NextFrame{};
    }
}

void 引导英雄上战场::OnUnitCreated(const EventDesc<>&, const EventArgs& args) {
    Character* unit = CreatedUnit(args);
    // Matches by identity against the hero that Search stored; until it has found one, every unit
    // lands in the log branch.
    if (unit && _playerHero.alive() && unit == _playerHero.tryGet())
        OnGuideComplete.Invoke();
    else
        qf::Log::Info("DispatchEvent: not target");
}

// ---- the hero view ----

void 引导英雄上战场View::OnStart() {
    ListenUnits(listening_, EventManager::OnEventHandler(this, &引导英雄上战场View::OnUnitCreated));
}

void 引导英雄上战场View::OnDestroyed() {
    StopUnits(listening_, EventManager::OnEventHandler(this, &引导英雄上战场View::OnUnitCreated));
    _tween.Kill();
}

void 引导英雄上战场View::OnUnitCreated(const EventDesc<>&, const EventArgs& args) {
    Character* unit = CreatedUnit(args);
    if (unit && playerHero.alive() && unit == playerHero.tryGet()) _canHide = true;
}

qf::Routine 引导英雄上战场View::Show(Strong<GuidePresenter> presenter) {
    Character* hero = 引导英雄上战场::FindPlayerHero();
    while (!hero) {
        co_await qf::WaitSeconds(引导英雄上战场::kSearchInterval);
        hero = 引导英雄上战场::FindPlayerHero();
    }
    playerHero = Ref<Character>(hero);
    qf::Object& model = hero->Model() ? *hero->Model() : hero->object();
    qf::UIRect* canvasRect = canvas.alive() ? canvas->object().Get<qf::UIRect>() : nullptr;
    if (cam.alive() && canvasRect && 高亮区域.alive()) {
        qf::Vector3 screen = cam->WorldToScreenPoint(model.position());
        qf::Vector2 local;
        // If the point can't be converted, the highlight keeps its old place.
        if (canvasRect->ScreenToLocal({screen.x, screen.y}, local, &cam->object()))
            高亮区域->SetLocalPosition({local.x, local.y, 0});
    }
    // The highlight is already placed at this point, so a missing presenter costs only the text
    // position and the hand.
    if (!presenter.alive()) co_return;
    if (qf::UIRect* box = presenter->textContainer.tryGet()) box->SetAnchoredY(kTextY);
    if (qf::UIRect* hand = presenter->hand.tryGet()) {
        // The hand's tween loops without end, so an earlier one is stopped first; otherwise a
        // second Show would leave two of them moving the same hand.
        _tween.Kill();
        _tween = qf::UITweens::AnchoredY(*hand, moveDistance.y, kHandTime).Loops(-1, qf::LoopMode::Restart);
    }
}

void 引导英雄上战场View::OnHide() { _tween.Kill(); }

// ---- the drawing hand ----

void DrawHandGuideView::OnStart() {
    ListenUnits(listening_, EventManager::OnEventHandler(this, &DrawHandGuideView::OnUnitCreated));
}

void DrawHandGuideView::OnDestroyed() {
    StopUnits(listening_, EventManager::OnEventHandler(this, &DrawHandGuideView::OnUnitCreated));
}

void DrawHandGuideView::OnUnitCreated(const EventDesc<>&, const EventArgs& args) {
    Character* unit = CreatedUnit(args);
    if (unit && unit->group == 0) _canHide = true;
}

qf::Routine DrawHandGuideView::Show(Strong<GuidePresenter> presenter) {
    // The presenter's hand is switched off because this view brings its own.
    if (presenter.alive() && presenter->hand.alive()) presenter->hand->object().SetActive(false);
    SetActive(hand, true);
    // Nothing is awaited, but the co_return is what makes this function a coroutine and so able to
    // return a Routine.
    co_return;
}

void DrawHandGuideView::OnHide() { SetActive(hand, false); }

void DrawHandMove::OnStart() {
    _tween.Kill();
    _tween = qf::Tweens::Sequence();
    // The pause is part of the loop, so a cycle takes 2 + 1 = 3 s.
    _tween.Then(qf::Tweens::LocalMove(object(), moveDistance, kMoveTime).Relative().Ease(qf::Ease::OutSine))
        .Wait(kPause)
        .Loops(-1, qf::LoopMode::Restart);
}

// The sequence never ends by itself and has to be stopped before its object goes.
void DrawHandMove::OnDestroyed() { _tween.Kill(); }
