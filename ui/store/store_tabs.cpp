/*
 * Runs the store's tabs: gold exchange, daily ad gift, lucky draws and featured offers. They share
 * one path: a product is put on a BuyProduct button, the button handles the payment or ad, and the
 * OnBuy listener grants the goods and shows a popup. The periodic refreshes only update remaining
 * counts and countdowns. Listeners hold Refs because a cell can be destroyed while a purchase is
 * still running. A featured purchase is also broadcast, so that its tab can mark the item as
 * bought.
 */
#include "ui/store/store_tabs.h"

#include <cmath>

#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/framework/cycle_timer_manager.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/time_utils.h"
#include "core/media/sprite_atlas_manager.h"
#include "core/player/player_assets_manager.h"
#include "core/player/soldier_data_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "economy/store/premium_selection.h"
#include "economy/store/store_draws.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/object/object.h"
#include "ui/bonus/bonus_utils.h"
#include "ui/store/showing_guide.h"

namespace {

// Copies the drawn rewards into plain values for the popups. Null entries are dropped, so the
// result can be shorter than the input.
std::vector<GameBonus> Values(const std::vector<std::shared_ptr<GameBonus>>& rewards) {
    std::vector<GameBonus> values;
    values.reserve(rewards.size());
    for (const auto& r : rewards)
        if (r) values.push_back(*r);
    return values;
}

// Switches the label's whole object on or off. The text is written only when shown, so a hidden
// label keeps its old words.
void SetShownText(const qf::Ref<qf::UIText>& ref, bool shown, const std::string& text = {}) {
    qf::UIText* t = ref.tryGet();
    if (!t) return;
    t->object().SetActive(shown);
    if (shown) t->SetText(text);
}

std::string ItemName(const std::string& itemId) { return ConfigData::Instance().itemDatas.At(itemId).name; }

}  // namespace

// ---- gold exchange ----

void CurrencyExchangeUnit::SetData(const CurrencyExchangeData& data, const qf::UISpriteName& iconSprite) {
    if (qf::UIImage* i = icon.tryGet()) i->SetSprite(iconSprite.atlas, iconSprite.name);
    if (qf::UIText* t = title.tryGet()) t->SetText(qf::ToText(data.rewardNum));
    if (qf::UIText* t = content.tryGet()) t->SetText(ItemName(data.item_ID));
    // The offer is kept because the remaining count and the grant both come from it later, and the
    // button sells the product it made.
    _offer = ExchangeOffer::Make(data);
    cost = _offer.cost;
    exchangeNum = _offer.exchangeNum;
    if (BuyProduct* b = buyProduct.tryGet()) b->product = _offer.product;
}

void CurrencyExchangeUnit::OnStart() {
    BuyProduct* b = buyProduct.tryGet();
    if (!b) return;
    qf::Ref<CurrencyExchangeUnit> self(this);
    // The product argument is ignored, since the unit holds a single offer and Exchange grants
    // that one.
    listener_ = b->OnBuy.Add([self](const ProductRef&) {
        if (CurrencyExchangeUnit* unit = self.tryGet()) unit->Exchange();
    });
}

void CurrencyExchangeUnit::UnitUpdate() {
    // An offer with no text to show gives no value, which hides the label.
    const auto text = _offer.Residue();
    SetShownText(residue, text.has_value(), text.value_or(std::string()));
}

void CurrencyExchangeUnit::Exchange() {
    // The popup is built from what Grant returns, so the amount shown is the amount granted.
    const Currency gold = _offer.Grant();
    BonusUtils::GetRewardClaim({BonusUtils::GetCurrencyBonus(gold)}, "商店兑换金币", true)->ShowNow();
}

void CurrencyExchange::ModStart() {
    StoreUIMod::ModStart();
    CreateUnit();
}

void CurrencyExchange::CreateUnit() {
    _units.clear();
    if (!unitPre) return;
    const auto atlas = SpriteAtlasManager::Instance().GetSpriteAtlas("Public");
    std::size_t index = 0;
    for (const auto& [key, row] : ConfigData::Instance().currencyExchangeDatas) {
        // Without a container the cells go under the tab's own object.
        qf::Object& cell = qf::Instantiate(*unitPre, container.tryGet() ? container.get() : &object());
        CurrencyExchangeUnit* unit = cell.FindInChildren<CurrencyExchangeUnit>(true);
        if (!unit) throw qf::ArgumentError("CurrencyExchange: the offer template has no CurrencyExchangeUnit");
        // The icon follows the row's position in the table and not its contents, so reordering the
        // rows changes which icon an offer gets.
        unit->SetData(row, qf::UISpriteName{atlas, ExchangeOffer::IconName(index++)});
        _units.emplace_back(unit);
    }
}

