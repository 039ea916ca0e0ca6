/*
 * Turns the last battle's record into a results screen and pays out its rewards. When the view
 * starts to show, the record picks the panel and two lists are built: one holds what a claim
 * credits, the other what the player sees. When the view has finished showing, the buttons scale
 * in. The claim buttons share one flag, so a second tap cannot pay twice; the ad path clears it
 * again if the purchase does not succeed. A completed claim ends by broadcasting the continue
 * event.
 */
#include "ui/results/game_over.h"

#include <algorithm>
#include <optional>
#include <string>

#include "battlefield/combat_data_manager.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/config/lookup_managers.h"
#include "core/framework/event_dictionary.h"
#include "core/player/currency_id.h"
#include "core/player/prefs_data_manager.h"
#include "economy/box/main_box_data.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/ui/layout.h"

namespace {

using Id = ComprehensiveConfigData::Id;

int32_t Setting(Id id) { return ConfigData::Instance().GetCommonConfig(id).value; }

GameBonus ToValue(const BonusResult<std::string>& b) { return GameBonus(b.BonusType, b.Amount); }

void SetShown(const qf::Ref<qf::UIButton>& button, bool shown) {
    if (qf::UIButton* b = button.tryGet()) b->object().SetActive(shown);
}

void SetScale(const qf::Ref<qf::UIButton>& button, float s) {
    if (qf::UIButton* b = button.tryGet()) b->object().SetLocalScale(qf::Vector3::one() * s);
}

// Yields an empty tween for a missing button, which is why callers test active() before chaining
// it.
qf::Tween Grow(const qf::Ref<qf::UIButton>& button, float seconds) {
    if (qf::UIButton* b = button.tryGet()) return qf::Tweens::Scale(b->object(), 1.0f, seconds);
    return {};
}

}  // namespace

void GameOver::OnCreate() {
    // The list stays disabled until SetCoinView has data for it.
    if (GameBonusListView* list = bonusListView.tryGet()) list->SetEnabled(false);
    // The view is made with the battle scene, before a win advances the level: this is the level being played.
    currentLevel = PrefsDataManager::Instance().Level.Get();
    // Replaces the value the template gave this field.
    continueTime = static_cast<float>(Setting(Id::普通结算按钮出现延时));
    if (qf::UIView* view = uiView.tryGet()) {
        // The view's events may fire after this component is gone, so the handlers hold a weak
        // reference.
        qf::Ref<GameOver> self(this);
        view->showStarted.Add([self] {
            if (GameOver* g = self.tryGet()) g->OnAnimationStart();
        });
        view->showFinished.Add([self] {
            if (GameOver* g = self.tryGet()) g->OnAnimationFinish();
        });
    }
}

void GameOver::OnAnimationStart() { ShowGameOver(); }

void GameOver::ShowGameOver() {
    std::shared_ptr<const CombatData> record = CombatDataManager::Instance().GetLastCombatData();
    if (!record) return;
    // Winner group 0 counts as the player's victory; another group id shows the defeat panel.
    playerWin_ = record->winnerGroupId == 0;
    if (qf::Object* w = win.tryGet()) w->SetActive(playerWin_);
    if (qf::Object* d = defeated.tryGet()) d->SetActive(!playerWin_);
    result = playerWin_ ? win : defeated;
    SetCoinView(playerWin_);
    // Zero scale hides the buttons during the show animation, apart from their active state, and
    // gives OnAnimationFinish something to grow from.
    SetScale(adButton, 0);
    SetScale(continueButton, 0);
    SetScale(continueButton_AutoSolider, 0);
    if (qf::UIText* t = level.tryGet()) t->SetText("关卡 " + std::to_string(currentLevel));
}

