/*
 * Chooses the product and box for a draw button, carries out the draw and grants the daily ad
 * gift. StoreDraw credits fixed rewards during one tutorial step and otherwise leaves the draw to
 * LuckyDrawBase; it does not take payment itself. The gift counts itself in the preferences,
 * credits the wallet and then tells the listeners.
 */
#include "economy/store/store_draws.h"

#include <cstdint>
#include <string>

#include "core/config/config_data.h"
#include "core/framework/event_dictionary.h"
#include "core/player/currency_id.h"
#include "core/player/money_get_methods.h"
#include "core/player/player_assets_manager.h"
#include "core/player/prefs_data_manager.h"
#include "economy/draw/lucky_draw_base.h"
#include "economy/shop/products.h"
#include "engine/base/enum_info.h"
#include "engine/base/text.h"

DrawUnitKind DrawUnitKind::For(GameBonusPosition positon, bool high) {
    switch (positon) {
        // Guarantee and random positions of a column share one product and box; only `high`
        // separates them.
        case GameBonusPosition::HeroGuarantee:
        case GameBonusPosition::HeroRandom:
            return high ? DrawUnitKind{Products::高级英雄抽奖, MainBoxType::HeroHigh}
                        : DrawUnitKind{Products::普通英雄抽奖, MainBoxType::HeroNormal};
        case GameBonusPosition::SoldierGuarantee:
        case GameBonusPosition::SoldierRandom:
            return high ? DrawUnitKind{Products::高级士兵抽奖, MainBoxType::SoldierHigh}
                        : DrawUnitKind{Products::普通士兵抽奖, MainBoxType::SoldierNormal};
        default:
            return DrawUnitKind{Products::普通士兵抽奖, MainBoxType::Normal};
    }
}

std::vector<std::shared_ptr<GameBonus>> StoreDraw(GameBonusPosition positon, bool high, int32_t showingGuideId) {
    // Both conditions are needed: during the tutorial step a hero draw or a soldier guarantee
    // still goes through the normal draw below.
    if (showingGuideId == kStoreTutorialDrawStep && positon == GameBonusPosition::SoldierRandom) {
        std::vector<std::shared_ptr<GameBonus>> rewards;
        for (const auto& entry : ConfigData::Instance().GetUserGuideBonus()) {
            if (entry.Position != static_cast<int32_t>(GameBonusPosition::SoldierRandom)) continue;
            auto reward = GameBonusFactory::Instance().Create(entry.Content);
            // Applying credits the reward at once, so the returned list is for showing and must
            // not be applied again.
            reward->Apply("新手引导", 1);
            rewards.push_back(std::move(reward));
        }
        return rewards;
    }
    return LuckyDrawBase::LuckyDraw(positon, high ? LuckyDrawBase::Mode::High : LuckyDrawBase::Mode::Normal, 0);
}

Currency GrantDailyAdGift() {
    auto& prefs = PrefsDataManager::Instance();
    const int32_t times = prefs.AdGiftTimes.Get();
    // Adding 1 to the largest int32_t would be signed overflow, which is undefined, so the count
    // stops there.
    prefs.AdGiftTimes.Set(times < INT32_MAX ? times + 1 : times);  // a count, kept at its largest
    std::string amountText = "0";
    for (const auto& [key, row] : ConfigData::Instance().rewardDatas) {
        if (row.rewardType == 2) {
            amountText = row.rewardNum;
            // Later rows of type 2 are ignored; without the break the last one would set the
            // amount.
            break;
        }
    }
    const Currency diamonds{static_cast<int32_t>(CurrencyId::Diamond), qf::ParseInt64(amountText)};
    PlayerAssetsManager::Instance().ChangeFinancial(diamonds,
                                                    std::string(qf::EnumName(MoneyGetMethods::主界面金币广告)));
    // Broadcast after the wallet call, so handlers run once the change has been made.
    EventDictionary::event_GetCurrency.Broadcast(diamonds, MoneyGetMethods::主界面金币广告);
    return diamonds;
}
