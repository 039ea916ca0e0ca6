/*
 * Draws the featured items, keeps them as JSON text in the player's preferences and links each one
 * to a shop product. Current either reloads the stored selection or has Select draw and store
 * another. ProductFor then rebuilds the shop's limit and count from each item's enable flag, and
 * MarkBought clears that flag and stores the selection again, so the flag in the stored copy is
 * what carries a purchase over to the next load.
 */
#include "economy/store/premium_selection.h"

#include <string>

#include "core/config/config_data.h"
#include "core/framework/cycle_timer_manager.h"
#include "core/framework/stored_document.h"
#include "core/player/currency_id.h"
#include "core/player/prefs_data_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "economy/store/store_products.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/base/random.h"

namespace {

int32_t Setting(ComprehensiveConfigData::Id id) { return ConfigData::Instance().GetCommonConfig(id).value; }

// Draws without replacement: each picked item leaves the pool, so no row comes up twice. With 5
// rows and a count of 3, two stay behind; with a count of 7 all 5 are taken and the loop stops at
// the empty pool.
void Pick(std::vector<PremiumSelection::Item>& from, int32_t count, std::vector<PremiumSelection::Item>& into) {
    for (int32_t i = 0; i < count && !from.empty(); ++i) {
        const int32_t index = qf::Random::Range(0, static_cast<int32_t>(from.size()));
        into.push_back(from[static_cast<std::size_t>(index)]);
        from.erase(from.begin() + index);
    }
}

}  // namespace

void PremiumSelection::RegisterTimer() {
    using Id = ComprehensiveConfigData::Id;
    const auto start = qf::LocalDateTime::today().AddSeconds(Setting(Id::精选初始时间));
    CycleTimerManager::Instance().AddCycleTimer(std::string(kTimerName), start,
                                                static_cast<float>(Setting(Id::精选刷新冷却时间)));
}

std::vector<PremiumSelection::Item> PremiumSelection::Current(bool& isNew) {
    auto& cycles = CycleTimerManager::Instance();
    const std::string timer(kTimerName);
    const int32_t stage = PrefsDataManager::Instance().Stage.Get();
    isNew = true;
    if (cycles.GetCycleSpan(timer) > 0) {
        // Drawn before the period is acknowledged: if Select throws, the span stays counted and
        // the next call draws again.
        auto selection = Select(stage);
        cycles.ReSetCycleSpan(timer);
        return selection;
    }
    auto stored = Load();
    // A stored selection of no items also reads as empty, so while no row fits the stage each call
    // draws anew and reports isNew.
    if (stored.empty()) return Select(stage);
    isNew = false;
    return stored;
}

std::vector<PremiumSelection::Item> PremiumSelection::Select(int32_t stage) {
    using Id = ComprehensiveConfigData::Id;
    std::vector<Item> ads;
    std::vector<Item> diamonds;
    for (const auto& [key, row] : ConfigData::Instance().premiumDatas) {
        if (!row.enable || !row.ContainsStage(stage)) continue;
        // The row is copied, because MarkBought later changes the item's enable flag and the
        // configuration must keep its own.
        if (row.buyType == 1) ads.push_back(std::make_shared<PremiumData>(row));
        if (row.buyType == 2) diamonds.push_back(std::make_shared<PremiumData>(row));
    }
    std::vector<Item> selection;
    // Ads go in before diamonds, which puts an ad item at index 0 whenever one was drawn;
    // ProductFor relies on that index for the catalogue's ad product.
    Pick(ads, Setting(Id::精选广告物品个数), selection);
    Pick(diamonds, Setting(Id::精选钻石物品个数), selection);
    Store(selection);
    return selection;
}

void PremiumSelection::Store(const std::vector<Item>& selection) {
    qf::Json document = qf::Json::array();
    for (const auto& item : selection) {
        if (item) document.push_back(qf::ToJson(*item));
    }
    PrefsDataManager::Instance().SelectPremiumDatas.Set(qf::DumpJson(document));
}

std::vector<PremiumSelection::Item> PremiumSelection::Load() {
    const auto& pref = PrefsDataManager::Instance().SelectPremiumDatas;
    const std::string text = pref.Get().value_or(std::string());
    std::vector<Item> selection;
    if (text.empty()) return selection;
    try {
        const qf::Json document = qf::ParseJson(text);
        if (!document.is_array()) throw qf::JsonError("expected an array of featured items");
        for (const auto& element : document) {
            if (!element.is_object()) throw qf::JsonError("expected a featured item record");
            auto item = std::make_shared<PremiumData>();
            qf::ReadJson(element, *item);
            selection.push_back(std::move(item));
        }
    } catch (const qf::JsonError&) {
        SetAsideUnreadableDocument(pref.Key(), text);
        // Records read before the bad one are dropped too, so the caller gets a whole selection or
        // none.
        selection.clear();
    }
    return selection;
}

ProductRef PremiumSelection::ProductFor(std::size_t index, const PremiumData& item) {
    ProductRef product;
    if (item.buyType == 1 && index == 0) {
        product = Products::精选看广告获得;
    } else {
        product = StoreProducts::Get("精选_" + item.id);
        ShopManager::Instance().RegisterAd({{product, product->title}});
    }
    if (item.buyType == 2) {
        product->cost = Currency{static_cast<int32_t>(CurrencyId::Diamond), item.buyPrice};
    } else if (item.buyType != 1) {
        throw qf::ArgumentError("featured item " + item.id + ": buyType " + std::to_string(item.buyType) +
                                " is out of range");
    }
    auto& shop = ShopManager::Instance();
    shop.RegisterLimit({{product, 1}});
    // The count is stored under the title and outlives a refresh, so an item drawn again would
    // still count as bought. Reset first, then raised for a bought item, it ends at exactly 0 or 1
    // against the limit of 1.
    shop.ResetBuyCount(product);
    if (!item.enable) shop.IncreaseBuyCount(product);
    return product;
}

void PremiumSelection::MarkBought(const std::vector<Item>& selection, const Item& item, const ProductRef& product) {
    // The item is shared with the selection, so the mark has to be set before Store writes the
    // selection below.
    if (item) item->enable = false;
    if (product) {
        auto& shop = ShopManager::Instance();
        shop.ResetBuyCount(product);
        shop.IncreaseBuyCount(product);
    }
    Store(selection);
}
