#pragma once
// The store's buy button: given a shop product it shows one of four panels (free with an ad, an ad that cuts the
// cool-down, waiting for the cool-down, pay the price) and performs that purchase; a completed purchase raises
// OnBuy, to which the tab attaches the grant.
#include <optional>
#include <string_view>
#include <vector>

#include "economy/shop/product.h"
#include "economy/store/buy_product_state.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/view.h"
#include "ui/widgets/currency_display.h"

class BuyProduct : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "BuyProduct";
    static constexpr std::string_view kTooFewDiamonds = "钻石不足";

    ProductRef product;
    float checkInterval = 0.2f;
    qf::Ref<qf::Object> 免费看广告面板;
    qf::Ref<qf::UIText> 免费;
    qf::Ref<qf::Object> 看广告剪CD面板;
    qf::Ref<qf::UIText> 剪CD文字;
    qf::Ref<qf::UIText> CD文字;
    qf::Ref<qf::Object> 等倒计时面板;
    qf::Ref<qf::UIText> 倒计时CD文字;
    qf::Ref<qf::Object> 花钱买面板;
    qf::Ref<CurrencyDisplay> 花费;
    qf::UIEvent<ProductRef> OnBuy;
    // Put on the first image of the shown panel's button, when set.
    std::optional<qf::UISpriteName> buttonBackground;

    bool _interactive = true;
    std::vector<qf::Ref<qf::UIImage>> _images;
    float _checkCd = 0;

    // The tap: nothing while disabled, not interactive or while this button's own purchase waits; otherwise the
    // purchase of the panel the last refresh showed.
    void Buy();
    // Greys every image of the button when false.
    void SetInteractive(bool value);
    // The background on the first image of the panel's button.
    void SetBackground(qf::Object& panel);
    // Shows the panel for the product's limit and cool-down now.
    void Refresh();

    BuyPanel shownPanel() const { return _panel; }
    bool purchasing() const { return _purchase.running(); }

    template <class V>
    void Describe(V& v) {
        v("checkInterval", checkInterval);
        v("免费看广告面板", 免费看广告面板);
        v("免费", 免费);
        v("看广告剪CD面板", 看广告剪CD面板);
        v("剪CD文字", 剪CD文字);
        v("CD文字", CD文字);
        v("等倒计时面板", 等倒计时面板);
        v("倒计时CD文字", 倒计时CD文字);
        v("花钱买面板", 花钱买面板);
        v("花费", 花费);
        v("OnBuy", OnBuy.bindings);
    }

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    qf::Object* Panel(BuyPanel panel) const;
    BuyPanel _panel = BuyPanel::None;
    Currency _price;
    qf::RoutineHandle _purchase;
};
