/*
 * Turns a product's price, limit and cool-down into what its buy button shows. A used-up limit is
 * tested first and wins over a running cool-down; after that the cool-down decides between buying,
 * cutting and waiting.
 */
#include "economy/store/buy_product_state.h"

#include "core/framework/time_utils.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"

BuyProductState BuyProductState::Of(const ProductRef& product) {
    BuyProductState state;
    if (!product) return state;
    ShopManager& shop = ShopManager::Instance();
    state.price = Products::GetCost(product);
    const BuyPanel bought = state.price.amount != 0 ? BuyPanel::Price : BuyPanel::Free;
    int32_t limit = 0;
    int32_t remaining = 0;
    // Background and interactive keep their false defaults here, so the button shows its usual
    // panel but takes no taps.
    if (shop.TryGetLimit(product, limit, remaining) && remaining <= 0) {
        state.panel = bought;
        return state;
    }
    const int32_t cd = shop.GetCdRemaining(product);
    state.background = true;
    if (cd <= 0) {
        state.panel = bought;
        state.interactive = true;
        return state;
    }
    state.cdText = TimeUtils::TimeToDisplayString(cd, 0);
    const int32_t cut = shop.GetCdDecrease(product);
    if (cut > 0) {
        state.panel = BuyPanel::CutCd;
        state.interactive = true;
        state.cutText = "减" + TimeUtils::TimeToDisplayString(cut, 1);
    } else {
        state.panel = BuyPanel::Waiting;
    }
    return state;
}
