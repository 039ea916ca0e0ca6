/*
 * Builds reward popups by taking a named popup, filling the view found inside it and handing back
 * the handle. The builders fill through FillOrDiscard, so a missing view or a failing fill
 * destroys the copy and the error still reaches the caller. The claim view later credits what its
 * list holds, while the progress view turns fragment rewards into unit cards. Closing a popup made
 * by GetPopup broadcasts its rewards, whether or not they were claimed.
 */
#include "ui/bonus/bonus_utils.h"

#include <memory>
#include <optional>

#include "core/config/config_data.h"
#include "core/config/fragment_mapper.h"
#include "core/config/item_mapper.h"
#include "core/framework/event_dictionary.h"
#include "core/player/currency_id.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/errors.h"
#include "engine/content/template.h"
#include "engine/object/object.h"
#include "ui/cards/card_views.h"
#include "ui/cards/soldier_view_utils.h"
#include "ui/widgets/box_image.h"

namespace {

// The fragment reward's unit when it now holds what its next step needs.
std::optional<std::string> QualifyingUnit(const GameBonus& bonus) {
    // The reward's own amount plays no part: the unit qualifies on the count reported for it, so
    // with 20 needed a count of 19 fails and 20 passes.
    const ItemData& row = ConfigData::Instance().itemDatas.At(bonus.BonusType);
    if (row.enumType != "Fragment") return std::nullopt;
    std::optional<std::string> unit = FragmentMapper::GetItemId(bonus.BonusType);
    if (!unit) return std::nullopt;
    int32_t count = 0, need = 0;
    if (!TryGetFragmentNeed(*unit, count, need) || count < need) return std::nullopt;
    return unit;
}

template <class T>
T& Require(qf::UIPopup& popup, std::string_view what) {
    T* c = popup.object().FindInChildren<T>(true);
    if (!c)
        throw qf::ArgumentError("popup \"" + popup.object().name() + "\" has no " + std::string(what));
    return *c;
}

// Destroys a copy that could not be filled, so a template fault leaves nothing on screen.
template <class Fill>
void FillOrDiscard(const qf::PopupHandle& popup, Fill&& fill) {
    try {
        fill(*popup);
    } catch (...) {
        // Looked up through the handle in case the popup is already gone; the rethrow passes on
        // the original error.
        if (qf::UIPopup* p = popup.tryGet()) qf::Destroy(p->object());
        throw;
    }
}

}  // namespace

qf::PopupHandle BonusUtils::GetPopup(const std::vector<GameBonus>& bonusList, const std::string& extra,
                                     bool onlyDisplay, std::string_view popupName) {
    qf::PopupHandle popup = qf::Popups::Get(popupName);
    FillOrDiscard(popup, [&](qf::UIPopup& p) {
        // The handler owns unmerged copies, so the broadcast does not depend on the caller's
        // vector: amounts 2 and 3 of one item are shown as 5 but sent as two entries.
        auto list = std::make_shared<std::vector<std::shared_ptr<GameBonus>>>();
        for (const GameBonus& b : bonusList) list->push_back(std::make_shared<GameBonus>(b));
        p.hideFinished.Add([list] { EventDictionary::event_rewardPopupClose.Broadcast(list); });
        auto& claim = Require<ClaimRewardView>(p, "ClaimRewardView");
        claim.onlyDisplay = onlyDisplay;
        claim.SetData(Merge(bonusList), extra);
    });
    return popup;
}

qf::PopupHandle BonusUtils::GetRewardClaim(const std::vector<GameBonus>& bonusList, const std::string& extra,
                                           bool onlyDisplay) {
    return GetPopup(bonusList, extra, onlyDisplay, BonusPopupReward);
}

qf::PopupHandle BonusUtils::GetLucyDraw(const std::vector<GameBonus>& bonusList, const std::string& extra,
                                        bool onlyDisplay, const std::string& itemId) {
    qf::PopupHandle popup = GetPopup(bonusList, extra, onlyDisplay, BonusPopupLuckyDraw);
    FillOrDiscard(popup, [&](qf::UIPopup& p) { Require<宝箱图片设置>(p, "宝箱图片设置").SetItemId(itemId); });
    return popup;
}

