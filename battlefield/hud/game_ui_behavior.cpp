/*
 * Keeps the battle HUD in step with the battle. OnCreate subscribes to events and the refill
 * countdown, OnStart fills the unit cards and selects the first, and OnLevelBuilderOver takes over
 * the level's gauges, hooks the canvases' ink callbacks and decides what will trigger StartDraw.
 * From then on an ink change runs from a canvas through its callback to the gauge and the percent
 * text. Side 0 is the player and side 1 the enemy in all per-side members and methods. HealthBar
 * works apart from this, polling its unit each update.
 */
#include "battlefield/hud/game_ui_behavior.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "battlefield/draw/draw_canvas.h"
#include "battlefield/ink/fill_ink_strategy.h"
#include "battlefield/level/level_entity.h"
#include "combat/unit/character.h"
#include "combat/unit/draw_item_holder.h"
#include "core/config/character_mapping.h"
#include "core/config/config_data.h"
#include "core/framework/event_dictionary.h"
#include "core/media/sprite_atlas_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/errors.h"
#include "engine/object/object.h"
#include "engine/tween/ease.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/view.h"
#include "tutorial/battle/battle_guides.h"
#include "tutorial/guide/guide_manager.h"

namespace {

constexpr std::string_view kGameSceneGraph = "GameScene";
constexpr std::string_view kStartHintGraph = "GameScene_StartHint";

std::string Lower(std::string s) {
    // The cast to unsigned char is required: tolower has undefined behaviour for a negative char
    // other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

qf::UIView* MainUIView(std::string_view name) { return qf::UIView::Find("MainUI", name); }

}  // namespace

std::string GameUIBehavior::PercentText(float value, float max) {
    // A max of 0 gives infinity or NaN, which must not reach the integer cast, hence the test. A
    // value of 37.5 out of 120 gives 31.25 and is shown as "31%".
    const float percent = value / max * 100.0f;
    if (!std::isfinite(percent)) return "0%";
    return std::to_string(static_cast<int64_t>(std::round(percent))) + "%";
}

void GameUIBehavior::OnCreate() {
    auto& bus = EventManager::Instance();
    bus.AddListener(EventDictionary::event_BattleOver,
                    EventManager::OnEventHandler(this, &GameUIBehavior::OnBattleOver));
    bus.AddListener(EventDictionary::event_LevelBuilderOver,
                    EventManager::OnEventHandler(this, &GameUIBehavior::OnLevelBuilderOver));
    subscribed_ = true;
    if (FillInkByPeriodPercent* s = playerFillStrategy.tryGet()) {
        // Captured as a Ref instead of `this`, so a callback that fires after the HUD is gone
        // finds nothing and returns. The other callbacks here follow the same pattern.
        qf::Ref<GameUIBehavior> self(this);
        countdownToken_ = s->AddPercentageChanged([self](int32_t n) {
            if (GameUIBehavior* hud = self.tryGet()) hud->OnCountdown(n);
        });
    }
}

void GameUIBehavior::OnDestroyed() {
    if (subscribed_) {
        auto& bus = EventManager::Instance();
        bus.RemoveListener(EventDictionary::event_BattleOver,
                           EventManager::OnEventHandler(this, &GameUIBehavior::OnBattleOver));
        bus.RemoveListener(EventDictionary::event_LevelBuilderOver,
                           EventManager::OnEventHandler(this, &GameUIBehavior::OnLevelBuilderOver));
    }
    // The strategy may be dead by now, and a zero token means there is no registration to remove.
    if (FillInkByPeriodPercent* s = playerFillStrategy.tryGet(); s && countdownToken_)
        s->RemovePercentageChanged(countdownToken_);
    // The key is the side, which selects the canvas whose ink pool holds the callback; a canvas
    // that is already gone is skipped.
    for (auto [side, token] : refreshTokens_) {
        DrawCanvas* c = side == 0 ? playerDrawCanvas.tryGet() : enemyDrawCanvas.tryGet();
        if (c) c->inkPool->RemoveRefreshCallback(token);
    }
    // Punch callbacks are registered on the player's canvas only, so the side is not consulted.
    for (auto [side, token] : punchTokens_)
        if (DrawCanvas* c = playerDrawCanvas.tryGet()) c->inkPool->RemovePunchCallback(token);
    inkLineEffect.Kill();
    tween_PlayerWater.Kill();
}

void GameUIBehavior::OnStart() {
    graphController = qf::Ref<qf::UIGraph>(qf::UIGraph::Find(kGameSceneGraph));
    std::vector<DrawItem> kinds = SoldierDataManager::Instance().GetFormationSoldiers();
    // Cards follow the order of the enum, not that of the formation. An empty formation still
    // yields one card, so the player has a unit to draw.
    std::sort(kinds.begin(), kinds.end());
    if (kinds.empty()) kinds.push_back(DrawItem::Infantry);
    qf::Object* container = 兵种卡片容器.tryGet();
    if (!container) return;
    qf::UIButton* first = nullptr;
    size_t filled = 0;
    const auto atlas = SpriteAtlasManager::Instance().GetSpriteAtlas("Card");
    for (int i = 0; i < container->childCount(); ++i) {
        qf::Object& card = container->GetChild(i);
        qf::UIButton* button = card.Get<qf::UIButton>();
        if (!button) continue;
        // Only child 0 can become the initial choice; if it has no button, nothing is selected at
        // start.
        if (i == 0) first = button;
        qf::Ref<qf::UIButton> ref(button);
        qf::Ref<GameUIBehavior> self(this);
        button->clicked.Add([self, ref] {
            if (GameUIBehavior* hud = self.tryGet())
                if (qf::UIButton* b = ref.tryGet()) hud->SelectUnit(*b);
        });
        // Kinds go to the children with a button in turn: with two kinds and four cards the first
        // two are filled. Kinds beyond the number of cards get none.
        if (filled < kinds.size()) {
            const DrawItem kind = kinds[filled++];
            unitOptions[kind] = ref;
            if (auto* holder = card.Get<DrawItemHolder>()) holder->drawItem = kind;
            const std::string name = qf::EnumName(kind);
            if (auto* image = card.FindInChildren<qf::UIImage>(true); image && atlas)
                image->SetSprite(atlas, "card_" + Lower(name));
            if (auto* label = card.FindInChildren<qf::UIText>(true)) {
                // Finds the display name by comparing enum names; without a matching row the label
                // keeps its text.
                for (const auto& [id, row] : ConfigData::Instance().itemDatas) {
                    if (row.enumName != name) continue;
                    label->SetText(row.name);
                    break;
                }
            }
        }
        // Every card with a button is hidden here, and the loop below shows again those that
        // received a kind, so spare cards stay hidden.
        card.SetActive(false);
    }
    for (auto& [kind, button] : unitOptions) {
        qf::UIButton* b = button.tryGet();
        if (!b) continue;
        // The guide id is 200 plus the numeric value of the kind, so a kind with value 3 gets 203.
        // Infantry gets no trigger.
        if (kind != DrawItem::Infantry) b->object().AddComponent<GuideTrigger>().guidId = 200 + static_cast<int>(kind);
        b->object().SetActive(true);
    }
    // Comes last because SelectUnit reads the kind stored on the card above. Its broadcast also
    // needs listeners, and DefendPlayController adds its own in OnCreate.
    if (first) SelectUnit(*first);
}

void GameUIBehavior::SelectUnit(qf::UIButton& card) {
    const DrawItemHolder* holder = card.object().Get<DrawItemHolder>();
    if (!holder) return;
    const DrawItem kind = holder->drawItem;
    // Cards with a UIRect move by anchored position, others by local position; both take 0.4
    // seconds.
    auto move = [](qf::Object& o, float y) {
        if (auto* rect = o.Get<qf::UIRect>()) qf::UITweens::AnchoredY(*rect, y, 0.4f);
        else qf::Tweens::LocalMoveY(o, y, 0.4f);
    };
    // A second click on the selected card skips the animation but still broadcasts the template at
    // the end.
    if (!_selectedUnit || *_selectedUnit != kind) {
        if (_selectedUnit) {
            auto it = unitOptions.find(*_selectedUnit);
            if (it != unitOptions.end())
                if (qf::UIButton* previous = it->second.tryGet()) {
                    // The earlier card returns to its resting height before the new one is raised
                    // and remembered, since _selectedUnit is still needed to find it.
                    move(previous->object(), optionHeight);
                    if (qf::Object* frame = previous->object().Find("SelectFrame")) frame->SetActive(false);
                }
        }
        move(card.object(), optionHeight + optionFloat);
        _selectedUnit = kind;
        if (qf::Object* frame = card.object().Find("SelectFrame")) frame->SetActive(true);
    }
    // DefendPlayController::OnSelectUnit receives this and stores the template on the player's
    // canvas.
    EventDictionary::uiEvent_SelectUnit.Broadcast(CharacterMapping::GetCharacterPrefab(kind));
}

void GameUIBehavior::StartDraw() {
    // Sent first because DefendPlayController answers it by broadcasting the battle start; the
    // enemy's drawing is announced afterwards.
    EventDictionary::uiEvent_StartHint_Hide.Broadcast();
    EventDictionary::event_EnemyStartDraw.Broadcast();
}

void GameUIBehavior::OnLevelBuilderOver(const EventDesc<>&, const EventArgs& arguments) {
    const std::shared_ptr<LevelEntity> entity = EventDictionary::event_LevelBuilderOver.GetArg1(arguments);
    qf::UIView* hint = MainUIView("StartHint");
    // Each branch below uses the hint view, so its absence is an error and not a quiet return.
    if (!hint) throw qf::ArgumentError("the battle UI has no MainUI view \"StartHint\"");
    qf::Ref<GameUIBehavior> self(this);
    auto startDraw = [self] {
        if (GameUIBehavior* hud = self.tryGet()) hud->StartDraw();
    };
    // Used when a guide takes the place of the hint: the hide event goes out at once, without
    // waiting for the view to finish hiding.
    auto holdHint = [hint] {
        hint->Hide(true);
        EventDictionary::uiEvent_StartHint_Hide.Broadcast();
    };
    // The guides are tried in this order and the first that needs showing takes over, so at most
    // one of them is hooked up. Without a guide, the end of the hint starts the drawing.
    if (打老家引导* g = guide.tryGet(); g && g->NeedShow()) {
        holdHint();
        // The HUD stays transparent during this guide and reappears when the guide reports the
        // start of drawing.
        if (auto* group = object().Get<qf::UIGroup>()) group->alpha = 0;
        g->OnPlayerDraw.Add(startDraw);
        g->OnStartDraw.Add([self] {
            if (GameUIBehavior* hud = self.tryGet())
                if (auto* group = hud->object().Get<qf::UIGroup>()) group->alpha = 1;
        });
    } else if (障碍物引导* o = obstacleGuide.tryGet(); o && o->NeedShow()) {
        holdHint();
        o->OnGuideComplete.Add(startDraw);
    } else if (引导英雄上战场* h = heroGuide.tryGet(); h && h->NeedShow()) {
        holdHint();
        h->OnGuideComplete.Add(startDraw);
    } else {
        // The handler must remove itself, but its token is known only once Add has returned. The
        // shared integer bridges that gap: the lambda holds it and reads the number when it runs.
        auto token = std::make_shared<int>(0);
        qf::Ref<qf::UIView> hintRef(hint);
        *token = hint->hideFinished.Add([startDraw, token, hintRef] {
            if (qf::UIView* h = hintRef.tryGet()) h->hideFinished.Remove(*token);
            startDraw();
        });
    }
    // Comes after the hide handler has been attached, so a hide that follows is not missed.
    if (qf::UIGraph* g = qf::UIGraph::Find(kStartHintGraph)) g->GoToNode("Show");

    if (!entity) return;
    // A side without a gauge gives an empty Ref; the canvas is still hooked up and filled, and the
    // gauge updates are skipped.
    playerInkView = entity->inkProgressors.count(0) ? entity->inkProgressors.at(0) : qf::Ref<qf::UIProgressBar>();
    if (DrawCanvas* canvas = playerDrawCanvas.tryGet()) {
        // The token is kept by side so that OnDestroyed can take the callback off the right pool.
        refreshTokens_[0] = canvas->SetConsumeInkEvent([self] {
            if (GameUIBehavior* hud = self.tryGet()) hud->OnPlayerConsumeInk();
        });
        punchTokens_[0] = canvas->SetPunchInkEvent([self] {
            if (GameUIBehavior* hud = self.tryGet()) hud->OnPlayerInkUIPunch();
        });
        InkMax = ConfigData::Instance().GetInkPoolCapacity(PrefsDataManager::Instance().Stage);
        // Must come before BindGauge, which reads this maximum back as the gauge's range and then
        // fills the pool.
        canvas->SetInkPoolMax(InkMax);
        BindGauge(0);
        // BindGauge has just looked up the drop. Its resting position and colour are recorded
        // before the first run, because each run moves and fades it and the next one restores
        // these values.
        if (rectTransform_PlayerWaterDrop.alive()) {
            waterDropRecordPos = rectTransform_PlayerWaterDrop->localPosition();
            if (qf::UIImage* drop = image_PlayerWaterDrop.tryGet()) waterDropRecordColor = drop->color;
            WaterDrop(0.02f, 0.01f, 0.001f);
        }
    }
    const LevelData& row = ConfigData::Instance().GetLevelData(PrefsDataManager::Instance().Level);
    // For this value the enemy's side is left alone: no gauge, no ink callback and no pool maximum
    // set from here.
    if (row.GameLevelModel == 2) return;
    enemyInkView = entity->inkProgressors.count(1) ? entity->inkProgressors.at(1) : qf::Ref<qf::UIProgressBar>();
    if (DrawCanvas* canvas = enemyDrawCanvas.tryGet()) {
        refreshTokens_[1] = canvas->SetConsumeInkEvent([self] {
            if (GameUIBehavior* hud = self.tryGet()) hud->OnEnemyConsumeInk();
        });
        canvas->SetInkPoolMax(ConfigData::Instance().GetInkPoolCapacityEnemy(-1));
        BindGauge(1);
    }
}

// Range, fill, parts, and the value once the gauge's view has shown.
void GameUIBehavior::BindGauge(int32_t side) {
    DrawCanvas* canvas = side == 0 ? playerDrawCanvas.tryGet() : enemyDrawCanvas.tryGet();
    qf::UIProgressBar* gauge = side == 0 ? playerInkView.tryGet() : enemyInkView.tryGet();
    if (!canvas) return;
    if (gauge) {
        gauge->SetMin(0);
        gauge->SetMax(canvas->GetInkPoolMax());
    }
    // Filled even when there is no gauge, since the canvas needs ink to draw whether or not it is
    // displayed.
    canvas->FillUp();
    if (!gauge) return;
    FindParts(side);
    if (auto* view = gauge->object().Get<qf::UIView>()) {
        qf::Ref<GameUIBehavior> self(this);
        qf::Ref<qf::UIProgressBar> g(gauge);
        qf::Ref<DrawCanvas> c(canvas);
        // A one-shot handler like the one for the hint: it removes itself through the shared token
        // the first time the gauge's view has shown.
        auto token = std::make_shared<int>(0);
        qf::Ref<qf::UIView> v(view);
        *token = view->showFinished.Add([self, g, c, v, token, side] {
            if (qf::UIView* x = v.tryGet()) x->showFinished.Remove(*token);
            GameUIBehavior* hud = self.tryGet();
            if (!hud || !g.alive() || !c.alive()) return;
            // Read when the view has shown, not when the gauge was bound, so ink spent in between
            // is counted.
            g->SetValue(c->GetInkPoolValue());
            qf::UIText* text = side == 0 ? hud->playerInkText.tryGet() : hud->enemyInkText.tryGet();
            const float max = side == 0 ? static_cast<float>(hud->InkMax) : c->GetInkPoolMax();
            if (text) text->SetText(PercentText(g->currentValue(), max));
        });
    }
}

void GameUIBehavior::FindParts(int32_t side) {
    qf::UIProgressBar* gauge = side == 0 ? playerInkView.tryGet() : enemyInkView.tryGet();
    if (!gauge) return;
    qf::Object& view = gauge->object();
    // The parts are found by fixed child paths. A missing one leaves an empty Ref, and the methods
    // using it test for that.
    qf::Object* line = view.Find("Line");
    qf::Object* ink = view.Find("Line/Ink");
    qf::Object* text = view.Find("Line/Ink/Text");
    (side == 0 ? playerLine : enemyLine) = qf::Ref<qf::UIImage>(line ? line->Get<qf::UIImage>() : nullptr);
    (side == 0 ? playerInkTransform : enemyInkTransform) = qf::Ref<qf::Object>(ink);
    (side == 0 ? playerInkText : enemyInkText) = qf::Ref<qf::UIText>(text ? text->Get<qf::UIText>() : nullptr);
    // The drop, the water image and the countdown are looked up for the player's gauge only.
    if (side != 0) return;
    qf::Object* drop = view.Find("Line/Ink/WaterDrop");
    rectTransform_PlayerWaterDrop = qf::Ref<qf::Object>(drop);
    image_PlayerWaterDrop = qf::Ref<qf::UIImage>(drop ? drop->FindInChildren<qf::UIImage>(true) : nullptr);
    rectTransform_PlayerWater = qf::Ref<qf::Object>(view.Find("Line/Ink/Image"));
    qf::Object* countdown = view.Find("Line/Ink/Countdown");
    text_Countdown = qf::Ref<qf::UIText>(countdown ? countdown->Get<qf::UIText>() : nullptr);
}

// Plays one drop and, when it ends, starts the next with longer times. From 0.02 and 0.01 the next
// time is 0.02 × 1.01³ ≈ 0.0206 and the next rate 0.011, so the drops slow down, a little more
// each time.
void GameUIBehavior::WaterDrop(float time, float rate, float step) {
    DrawCanvas* canvas = playerDrawCanvas.tryGet();
    qf::Object* drop = rectTransform_PlayerWaterDrop.tryGet();
    qf::UIImage* image = image_PlayerWaterDrop.tryGet();
    if (!canvas || !drop || !image) return;
    // No next run is scheduled on this path, so the chain ends until WaterDrop is called anew.
    if (!canvas->GetCanAutoFillInk()) {
        drop->SetActive(false);
        return;
    }
    qf::Ref<GameUIBehavior> self(this);
    const float nextTime = time * std::pow(1 + rate, 3.0f);
    auto next = [self, nextTime, rate, step] {
        if (GameUIBehavior* hud = self.tryGet()) hud->WaterDrop(nextTime, rate + step, 0.001f);
    };
    // With a full pool no drop falls, but the chain is kept alive: the fade serves as a wait of 10
    // × time, after which the pool is checked again.
    if (canvas->GetCapacityIsCapacityMax()) {
        tween_PlayerWater = qf::UITweens::Alpha(*image, 0, 10 * time).OnDone(next);
        return;
    }
    // Undoes what the previous run left behind: a fallen position, full scale and a transparent
    // image.
    drop->SetLocalPosition(waterDropRecordPos);
    drop->SetLocalScale(qf::Vector3::zero());
    image->color = waterDropRecordColor;
    qf::Tween sequence = qf::Tweens::Sequence();
    sequence.Then(qf::Tweens::Scale(*drop, 1.0f, 4 * time).Ease(qf::Ease::InQuad));
    sequence.Then(qf::Tweens::LocalMoveY(*drop, -5, 6 * time).Ease(qf::Ease::InCubic));
    // Joined to the fall: a delay of 5 × time plus a fade of 1 × time fills its 6 × time, so the
    // drop vanishes just as it lands.
    sequence.With(qf::UITweens::Alpha(*image, 0, time).Delay(5 * time));
    if (qf::Object* water = rectTransform_PlayerWater.tryGet())
        sequence.Then(qf::Tweens::PunchScale(*water, {0.6f, 0.6f, 0.6f}, 0.2f, 10, 1));
    sequence.OnDone(next).Link(*drop);
    tween_PlayerWater = sequence;
}

void GameUIBehavior::OnPlayerConsumeInk() {
    DrawCanvas* canvas = playerDrawCanvas.tryGet();
    qf::UIProgressBar* gauge = playerInkView.tryGet();
    if (!canvas) return;
    if (gauge) {
        gauge->SetValue(canvas->GetInkPoolValue());
        // The percentage comes from the gauge's own value, so without a gauge the text is not
        // updated either.
        if (qf::UIText* text = playerInkText.tryGet())
            text->SetText(PercentText(gauge->currentValue(), static_cast<float>(InkMax)));
    }
    // The canvas decides when its ink display is finished with; until then a refresh only updates
    // the numbers.
    if (!canvas->CanHideUI()) return;
    FadeInk(0);
    EventDictionary::event_InkOver.Broadcast(CharacterGroupDict::Player);
    if (qf::UIView* bottom = MainUIView("Main_Bottom")) bottom->Hide();
}

void GameUIBehavior::OnEnemyConsumeInk() {
    DrawCanvas* canvas = enemyDrawCanvas.tryGet();
    qf::UIProgressBar* gauge = enemyInkView.tryGet();
    if (!canvas) return;
    if (gauge) {
        gauge->SetValue(canvas->GetInkPoolValue());
        if (qf::UIText* text = enemyInkText.tryGet())
            text->SetText(PercentText(gauge->currentValue(), canvas->GetInkPoolMax()));
    }
    // As on the player's side, except that no bottom view is hidden.
    if (!canvas->CanHideUI()) return;
    FadeInk(1);
    EventDictionary::event_InkOver.Broadcast(CharacterGroupDict::Enemy);
}

void GameUIBehavior::FadeInk(int32_t side) {
    qf::UIImage* line = side == 0 ? playerLine.tryGet() : enemyLine.tryGet();
    if (line) {
        qf::UITweens::Alpha(*line, 0, 0.4f);
        for (qf::UIImage* image : line->object().FindAllInChildren<qf::UIImage>(true))
            qf::UITweens::Alpha(*image, 0, 1.2f);
    }
    // The text is not an image, so the loop above does not reach it and it gets its own fade of
    // the same length.
    if (qf::UIText* text = side == 0 ? playerInkText.tryGet() : enemyInkText.tryGet())
        qf::UITweens::Alpha(*text, 0, 1.2f);
}

// Fades both gauges without broadcasting event_InkOver, unlike the consume handlers.
void GameUIBehavior::HideInk() {
    FadeInk(0);
    FadeInk(1);
}

void GameUIBehavior::OnPlayerInkUIPunch() {
    // Finishes a punch still under way, so the new one starts from the resting scale; overlapping
    // punches would otherwise leave the ink at a wrong size.
    inkLineEffect.Complete();
    if (qf::Object* ink = playerInkTransform.tryGet())
        inkLineEffect = qf::Tweens::PunchScale(*ink, {0.1f, 0.1f, 0.1f}, 0.2f, 2, 1);
}

void GameUIBehavior::OnCountdown(int32_t seconds) {
    qf::UIText* text = text_Countdown.tryGet();
    if (!text) return;
    text->SetText(std::to_string(seconds));
    qf::Object& o = text->object();
    qf::Tween sequence = qf::Tweens::Sequence();
    // The last run ended at scale 0, so the number is first brought back to full size. One run
    // takes 0.02 + 0.2 + 0.2 + 0.4 = 0.82 seconds and is over before the next call if those come a
    // second apart.
    sequence.Then(qf::Tweens::Scale(o, 1.0f, 0.02f));
    sequence.Then(qf::Tweens::PunchScale(o, {0.8f, 0.8f, 0.8f}, 0.2f, 10, 1).Ease(qf::Ease::OutQuint));
    sequence.Wait(0.2f);
    sequence.Then(qf::Tweens::Scale(o, 0.0f, 0.4f));
    sequence.Link(o);
}

void GameUIBehavior::OnBattleOver(const EventDesc<>&, const EventArgs&) {
    // The graph was looked up in OnStart; if there was none, the end of the battle changes nothing
    // here.
    if (qf::UIGraph* g = graphController.tryGet()) g->GoToNode("GameOver");
}

void HealthBar::OnStart() {
    // The bar is fed a fraction from 0 to 1, not blood points.
    if (qf::UIProgressBar* p = progressor.tryGet()) p->SetMax(1);
}

void HealthBar::OnUpdate() {
    Character* unit = character.tryGet();
    qf::UIProgressBar* p = progressor.tryGet();
    if (!unit || !p) return;
    // The bar is written only when either number has changed since the last update.
    if (unit->MaxBlood() != _lastMaxBlood || unit->Blood() != _lastCurrentBlood) {
        _lastMaxBlood = unit->MaxBlood();
        _lastCurrentBlood = unit->Blood();
        // The casts avoid integer division, which would turn 30 of 120 into 0 instead of 0.25. A
        // maximum of 0 or less shows an empty bar.
        p->SetValue(_lastMaxBlood > 0 ? static_cast<float>(_lastCurrentBlood) / static_cast<float>(_lastMaxBlood) : 0);
    }
    // Set on each update from the bar's own value. The limit itself is still green: 30 of 120 is
    // exactly 0.25, and 29 of 120 turns red.
    if (qf::UIImage* i = image.tryGet()) i->color = p->value() < 0.25f ? qf::Color::red() : qf::Color::green();
}
