#pragma once
// The upgrade button of one player attribute (attack, defence or ink level): its level, the gold price of the next
// level, and a tap that pays in gold or, when gold is short, offers the level for a watched ad.
#include <functional>
#include <optional>
#include <string_view>

#include "core/framework/event_bus.h"
#include "core/player/currency.h"
#include "core/player/player_assets_manager.h"
#include "economy/shop/product.h"
#include "engine/object/component.h"
#include "engine/object/routine.h"
#include "engine/ui/graphic.h"
#include "ui/widgets/currency_display.h"

class AttributeLevelUp : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AttributeLevelUp";
    static constexpr std::string_view kReason = "升级属性";

    qf::Ref<qf::UIText> currentText;
    qf::Ref<qf::Object> 广告;
    qf::Ref<CurrencyDisplay> 花费;
    ProductRef _product;

    void SetProduct(ProductRef product);
    void Upgrade();
    void UpdateAll();
    void UpdateAd(const Currency& cost);
    void SetValue(int current);
    void SetShowAd(bool show);
    bool SpendMoneyAndBuy(const ProductRef& product, const std::function<void()>& upgrade);
    qf::Routine UpgradeCo(ProductRef p, std::function<void()> upgrade);
    qf::Routine WatchAdAndBuy(ProductRef product, std::function<void()> action);
    void OnAnyLevelChanged(const EventDesc<>& eventname, const EventArgs& data);

    // The price of the next level (negative), none past the attribute's table (the top).
    static std::optional<Currency> TryGetCost(const ProductRef& product);

    template <class V>
    void Describe(V& v) {
        v("currentText", currentText);
        v("广告", 广告);
        v("花费", 花费);
    }
    void OnCreate() override;
    void OnDestroyed() override;

private:
    std::function<void()> LevelUpOf(const ProductRef& product) const;
    std::optional<PlayerAssetsManager::AssetChangedEvent::Token> token_;
};
