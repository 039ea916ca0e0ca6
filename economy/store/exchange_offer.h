#pragma once
// One gold-exchange offer of the store: gold for diamonds or for an ad, optionally limited per day. A day's limit
// renews when the offer's daily cycle timer has counted a period: the count starts again at 0 and the limit stays.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/config/config_records.h"
#include "core/player/currency.h"
#include "economy/shop/product.h"

struct ExchangeOffer {
    ProductRef product;
    int64_t cost = 0;         // diamonds; 0 for an ad offer
    int64_t exchangeNum = 0;  // gold granted

    // buyType 2: the run's product "兑换金币_" + id costing `cost` diamonds; 1: the catalogue's ad exchange. A
    // `buyTime` above 0 registers that many purchases per day and the daily cycle timer named by the product's title.
    // ArgumentError for any other buy type.
    static ExchangeOffer Make(const CurrencyExchangeData& row);
    // "public_gold_" + pile, bag, box, then pile for every later offer.
    static std::string IconName(std::size_t index);

    // Renews a counted day, then the remaining-today text: none without a limit, the time to the renewal +
    // "后刷新" when used up, else "今日可领{remaining}/{limit}".
    std::optional<std::string> Residue() const;
    // Credits the gold with "商店兑换金币"; the currency credited.
    Currency Grant() const;
};