void CurrencyExchange::ModUpdate() {
    StoreUIMod::ModUpdate();
    for (const auto& ref : _units)
        if (CurrencyExchangeUnit* unit = ref.tryGet()) unit->UnitUpdate();
}

// ---- daily ad gift ----

void DailyAdGift::ModStart() {
    StoreUIMod::ModStart();
    BuyProduct* b = buyProduct.tryGet();
    if (b) {
        b->product = Products::金币广告激励;
        qf::Ref<DailyAdGift> self(this);
        b->OnBuy.Add([self](const ProductRef& product) {
            if (DailyAdGift* gift = self.tryGet()) gift->OnAdGift(product);
        });
    }
    if (GameBonusItemView* shown = 奖励展示.tryGet()) {
        // Set once at start, as the refresh only touches the count labels.
        if (auto reward = ConfigData::Instance().GetAdGiftReward()) shown->SetBonus(*reward);
    }
}

void DailyAdGift::ModUpdate() {
    StoreUIMod::ModUpdate();
    FadeAdGift();
}

void DailyAdGift::FadeAdGift() {
    int32_t limit = 0;
    int32_t remaining = 0;
    // When the shop has no limit for this product, both labels stay as they are.
    if (!ShopManager::Instance().TryGetLimit(Products::金币广告激励, limit, remaining)) return;
    // Exactly one of the two labels shows: the reset notice at 0 or below, otherwise the remaining
    // count.
    const bool usedUp = remaining <= 0;
    SetShownText(adGiftText, usedUp, "明天0:00重置");
    SetShownText(adGiftResidueNum, !usedUp, "今日剩余次数:" + qf::ToText(remaining));
}

void DailyAdGift::OnAdGift(const ProductRef&) {
    const Currency diamonds = GrantDailyAdGift();
    BonusUtils::GetRewardClaim({BonusUtils::GetCurrencyBonus(diamonds)}, "主界面金币广告", true)->ShowNow();
}

// ---- lucky draws ----

LuckyDrawUnit::LuckyDrawUnit() : _product(Products::普通士兵抽奖) {}

void LuckyDrawUnit::OnStart() {
    // The draw's product depends on positon and high, so the one set in the constructor is only a
    // default until this point.
    const DrawUnitKind kind = DrawUnitKind::For(positon, high);
    _product = kind.product;
    _type = kind.type;
    if (BuyProduct* b = playButton.tryGet()) {
        qf::Ref<LuckyDrawUnit> self(this);
        b->OnBuy.Add([self](const ProductRef&) {
            if (LuckyDrawUnit* unit = self.tryGet()) unit->LuckyDraw();
        });
        b->product = _product;
    }
    // Hidden once here, because UnitUpdate returns early for a high draw and would not do it.
    if (high) SetShownText(residue, false);
    started_ = true;
}

void LuckyDrawUnit::UnitUpdate() {
    // The tab can tick a unit before its OnStart has run. Until then _product is still the
    // constructor's default, and the count could belong to another draw.
    if (!started_ || high) return;  // a high draw shows no count
    int32_t limit = 0;
    int32_t remaining = 0;
    if (!ShopManager::Instance().TryGetLimit(_product, limit, remaining)) {
        SetShownText(residue, false);
        return;
    }
    // With 3 draws left the label gives the count 3; at 0 it says when the draws come back.
    SetShownText(residue, true,
                 remaining <= 0 ? std::string("明日0:00恢复次数") : qf::Format("今日剩余次数：{0}", remaining));
}

