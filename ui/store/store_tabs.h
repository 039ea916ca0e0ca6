/*
 * Declares the store page's four tabs, each a StoreUIMod with its own ModStart and ModUpdate.
 * Three of them work through cell components, which hold a BuyProduct reference for paying and a
 * separate method for the grant; the daily gift holds its button and texts itself. Describe hands
 * the template-set fields to a visitor under fixed names. Run-time state such as offers, products
 * and unit lists stays out of Describe and has to be filled in code.
 */
#pragma once
// The store page's tabs: featured offers, lucky draws, the gold exchange and the daily ad gift, with their cells.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config_records.h"
#include "core/config/draw_item.h"
#include "core/config/game_bonus.h"
#include "core/framework/event_bus.h"
#include "economy/shop/product.h"
#include "economy/store/exchange_offer.h"
#include "engine/content/template.h"
#include "engine/object/ref.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "ui/bonus/game_bonus_views.h"
#include "ui/store/buy_product.h"
#include "ui/store/store_page.h"

// ---- gold exchange ----

class CurrencyExchangeUnit : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CurrencyExchangeUnit";

    qf::Ref<qf::UIText> title;
    qf::Ref<qf::UIText> content;
    qf::Ref<qf::UIText> residue;
    qf::Ref<qf::UIImage> icon;
    qf::Ref<BuyProduct> buyProduct;
    // Neither number goes through Describe, so a template cannot set them; both are 0 until code
    // fills them in.
    int64_t cost = 0;
    int64_t exchangeNum = 0;

    // ArgumentError for a row of another buy type.
    void SetData(const CurrencyExchangeData& data, const qf::UISpriteName& iconSprite);
    void UnitUpdate();
    // The grant after a purchase: the gold, then the reward popup at once.
    void Exchange();
    // Returns a reference to the unit's own member: it shows later changes to the offer and is
    // valid only as long as the unit lives. Copy it to keep it longer.
    const ExchangeOffer& offer() const { return _offer; }

    // The strings are the names under which a template's values reach the fields, so a field can
    // be renamed freely while its string stays the same.
    template <class V>
    void Describe(V& v) {
        v("title", title);
        v("content", content);
        v("residue", residue);
        v("icon", icon);
        v("buyProduct", buyProduct);
    }
    void OnStart() override;

private:
    ExchangeOffer _offer;
    int listener_ = 0;
};

class CurrencyExchange : public StoreUIMod {
public:
    static constexpr std::string_view kTypeName = "CurrencyExchange";

    // Shared and const: the tab can hold the template together with other users but cannot change
    // it through this pointer.
    std::shared_ptr<const qf::Template> unitPre;
    qf::Ref<qf::Object> container;
    // These references do not keep a unit alive, so test each one with tryGet before use. The list
    // is not described and starts empty.
    std::vector<qf::Ref<CurrencyExchangeUnit>> _units;

    void ModStart() override;
    void ModUpdate() override;
    void CreateUnit();

    template <class V>
    void Describe(V& v) {
        // The base's fields come in through DescribeMod; without this call a template's values for
        // them would not reach the tab.
        DescribeMod(v);
        v("unitPre", unitPre);
        v("container", container);
    }
};

// ---- daily ad gift ----

class DailyAdGift : public StoreUIMod {
public:
    static constexpr std::string_view kTypeName = "DailyAdGift";

    // Button, texts and reward view belong to the tab itself, as there is one gift offer and no
    // cell class for it.
    qf::Ref<BuyProduct> buyProduct;
    qf::Ref<qf::UIText> adGiftText;
    qf::Ref<qf::UIText> adGiftResidueNum;
    qf::Ref<GameBonusItemView> 奖励展示;

    void ModStart() override;
    void ModUpdate() override;
    // One of the two texts: the renewal note while the gifts are used up, else the gifts left today.
    void FadeAdGift();
    void OnAdGift(const ProductRef& product);

    template <class V>
    void Describe(V& v) {
        DescribeMod(v);
        v("buyProduct", buyProduct);
        v("adGiftText", adGiftText);
        v("adGiftResidueNum", adGiftResidueNum);
        v("奖励展示", 奖励展示);
    }
};

