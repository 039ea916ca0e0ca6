/*
 * Keeps a store button in step with its product and performs the purchase its panel offers. A
 * timer polls the product's state, which decides the panel, texts, price and whether the button
 * reacts, and Buy acts on the panel and price kept from the last poll. Paying finishes within the
 * tap, while ad purchases run as a routine that blocks further taps.
 */
#include "ui/store/buy_product.h"

#include <string>

#include "core/media/image_utils.h"
#include "core/player/player_assets_manager.h"
#include "economy/shop/shop_manager.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/ui/controls.h"
#include "ui/popups/dialog_utils.h"

void BuyProduct::OnCreate() {
    _images.clear();
    // Collected once, so later greying needs no search. Images added to the button afterwards are
    // not greyed.
    for (qf::UIImage* image : object().FindAllInChildren<qf::UIImage>(true)) _images.emplace_back(image);
}

void BuyProduct::OnEnabled() { SetInteractive(true); }

void BuyProduct::OnDisabled() { SetInteractive(false); }

void BuyProduct::OnUpdate() {
    // The timer starts at 0, so the first update with a product refreshes at once. It is then set
    // to the full interval, without carrying over the overshoot.
    _checkCd -= qf::Time::delta();
    if (_checkCd > 0) return;
    _checkCd = checkInterval;
    if (product) Refresh();
}

qf::Object* BuyProduct::Panel(BuyPanel panel) const {
    switch (panel) {
        case BuyPanel::Free: return 免费看广告面板.tryGet();
        case BuyPanel::CutCd: return 看广告剪CD面板.tryGet();
        case BuyPanel::Waiting: return 等倒计时面板.tryGet();
        case BuyPanel::Price: return 花钱买面板.tryGet();
        default: return nullptr;
    }
}

void BuyProduct::Refresh() {
    const BuyProductState state = BuyProductState::Of(product);
    _panel = state.panel;
    // Kept for Buy, so the charge is the price on display.
    _price = state.price;
    for (BuyPanel p : {BuyPanel::Free, BuyPanel::CutCd, BuyPanel::Waiting, BuyPanel::Price})
        if (qf::Object* o = Panel(p)) o->SetActive(p == state.panel);
    if (state.panel == BuyPanel::Price) {
        if (CurrencyDisplay* cost = 花费.tryGet()) cost->SetCurrency(state.price);
    }
    if (state.panel == BuyPanel::CutCd) {
        if (qf::UIText* t = 剪CD文字.tryGet()) t->SetText(state.cutText);
        if (qf::UIText* t = CD文字.tryGet()) t->SetText(state.cdText);
    }
    if (state.panel == BuyPanel::Waiting) {
        if (qf::UIText* t = 倒计时CD文字.tryGet()) t->SetText(state.cdText);
    }
    if (state.background) {
        if (qf::Object* shown = Panel(state.panel)) SetBackground(*shown);
    }
    SetInteractive(state.interactive);
}

void BuyProduct::SetInteractive(bool value) {
    _interactive = value;
    for (const auto& ref : _images)
        if (qf::UIImage* image = ref.tryGet()) ImageUtils::SetGray(*image, !value);
}

void BuyProduct::SetBackground(qf::Object& panel) {
    if (!buttonBackground) return;
    qf::UIButton* button = panel.FindInChildren<qf::UIButton>(true);
    if (!button) return;
    if (qf::UIImage* image = button->object().FindInChildren<qf::UIImage>(true))
        image->SetSprite(buttonBackground->atlas, buttonBackground->name);
}

void BuyProduct::Buy() {
    if (!enabled() || !_interactive || !product) return;
    if (_purchase.running()) return;  // the first tap's ad is still on its way
    switch (_panel) {
        case BuyPanel::Price: {
            // An answer of -1 means the charge was refused, so OnBuy is not raised and nothing is
            // granted.
            const int64_t left = PlayerAssetsManager::Instance().ChangeFinancial(_price, "购买" + product->title);
            if (left == -1) {
                DialogUtils::ShowTextTips(std::string(kTooFewDiamonds), false);
                return;
            }
            OnBuy.Invoke(product);
            return;
        }
        case BuyPanel::Free: {
            // The button may be given another product while the ad runs, so the routine keeps the
            // one that was tapped. The Ref covers the button being destroyed meanwhile.
            const ProductRef bought = product;
            qf::Ref<BuyProduct> self(this);
            _purchase = StartRoutine(ShopManager::Instance().BuyCard(bought, [self, bought](ShopManager::BuyResult r) {
                if (r != ShopManager::BuyResult::Success) return;
                if (BuyProduct* button = self.tryGet()) button->OnBuy.Invoke(bought);
            }));
            return;
        }
        // Cutting the cool-down delivers no goods, so no callback is passed and OnBuy is not
        // raised. A later poll shows the new state.
        case BuyPanel::CutCd:
            _purchase = StartRoutine(ShopManager::Instance().BuyCard(product));
            return;
        default:
            return;
    }
}