void LuckyDrawUnit::LuckyDraw() {
    // The tutorial step on screen goes into the draw, as 0 when there is none.
    const auto rewards = Values(StoreDraw(positon, high, ShowingGuideId()));
    // The draw popup is queued before the progress popup, which keeps the two in that order.
    // GetProgress can return an empty handle, and then nothing is queued after the draw.
    BonusUtils::GetLucyDraw(rewards, "开宝箱", true, ItemMapper::GetItemId(_type))->AddToQueue();
    if (qf::PopupHandle progress = BonusUtils::GetProgress(rewards)) progress->AddToQueue();
}

void LuckyDraw::ModStart() {
    StoreUIMod::ModStart();
    _units.clear();
    for (LuckyDrawUnit* unit : object().FindAllInChildren<LuckyDrawUnit>()) _units.emplace_back(unit);
}

void LuckyDraw::ModUpdate() {
    StoreUIMod::ModUpdate();
    for (const auto& ref : _units)
        if (LuckyDrawUnit* unit = ref.tryGet()) unit->UnitUpdate();
}

// ---- featured offers ----

void PremiumUnit::SetData(const std::shared_ptr<PremiumData>& data, const ProductRef& product) {
    // Checked before anything is touched, so a bad row throws without leaving a half-filled cell.
    if (data->buyType != 1 && data->buyType != 2)
        throw qf::ArgumentError("featured item " + data->id + ": buyType " + qf::ToText(data->buyType) +
                                " is out of range");
    if (qf::UIText* t = premiumName.tryGet()) t->SetText(ItemName(data->item_ID));
    if (qf::UIImage* i = image.tryGet()) GameBonusIconMapping::ShowIcon(*i, data->item_ID);
    if (qf::UIText* t = num.tryGet()) t->SetText(qf::ToText(data->rewardNum));
    // A discount of 0 means no sale, which hides both badges and the original price together.
    const bool onSale = data->discount != 0;
    for (const auto& badge : {sale, 折扣容器})
        if (qf::Object* o = badge.tryGet()) o->SetActive(onSale);
    if (qf::UIText* t = originalPrice.tryGet()) {
        t->object().SetActive(onSale);
        if (onSale) {
            const float price = static_cast<float>(data->discount) / 100.0f * static_cast<float>(data->buyPrice);
            t->SetText(qf::Format("原价：{0}", static_cast<int64_t>(std::nearbyint(price))));
        }
    }
    if (qf::UIText* t = 折扣文字.tryGet()) {
        if (onSale) t->SetText(qf::Format("优惠\n{0}%", data->discount));
    }
    BuyProduct* b = buyProduct.tryGet();
    if (!b) return;
    const auto atlas = SpriteAtlasManager::Instance().GetSpriteAtlas("Public");
    // The check at the top leaves only 1 and 2, so anything but 2 here is 1. BuyProduct puts the
    // sprite on its button when a refresh calls for a background.
    b->buttonBackground = qf::UISpriteName{atlas, data->buyType == 2 ? "public_btn_bule" : "public_btn_yellow"};
    b->product = product;
    // Clearing first keeps one listener however often SetData runs on this unit. With two, a
    // single purchase would be granted twice.
    b->OnBuy.RemoveAll();
    qf::Ref<PremiumUnit> self(this);
    // The lambda shares ownership of the item, so it stays valid even if the selection is replaced
    // while an ad is running.
    b->OnBuy.Add([self, data](const ProductRef&) {
        if (PremiumUnit* unit = self.tryGet()) unit->Buy(data);
    });
}

void PremiumUnit::Buy(const std::shared_ptr<PremiumData>& data) {
    // The item is granted first, then announced. The broadcast carries the same pointer that
    // PremiumStore holds, which is how the tab finds the entry.
    AcquireItem(*data);
    EventDictionary::event_BuyPremium.Broadcast(data);
}

void PremiumUnit::AcquireItem(const PremiumData& premiumData) {
    const GameBonus bonus(premiumData.item_ID, premiumData.rewardNum);
    std::optional<Currency> currency;
    std::optional<std::string> soldierId;
    std::shared_ptr<MainBoxData> box;
    // Sorts the bonus by kind through its three outputs. Only a currency or a soldier fragment is
    // handled below; a box falls through to the error.
    bonus.TryGet(currency, soldierId, box);
    if (currency) {
        const BuyProduct* b = buyProduct.tryGet();
        const std::string title = b && b->product ? b->product->title : std::string();
        PlayerAssetsManager::Instance().ChangeFinancial(Currency{currency->id, premiumData.rewardNum}, title);
        BonusUtils::GetRewardClaim({bonus}, "", true)->ShowNow();
        return;
    }
    if (soldierId && !soldierId->empty()) {
        SoldierDataManager::Instance().ObtainChip(*soldierId, premiumData.rewardNum);
        // GetProgress can return an empty handle, in which case the fragments are credited without
        // a popup.
        if (qf::PopupHandle progress = BonusUtils::GetProgress({bonus})) progress->ShowNow();
        return;
    }
    // Another kind of item, or a fragment that names no unit: nothing can be granted.
    qf::Log::Error("精选购买的物品非法");
}

