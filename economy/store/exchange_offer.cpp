/*
 * Builds gold-exchange offers from configuration rows and reports how many purchases are left
 * today. Make ties an offer's daily limit to a cycle timer through the product's title, and
 * Residue later uses that same title to notice a new day and restart the count. Grant only credits
 * the gold; it neither charges the cost nor counts the purchase.
 */
#include "economy/store/exchange_offer.h"

#include <array>

#include "core/framework/cycle_timer_manager.h"
#include "core/framework/time_utils.h"
#include "core/player/currency_id.h"
#include "core/player/money_get_methods.h"
#include "core/player/player_assets_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "economy/store/store_products.h"
#include "engine/base/enum_info.h"
#include "engine/base/errors.h"
#include "engine/base/text.h"

ExchangeOffer ExchangeOffer::Make(const CurrencyExchangeData& row) {
    ExchangeOffer offer;
    offer.exchangeNum = row.rewardNum;
    if (row.buyType == 2) {
        offer.cost = row.cost;
        offer.product = StoreProducts::Get("兑换金币_" + row.id);
        // StoreProducts hands out one shared object per title, so this price is seen by every
        // holder of the product, and making the offer again overwrites it.
        offer.product->cost = Currency{static_cast<int32_t>(CurrencyId::Diamond), offer.cost};
    } else if (row.buyType == 1) {
        offer.product = Products::看广告兑换金币;
    } else {
        throw qf::ArgumentError("exchange offer " + row.id + ": buyType " + std::to_string(row.buyType) +
                                " is out of range");
    }
    if (row.buyTime > 0) {
        ShopManager::Instance().RegisterLimit({{offer.product, row.buyTime}});
        // The period is 86400 seconds counted from today's midnight, so the limit renews at
        // midnight rather than a day after a purchase.
        CycleTimerManager::Instance().AddCycleTimer(offer.product->title, qf::LocalDateTime::today(), 86400.0f);
    }
    return offer;
}

std::string ExchangeOffer::IconName(std::size_t index) {
    static const std::array<const char*, 3> kNames = {"pile", "bag", "box"};
    return std::string("public_gold_") + (index < kNames.size() ? kNames[index] : kNames[0]);
}

std::optional<std::string> ExchangeOffer::Residue() const {
    if (!product) return std::nullopt;
    auto& shop = ShopManager::Instance();
    auto& cycles = CycleTimerManager::Instance();
    // The renewal must come before the limit is read, or the first text of a new day would still
    // show yesterday's count. Acknowledging the span keeps the next call from clearing purchases
    // made since.
    if (cycles.GetCycleSpan(product->title) > 0) {
        shop.ResetBuyCount(product);
        cycles.ReSetCycleSpan(product->title);
    }
    int32_t limit = 0;
    int32_t remaining = 0;
    if (!shop.TryGetLimit(product, limit, remaining)) return std::nullopt;
    if (remaining <= 0) {
        const float left = cycles.GetTimeRemaining(product->title);
        return TimeUtils::TimeToDisplayString(static_cast<int32_t>(left), 0) + "后刷新";
    }
    // With limit 3 and one purchase counted this gives "今日可领2/3".
    return qf::Format("今日可领{0}/{1}", remaining, limit);
}

Currency ExchangeOffer::Grant() const {
    const Currency gold{static_cast<int32_t>(CurrencyId::Gold), exchangeNum};
    PlayerAssetsManager::Instance().ChangeFinancial(gold, std::string(qf::EnumName(MoneyGetMethods::商店兑换金币)));
    return gold;
}