void GameOver::SetCoinView(bool playerWin) {
    playerWin_ = playerWin;
    ConfigData& config = ConfigData::Instance();
    PrefsDataManager& prefs = PrefsDataManager::Instance();
    // The setting is a percentage: 30 becomes a factor of 0.3.
    const float defeatFactor = static_cast<float>(Setting(Id::失败奖励半分比)) / 100.0f;

    // 1. The claim list: the level's reward rows; after a defeat only the gold rows, scaled down.
    claim_.clear();
    const std::string gold = ItemMapper::GetItemId(CurrencyId::Gold);
    for (const RewardData& row : config.GetRewards(config.GetLevelData(currentLevel).rewardID)) {
        if (!playerWin && row.item_ID != gold) continue;
        auto bonus = GameBonusFactory::Instance().CreateFrom(row);
        if (!playerWin) bonus = bonus->Multiply(defeatFactor);
        claim_.push_back(ToValue(*bonus));
    }

    // 2. The stage experience as it stands now (a win has already been credited).
    const int32_t progress = prefs.GetStageProgress();
    if (qf::UIText* t = 等级.tryGet()) t->SetText(std::to_string(prefs.Stage.Get()));
    // Without a stage row the bar and its text keep what they had.
    if (const StageData* stage = prefs.GetStage()) {
        if (qf::UIProgressBar* bar = 经验条.tryGet()) {
            bar->SetMax(static_cast<float>(stage->stageEXP));
            bar->SetValue(static_cast<float>(progress));
        }
        if (qf::UIText* t = 经验文字.tryGet())
            t->SetText(std::to_string(progress) + "/" + std::to_string(stage->stageEXP));
    }

    // 3. On a win the display list leads with the experience just earned, and the level's box joins the claim.
    int32_t experience = progress;
    // A win has already advanced the stored level, so the level won is one below it: a stored 8
    // reads row 7. The test for more than 1 keeps the lookup from reaching level 0.
    const int32_t persisted = prefs.Level.Get();
    if (playerWin && persisted > 1) {
        const LevelData& won = config.GetLevelData(persisted - 1);
        experience = won.stageEXP;
        // Added before the copy below, so the box is both credited and shown.
        if (won.rewardBox != 0) claim_.emplace_back(std::to_string(won.rewardBox), 1);
    }
    display_ = claim_;
    // The experience entry goes into the display list alone. A win has credited it already, and in
    // the claim list it would be paid again.
    if (playerWin) display_.insert(display_.begin(), GameBonus(std::string(kExperienceItemId), experience));

    if (GameBonusListView* list = bonusListView.tryGet()) {
        list->SetEnabled(true);
        list->SetData(display_);
    }
    BonusDisplayQueue::Instance().Push(display_);

    // Needs the finished display list, whose size decides whether the frame grows.
    GrowFrame();

    // 4. The buttons.
    multiply_ = Setting(playerWin ? Id::胜利广告奖励翻倍 : Id::失败广告奖励翻倍);
    // With a multiplier of 1 an ad would add nothing, so the plain claim button replaces the ad
    // and continue pair.
    if (multiply_ == 1) {
        SetShown(无法翻倍时正常领取的按钮, true);
        SetShown(continueButton_AutoSolider, false);
        SetShown(adButton, false);
        SetShown(continueButton, false);
    } else {
        SetShown(无法翻倍时正常领取的按钮, false);
        SetShown(continueButton, true);
        // A multiplier of 3 gives the label "3倍领取".
        if (qf::UIButton* ad = adButton.tryGet())
            if (auto* label = ad->object().FindInChildren<qf::UIText>(true))
                label->SetText(std::to_string(multiply_) + "倍领取");
        if (qf::UIButton* c = continueButton.tryGet()) {
            c->object().SetLocalScale(qf::Vector3::zero());
            qf::Tweens::Sequence().Wait(3).Then(qf::Tweens::Scale(c->object(), 1.0f, 0.3f));
        }
    }
    SetShown(continueButton_AutoSolider, !playerWin);
    WireButtons();
}

// Makes room for a second reward row, once per screen, since each run would add to the current
// size. In a grid of 5 columns, 5 entries change nothing and 6 trigger it.
void GameOver::GrowFrame() {
    if (grown_) return;
    GameBonusListView* list = bonusListView.tryGet();
    if (!list) return;
    auto* grid = list->Container().Get<qf::UIGridLayout>();
    if (!grid || grid->constraint != qf::UIGridConstraint::FixedColumnCount) return;
    // A column count of 0 is treated as 1.
    if (static_cast<int>(display_.size()) <= std::max(1, grid->constraintCount)) return;
    grown_ = true;
    const float h = 一排奖励增加的高度;
    if (qf::UIRect* frame = (playerWin_ ? 胜利背景框 : 失败背景框).tryGet()) {
        qf::Vector2 size = frame->sizeDelta();
        frame->SetSizeDelta({size.x, size.y + h});
        // Moving down by half the added height keeps the top edge in place when the pivot is
        // centred: with 250 more height the frame moves 125, and what lies below moves the full
        // 250.
        frame->SetAnchoredY(frame->anchoredPosition().y - h / 2);
    }
    if (qf::UIRect* below = 底部移动.tryGet()) below->SetAnchoredY(below->anchoredPosition().y - h);
}