void PremiumStore::ModStart() {
    StoreUIMod::ModStart();
    // The flag keeps the tab from registering twice, and OnDestroyed uses it to remove only what
    // was added.
    if (!listening_) {
        EventManager::Instance().AddListener(EventDictionary::event_BuyPremium,
                                             EventManager::OnEventHandler(this, &PremiumStore::OnBuyPremium));
        listening_ = true;
    }
    // ModUpdate reads the countdown of this timer by name, so it has to be registered before the
    // first refresh.
    PremiumSelection::RegisterTimer();
    CreateUnit();
    if (qf::UIButton* button = refresh.tryGet()) {
        qf::Ref<PremiumStore> self(this);
        button->clicked.Add([self] {
            if (PremiumStore* store = self.tryGet()) store->Refresh();
        });
    }
}

void PremiumStore::OnDestroyed() {
    // The handler is bound to this tab's raw pointer, so it must be gone from the manager before
    // the tab is.
    if (listening_)
        EventManager::Instance().RemoveListener(EventDictionary::event_BuyPremium,
                                                EventManager::OnEventHandler(this, &PremiumStore::OnBuyPremium));
    listening_ = false;
}

void PremiumStore::CreateUnit() {
    bool isNew = false;
    _selectedData = PremiumSelection::Current(isNew);
    _products.clear();
    if (!unitPre) return;
    qf::Object* parent = container.tryGet() ? container.get() : &object();
    for (std::size_t i = 0; i < _selectedData.size(); ++i) {
        const auto& item = _selectedData[i];
        const ProductRef product = PremiumSelection::ProductFor(i, *item);
        // _products[i] belongs to _selectedData[i]. OnBuyPremium relies on this pairing, so both
        // lists have to be filled in the same order.
        _products.push_back(product);
        qf::Object& cell = qf::Instantiate(*unitPre, parent);
        PremiumUnit* unit = cell.FindInChildren<PremiumUnit>(true);
        if (!unit) throw qf::ArgumentError("PremiumStore: the cell template has no PremiumUnit");
        unit->SetData(item, product);
    }
}

void PremiumStore::ModUpdate() {
    // The remaining time is cut to whole seconds for display: 59.9 shows as 59.
    const float left = CycleTimerManager::Instance().GetTimeRemaining(std::string(PremiumSelection::kTimerName));
    if (qf::UIText* t = 刷新倒计时.tryGet())
        t->SetText(TimeUtils::TimeToDisplayString(static_cast<int32_t>(left), 0) + "后刷新");
}

void PremiumStore::Refresh() {
    if (qf::Object* parent = container.tryGet()) {
        // Children already waiting for destruction are left alone, so two refreshes close together
        // do not destroy a cell twice.
        for (qf::Object* child : parent->children())
            if (!child->pendingDestroy()) qf::Destroy(*child);
    }
    CreateUnit();
}

void PremiumStore::OnBuyPremium(const EventDesc<>& eventDesc, const EventArgs& args) {
    // The event is identified by its address before the arguments are read, because GetArg1
    // expects the arguments of this very event.
    if (&eventDesc != &EventDictionary::event_BuyPremium) return;
    const auto bought = EventDictionary::event_BuyPremium.GetArg1(args);
    for (std::size_t i = 0; i < _selectedData.size(); ++i) {
        // Compares pointers and not contents, so two featured entries with equal data stay
        // distinct. If the selection was replaced before the purchase finished, nothing matches
        // and nothing is marked.
        if (_selectedData[i] == bought) {
            PremiumSelection::MarkBought(_selectedData, bought, _products[i]);
            return;
        }
    }
}