// ---- lucky draws ----

class LuckyDrawUnit : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "LuckyDrawUnit";

    qf::Ref<BuyProduct> playButton;
    qf::Ref<qf::UIText> residue;
    // Describe uses this exact spelling as the key, so changing the string there would cut off
    // templates that set the value.
    GameBonusPosition positon = GameBonusPosition::HeroGuarantee;
    bool high = false;
    // Product and box type are not described. They start as an empty product and Normal, so code
    // has to set them for any other draw.
    ProductRef _product;
    MainBoxType _type = MainBoxType::Normal;

    LuckyDrawUnit();
    void UnitUpdate();
    // The draw after a paid purchase, then its popups queued.
    void LuckyDraw();

    template <class V>
    void Describe(V& v) {
        v("playButton", playButton);
        v("residue", residue);
        v("positon", positon);
        v("high", high);
    }
    void OnStart() override;

private:
    bool started_ = false;
};

class LuckyDraw : public StoreUIMod {
public:
    static constexpr std::string_view kTypeName = "LuckyDraw";

    // This tab declares no unit template, container or CreateUnit, unlike the exchange and the
    // featured offers, and Describe passes on only the base's fields; the list is therefore filled
    // in code.
    std::vector<qf::Ref<LuckyDrawUnit>> _units;

    void ModStart() override;
    void ModUpdate() override;

    template <class V>
    void Describe(V& v) {
        DescribeMod(v);
    }
};

// ---- featured offers ----

class PremiumUnit : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "PremiumUnit";

    qf::Ref<qf::UIText> premiumName;
    qf::Ref<qf::UIImage> image;
    qf::Ref<qf::UIText> num;
    qf::Ref<qf::Object> sale;
    qf::Ref<qf::UIText> originalPrice;
    qf::Ref<qf::UIText> 折扣文字;
    qf::Ref<qf::Object> 折扣容器;
    qf::Ref<BuyProduct> buyProduct;

    // ArgumentError for a row of another buy type.
    void SetData(const std::shared_ptr<PremiumData>& data, const ProductRef& product);
    // Takes the row as a shared pointer, so a purchase that takes time can keep it alive;
    // AcquireItem only borrows the row for the length of its call.
    void Buy(const std::shared_ptr<PremiumData>& data);
    void AcquireItem(const PremiumData& premiumData);

    template <class V>
    void Describe(V& v) {
        v("premiumName", premiumName);
        v("image", image);
        v("num", num);
        v("sale", sale);
        v("originalPrice", originalPrice);
        v("折扣文字", 折扣文字);
        v("折扣容器", 折扣容器);
        v("buyProduct", buyProduct);
    }
};

class PremiumStore : public StoreUIMod {
public:
    static constexpr std::string_view kTypeName = "PremiumStore";

    qf::Ref<qf::Object> container;
    std::shared_ptr<const qf::Template> unitPre;
    qf::Ref<qf::UIButton> refresh;
    qf::Ref<qf::UIText> 刷新倒计时;
    // Entry i belongs to entry i of _products. Add, remove or reorder in both lists together, or a
    // cell would show one offer and sell another.
    std::vector<std::shared_ptr<PremiumData>> _selectedData;
    std::string CycleTimerKey;  // not used: the timer is always "PremiumStore"

    void ModStart() override;
    void ModUpdate() override;
    void CreateUnit();
    void Refresh();
    // Has the parameters of an EventManager handler, so it can be added as a listener for an event
    // without typed arguments.
    void OnBuyPremium(const EventDesc<>& eventDesc, const EventArgs& args);

    template <class V>
    void Describe(V& v) {
        DescribeMod(v);
        v("container", container);
        v("unitPre", unitPre);
        v("refresh", refresh);
        v("刷新倒计时", 刷新倒计时);
        v("CycleTimerKey", CycleTimerKey);
    }
    void OnDestroyed() override;

private:
    std::vector<ProductRef> _products;  // parallel to _selectedData
    bool listening_ = false;
};
