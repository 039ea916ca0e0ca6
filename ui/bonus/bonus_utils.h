#pragma once
// Builders of the reward popups: the claim list, the lucky draw with its box, the fragment progress of units that
// can now unlock or star up, and the unlock notice of one item. Popups come back hidden; callers show them.
#include <string>
#include <string_view>
#include <vector>

#include "core/config/game_bonus.h"
#include "core/player/currency.h"
#include "engine/object/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/view.h"
#include "ui/bonus/bonus_display_queue.h"
#include "ui/bonus/game_bonus_views.h"

class BonusUtils {
public:
    static constexpr std::string_view BonusPopupReward = "RewardPopup";
    static constexpr std::string_view BonusPopupLuckyDraw = "LuckyDrawPopup";
    static constexpr std::string_view BonusPopupProgress = "ProgressPopup";
    static constexpr std::string_view ItemUnlockPopup = "物品解锁提示弹窗";

    static std::vector<GameBonus> Merge(const std::vector<GameBonus>& input) { return MergeBonuses(input); }
    // A fresh copy of the named popup listing the merged rewards; when its hide has finished it raises
    // event_rewardPopupClose with `bonusList` exactly as given.
    static qf::PopupHandle GetPopup(const std::vector<GameBonus>& bonusList, const std::string& extra, bool onlyDisplay,
                                    std::string_view popupName);
    static qf::PopupHandle GetRewardClaim(const std::vector<GameBonus>& bonusList, const std::string& extra,
                                          bool onlyDisplay);
    // The lucky-draw popup with the picture of the box `itemId`.
    static qf::PopupHandle GetLucyDraw(const std::vector<GameBonus>& bonusList, const std::string& extra,
                                       bool onlyDisplay, const std::string& itemId);
    // The fragment-progress popup for the fragment rewards whose units now hold what they need; an empty handle
    // when none does. KeyNotFoundError for a reward whose item is not in the item table.
    static qf::PopupHandle GetProgress(const std::vector<GameBonus>& bonusList);
    static GameBonus GetCurrencyBonus(const Currency& currency);
    static qf::PopupHandle GetItemUnlock(const std::string& itemId);
};

// The claim control of a reward popup.
class ClaimRewardView : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ClaimRewardView";

    qf::Ref<GameBonusListView> bonusListView;
    // The rewards were credited before the popup opened: claiming only closes.
    bool onlyDisplay = true;
    qf::UIEvent<> onClaimed;

    void SetData(const std::vector<GameBonus>& bonusList, const std::string& extra);
    // Credits the listed rewards (unless onlyDisplay) times `multiply`, then onClaimed.
    void 领取(int multiply);

    template <class V>
    void Describe(V& v) {
        v("bonusListView", bonusListView);
        v("onlyDisplay", onlyDisplay);
        v("onClaimed", onClaimed.bindings);
    }

private:
    std::string _extra;
};

// The units of "ProgressPopup": one card per fragment reward, titled "可解锁" or "可强化".
class FragmentProgressView : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "FragmentProgressView";
    static constexpr float kHideDelay = 0.6f;

    qf::Ref<qf::Object> container;
    std::shared_ptr<const qf::Template> cardPre;
    qf::Ref<qf::UIButton> backButton;
    qf::Ref<qf::UIText> title;

    void SetData(const std::vector<GameBonus>& datas);
    void ShowCard(const GameBonus& bonus);
    // Hides the popup this view sits on.
    void HidePopup();

    template <class V>
    void Describe(V& v) {
        v("container", container);
        v("cardPre", cardPre);
        v("backButton", backButton);
        v("title", title);
    }
    void OnStart() override;
};