void GameOver::WireButtons() {
    // SetCoinView is public and may run again; a second set of handlers would be added without
    // this. The handlers read the claim list and multiplier at the tap, so they use the latest
    // data.
    if (wired_) return;
    wired_ = true;
    qf::Ref<GameOver> self(this);
    auto normal = [self] {
        if (GameOver* g = self.tryGet())
            if (g->TakeClaim()) g->NormalGet(g->claim_);
    };
    if (qf::UIButton* b = adButton.tryGet())
        b->clicked.Add([self] {
            GameOver* g = self.tryGet();
            // The claim is taken before the ad starts, so taps on the other buttons do nothing
            // while the purchase is pending.
            if (!g || !g->TakeClaim()) return;
            g->StartRoutine(g->WatchAdAndGet(g->claim_, g->multiply_), "ad claim");
        });
    if (qf::UIButton* b = continueButton.tryGet()) b->clicked.Add(normal);
    if (qf::UIButton* b = 无法翻倍时正常领取的按钮.tryGet()) b->clicked.Add(normal);
    if (qf::UIButton* b = continueButton_AutoSolider.tryGet())
        b->clicked.Add([self] {
            GameOver* g = self.tryGet();
            if (!g || !g->TakeClaim()) return;
            g->NormalGet(g->claim_);
            PrefsDataManager::Instance().AutoOpenMainMenu.Set(3);
        });
}

bool GameOver::TakeClaim() {
    if (claimed_) return false;
    claimed_ = true;
    return true;
}

// Kills an earlier sequence first, so two of them never scale the same buttons. The ad button
// grows together with the auto button, then comes the wait, then the continue button; a missing
// button drops out of the chain.
void GameOver::OnAnimationFinish() {
    childAnimation.Kill();
    qf::Tween seq = qf::Tweens::Sequence();
    if (qf::Tween t = Grow(adButton, duration); t.active()) seq.Then(t);
    if (qf::Tween t = Grow(continueButton_AutoSolider, duration); t.active()) seq.With(t);
    seq.Wait(continueTime);
    if (qf::Tween t = Grow(continueButton, duration); t.active()) seq.Then(t);
    childAnimation = seq;
}

void GameOver::NormalGet(const std::vector<GameBonus>& rewards) {
    // Applies a copy of each entry, leaving the list passed in unchanged.
    for (GameBonus bonus : rewards) bonus.Apply(std::string(kReason), 1);
    qf::UIGraph::Broadcast(EventDictionary::event_GameOverContine);
}

// Takes the rewards by value because the routine is suspended during the ad: its own copy stays
// valid whatever happens to the claim list meanwhile.
qf::Routine GameOver::WatchAdAndGet(std::vector<GameBonus> rewards, int32_t multiply) {
    const ProductRef& product = playerWin_ ? Products::结算胜利翻倍 : Products::结算失败翻倍;
    // This purchase's own outcome, not the shared last result another purchase may have overwritten meanwhile.
    std::optional<ShopManager::BuyResult> outcome = co_await ShopManager::Instance().BuyCard(product);
    // An empty outcome also differs from Success, so a purchase that reports nothing is handled
    // like a failed one and no reward is credited.
    if (outcome != ShopManager::BuyResult::Success) {
        claimed_ = false;  // the player may claim again, with either button
        co_return;
    }
    std::optional<Currency> lastCurrency;
    for (GameBonus bonus : rewards) {
        std::optional<Currency> currency;
        std::optional<std::string> soldier;
        std::shared_ptr<MainBoxData> box;
        // Tells which kind of reward this is. With a multiplier of 3, a currency entry is applied
        // with 3, a soldier or box with 1.
        bonus.TryGet(currency, soldier, box);
        bonus.Apply(std::string(kReason), currency ? multiply : 1);
        lastCurrency = currency;
    }
    if (lastCurrency) EventDictionary::event_GetCurrency.Broadcast(*lastCurrency, MoneyGetMethods::通关);
    // Sent after the loop, so the rewards are credited before listeners react to the end of the
    // screen.
    qf::UIGraph::Broadcast(EventDictionary::event_GameOverContine);
}