qf::PopupHandle BonusUtils::GetProgress(const std::vector<GameBonus>& bonusList) {
    std::vector<GameBonus> kept;
    // Two rewards of the same fragment pass or fail alike, since both look at the same unit, and
    // the later merge gives them one card.
    for (const GameBonus& bonus : bonusList)
        if (QualifyingUnit(bonus)) kept.push_back(bonus);
    if (kept.empty()) return {};
    qf::PopupHandle popup = qf::Popups::Get(BonusPopupProgress);
    FillOrDiscard(popup,
                  [&](qf::UIPopup& p) { Require<FragmentProgressView>(p, "FragmentProgressView").SetData(Merge(kept)); });
    return popup;
}

GameBonus BonusUtils::GetCurrencyBonus(const Currency& currency) {
    return GameBonus(ItemMapper::GetItemId(static_cast<CurrencyId>(currency.id)), currency.amount);
}

qf::PopupHandle BonusUtils::GetItemUnlock(const std::string& itemId) {
    qf::PopupHandle popup = qf::Popups::Get(ItemUnlockPopup);
    FillOrDiscard(popup, [&](qf::UIPopup& p) { Require<ItemProgressView>(p, "ItemProgressView").SetData(itemId); });
    return popup;
}

void ClaimRewardView::SetData(const std::vector<GameBonus>& bonusList, const std::string& extra) {
    _extra = extra;
    if (GameBonusListView* list = bonusListView.tryGet()) list->SetData(bonusList);
}

void ClaimRewardView::领取(int multiply) {
    GameBonusListView* list = bonusListView.tryGet();
    if (!list) return;
    // Apply runs on a copy, so the list keeps the amounts it shows. With onlyDisplay nothing is
    // credited, yet onClaimed still fires; without a list neither happens.
    if (!onlyDisplay)
        for (GameBonus bonus : list->BonusList) bonus.Apply(_extra, multiply);
    onClaimed.Invoke();
}

void FragmentProgressView::SetData(const std::vector<GameBonus>& datas) {
    // One locked unit with enough fragments decides the title for the whole popup, even if the
    // other units are already unlocked.
    bool unlockable = false;
    for (const GameBonus& bonus : datas) {
        ShowCard(bonus);
        std::optional<std::string> unit = FragmentMapper::GetItemId(bonus.BonusType);
        int32_t count = 0, need = 0;
        if (unit && !PrefsDataManager::Instance().IsItemUnlocked(*unit) && TryGetFragmentNeed(*unit, count, need) &&
            count >= need)
            unlockable = true;
    }
    if (qf::UIText* t = title.tryGet()) t->SetText(unlockable ? "可解锁" : "可强化");
}

void FragmentProgressView::ShowCard(const GameBonus& bonus) {
    // Throwing here lets GetProgress discard the popup instead of returning one without cards.
    if (!cardPre) throw qf::ArgumentError("FragmentProgressView on \"" + object().name() + "\" has no cardPre");
    std::optional<std::string> unit = FragmentMapper::GetItemId(bonus.BonusType);
    if (!unit) return;
    qf::Object& card = qf::Instantiate(*cardPre, container.tryGet() ? container.tryGet() : &object());
    // The leading :: picks the card class; inside this method the plain name means the method
    // itself.
    if (auto* view = card.FindInChildren<::ShowCard>(true)) view->SetData(*unit);
}

void FragmentProgressView::HidePopup() {
    if (qf::UIPopup* popup = qf::UIPopup::Of(*this)) popup->Hide();
}

void FragmentProgressView::OnStart() {
    qf::UIButton* back = backButton.tryGet();
    if (!back) return;
    // The view may be gone by the click or by the end of the 0.6 s delay, so both callbacks go
    // through a Ref and then do nothing.
    qf::Ref<FragmentProgressView> self(this);
    back->clicked.Add([self] {
        if (FragmentProgressView* v = self.tryGet()) v->CallAfter([self] {
            if (FragmentProgressView* w = self.tryGet()) w->HidePopup();
        }, kHideDelay);
    });
}
