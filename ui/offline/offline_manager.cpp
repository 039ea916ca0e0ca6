/*
 * Decides when offline income is worth showing, and pays it once. Losing focus is reported to
 * OfflineBonusManager; regaining it, or tapping the box, asks CanShow and may queue the popup. The
 * box broadcasts an event instead of calling the manager, which listens only while enabled. When
 * the popup starts, its view computes the amounts from the offline time and the player's stage,
 * and Claim pays them with a factor of 1 or, after a successful purchase, 2.
 */
#include "ui/offline/offline_manager.h"

#include <string>

#include "core/config/config_data.h"
#include "core/framework/event_dictionary.h"
#include "core/player/currency_id.h"
#include "core/player/player_assets_manager.h"
#include "core/player/prefs_data_manager.h"
#include "economy/offline/offline_bonus_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/errors.h"
#include "engine/base/text.h"
#include "engine/object/object.h"
#include "ui/bonus/bonus_utils.h"
#include "ui/popups/dialog_utils.h"
#include "ui/store/showing_guide.h"

namespace {

// In seconds, as the hint text's division by 3600 shows.
int32_t OfflineCap() {
    return ConfigData::Instance().GetCommonConfig(ComprehensiveConfigData::Id::离线收益饱和时间上限).value;
}

}  // namespace

// ---- the manager ----

bool OfflineManager::CanShow(float percent) {
    if (ShowingGuideId() != 0) return false;
    // The start-up could not load the tables (the executable reports it and quits): there is no income to show.
    if (ConfigData::Instance()._configDatas.empty()) return false;
    const int32_t max = OfflineCap();
    const int32_t time = OfflineBonusManager::Instance().GetOfflineTime(max);
    // Inclusive comparison against a share of the cap. With a cap of 36000 s, 0.2 needs 7200 s and
    // 0.01 needs 360 s.
    return static_cast<float>(time) >= static_cast<float>(max) * percent;
}

void OfflineManager::ShowPopup() {
    if (_popup.alive()) return;  // the earlier copy is still waiting or on screen
    _popup = qf::Popups::Get(kPopup);
    _popup->AddToQueue();
}

void OfflineManager::OnShowOfflineReward(const EventDesc<>&, const EventArgs&) {
    // A deliberate tap needs only 1% of the cap, while the popup that opens by itself on focus
    // needs 20%.
    if (CanShow(0.01f)) {
        ShowPopup();
    } else {
        DialogUtils::ShowTextTips(std::string(kNothingYet), false);
    }
}

void OfflineManager::OnFocusChanged(bool focused) {
    if (!focused) {
        // Leaving only reports to the bonus manager; the popup check belongs to the return.
        OfflineBonusManager::Instance().OnLeftApplication();
        return;
    }
    if (CanShow(0.2f)) {
        // The manager may be gone when the 0.4 s have passed, so the call goes through a Ref.
        qf::Ref<OfflineManager> self(this);
        CallAfter(
            [self] {
                if (OfflineManager* manager = self.tryGet()) manager->ShowPopup();
            },
            0.4f);
    }
}

void OfflineManager::OnEnabled() {
    // The flag pairs one add with one remove; a repeated enabling would otherwise register the
    // handler twice and run it twice per tap.
    if (listening_) return;
    EventManager::Instance().AddListener(EventDictionary::showOfflineReward,
                                         EventManager::OnEventHandler(this, &OfflineManager::OnShowOfflineReward));
    listening_ = true;
}

void OfflineManager::OnDisabled() {
    if (!listening_) return;
    EventManager::Instance().RemoveListener(EventDictionary::showOfflineReward,
                                            EventManager::OnEventHandler(this, &OfflineManager::OnShowOfflineReward));
    listening_ = false;
}

// ---- the box ----

void OfflineRewardBox::ShowReward() { EventDictionary::showOfflineReward.Broadcast(); }

void MainSceneBoxAnimation::OnUpdate() {
    qf::Animator* animator = boxAnimator.tryGet();
    if (!animator) return;
    // The same 1% threshold as the tap on the box, so the box signals that it can open exactly
    // when a tap would bring the popup.
    if (OfflineManager::CanShow(0.01f)) {
        animator->SetFlag("CanOpen", true);
        animator->SetTrigger("BoxIsOpen");
    } else {
        animator->SetFlag("CanOpen", false);
    }
}

// ---- the popup ----

void OfflineRewardView::OnStart() {
    const int32_t cap = OfflineCap();
    const int32_t time = OfflineBonusManager::Instance().GetOfflineTime(cap);
    const StageData* stage = PrefsDataManager::Instance().GetStage();
    // The stage row holds the hourly rates; without it no amount can be computed.
    if (!stage) throw qf::ConfigError("OfflineRewardView: no stage row for the player's stage");
    const OfflineIncome income = OfflineIncome::For(time, stage->gold, stage->diamond);
    // Gold must stay at index 0 and diamonds at 1, because the displays below pick their amounts
    // by position.
    _rewards = {Currency{static_cast<int32_t>(CurrencyId::Gold), income.gold},
                Currency{static_cast<int32_t>(CurrencyId::Diamond), income.diamonds}};
    if (qf::UIText* t = 金币速率.tryGet()) t->SetText(qf::Format("{0}/小时", stage->gold));
    if (qf::UIText* t = 钻石速率.tryGet()) t->SetText(qf::Format("{0}/小时", stage->diamond));
    if (CurrencyDisplay* d = 金币展示.tryGet()) d->SetCurrency(_rewards[0]);
    if (CurrencyDisplay* d = 钻石展示.tryGet()) d->SetCurrency(_rewards[1]);
    // Whole hours only: a cap of 36000 s reads 10, and 37000 s also reads 10.
    if (qf::UIText* t = 提示文本.tryGet()) t->SetText(qf::Format("关卡越高，收益越高，最多保留{0}小时收益", cap / 3600));
}

void OfflineRewardView::Claim(int32_t multiply) {
    if (_claimed) return;
    // Set before anything is paid, so a further call during or after the payment returns at once.
    _claimed = true;
    // The clock restarts with the payment, so income shown but never claimed is kept for later.
    OfflineBonusManager::Instance().OnRewardsApplied();
    std::vector<GameBonus> shown;
    for (const Currency& reward : _rewards) {
        // _rewards keeps the single amounts. With a factor of 2, 150 gold is paid as 300, and the
        // claim popup lists the same 300.
        const Currency paid = reward.Multiply(multiply);
        PlayerAssetsManager::Instance().ChangeFinancial(paid, std::string(kReason));
        shown.push_back(BonusUtils::GetCurrencyBonus(paid));
    }
    BonusUtils::GetRewardClaim(shown, std::string(kReason), true)->ShowNow();
    if (qf::UIPopup* popup = qf::UIPopup::Of(*this)) popup->Hide();
}

void OfflineRewardView::普通领取() { Claim(1); }

void OfflineRewardView::双倍领取() {
    // Refuses a second purchase while the first is still running, and any purchase after a claim.
    if (_claimed || _doubleClaim.running()) return;
    qf::Ref<OfflineRewardView> self(this);
    _doubleClaim = StartRoutine(
        ShopManager::Instance().BuyCard(Products::挂机双倍领取, [self](ShopManager::BuyResult r) {
            // A purchase that does not succeed leaves _claimed unset, so the income can still be
            // claimed either way.
            if (r != ShopManager::BuyResult::Success) return;
            if (OfflineRewardView* view = self.tryGet()) view->Claim(2);
        }));
}
