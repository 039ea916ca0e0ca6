#pragma once
// What a store buy button shows for its product: one of four panels, whether taps are taken and the texts of the
// cool-down panels. Decided from the shop's limits and cool-downs at each refresh of the button.
#include <cstdint>
#include <string>

#include "core/player/currency.h"
#include "economy/shop/product.h"
#include "engine/base/enum_info.h"

enum class BuyPanel : int32_t {
    None = 0,     // no product
    Free = 1,     // get it with an ad
    CutCd = 2,    // watch an ad to cut the cool-down
    Waiting = 3,  // wait for the cool-down
    Price = 4,    // pay the price
};

QF_ENUM_NAMES(BuyPanel, "BuyPanel", {BuyPanel::None, "None"}, {BuyPanel::Free, "Free"}, {BuyPanel::CutCd, "CutCd"},
              {BuyPanel::Waiting, "Waiting"}, {BuyPanel::Price, "Price"});

struct BuyProductState {
    BuyPanel panel = BuyPanel::None;
    bool interactive = false;
    bool background = false;  // the shown panel takes the button background
    Currency price;           // what the wallet is passed (negative); zero for ad products
    std::string cutText;      // CutCd: "减" + the cut in words
    std::string cdText;       // CutCd and Waiting: the cool-down left as a clock

    static BuyProductState Of(const ProductRef& product);
};
