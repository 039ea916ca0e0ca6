/*
 * Runs an attribute's upgrade button from display to payment. SetProduct picks the attribute and
 * UpdateAll redraws level, price and ad mark; asset changes and stage updates redraw it as well. A
 * tap goes through Upgrade to UpgradeCo, which tries gold first and falls back to a watched ad,
 * and both ways end in the same level-up callback. TryGetCost drives all of this: when it finds no
 * price, the attribute is at its top and nothing can be bought.
 */
#include "ui/widgets/attribute_level_up.h"

#include <cstdlib>

#include "core/framework/event_dictionary.h"
#include "core/player/currency_id.h"
#include "core/player/money_spent_methods.h"
#include "core/player/prefs_data_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/errors.h"
#include "engine/object/object.h"

std::optional<Currency> AttributeLevelUp::TryGetCost(const ProductRef& product) {
    try {
        return Products::GetCost(product);
    } catch (const qf::KeyNotFoundError&) {
        return std::nullopt;  // no row for the next level: the attribute is at its top
    }
}

void AttributeLevelUp::OnCreate() {
    // The event belongs to a manager that can outlive this button, so the callback holds a
    // reference it can test instead of a bare this.
    qf::Ref<AttributeLevelUp> self(this);
    token_ = PlayerAssetsManager::Instance().AssetEvent.Add([self](const Currency&, const std::string&) {
        AttributeLevelUp* a = self.tryGet();
        // Assets may change before SetProduct has been called; there is nothing to price then.
        if (!a || !a->_product) return;
        if (auto cost = TryGetCost(a->_product)) a->UpdateAd(*cost);
    });
    // A stage-up rewrites the ink level.
    EventManager::Instance().AddListener(EventDictionary::event_StageUpdated,
                                         EventManager::OnEventHandler(this, &AttributeLevelUp::OnAnyLevelChanged));
}

void AttributeLevelUp::OnDestroyed() {
    if (token_) PlayerAssetsManager::Instance().AssetEvent.Remove(*token_);
    token_.reset();
    // Removal names the same object and method as the AddListener call in OnCreate; keep the two
    // in step.
    EventManager::Instance().RemoveListener(EventDictionary::event_StageUpdated,
                                            EventManager::OnEventHandler(this, &AttributeLevelUp::OnAnyLevelChanged));
}

void AttributeLevelUp::SetProduct(ProductRef product) {
    _product = std::move(product);
    UpdateAll();
}

void AttributeLevelUp::UpdateAll() {
    if (!_product) return;
    PrefsDataManager& prefs = PrefsDataManager::Instance();
    // Whatever is neither attack nor defence counts as ink. LevelUpOf falls back the same way, so
    // a new attribute needs a branch in both.
    const int level = _product == Products::UpgradeAttack    ? prefs.AttackLevel.Get()
                      : _product == Products::UpgradeDefense ? prefs.DefenceLevel.Get()
                                                             : prefs.InkLevel.Get();
    if (std::optional<Currency> cost = TryGetCost(_product)) {
        if (CurrencyDisplay* price = 花费.tryGet()) {
            price->prefix.clear();
            price->SetCurrency(*cost);
        }
        UpdateAd(*cost);
    } else if (CurrencyDisplay* price = 花费.tryGet()) {
        // At the top there is nothing left to buy.
        if (qf::UIText* t = price->text.tryGet()) t->SetText("MAX");
        price->SetEnabled(false);
        SetShowAd(false);
    }
    SetValue(level);
}

void AttributeLevelUp::UpdateAd(const Currency& cost) {
    const int64_t gold = PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold);
    // Costs are negative amounts, so the sign is dropped before comparing. With a cost of -150,
    // 120 gold shows the ad, while exactly 150 still shows the price.
    const int64_t need = cost.amount < 0 ? -cost.amount : cost.amount;
    SetShowAd(gold < need);
}

void AttributeLevelUp::SetValue(int current) {
    if (qf::UIText* t = currentText.tryGet()) t->SetText("Lv" + std::to_string(current));
}

void AttributeLevelUp::SetShowAd(bool show) {
    if (qf::Object* ad = 广告.tryGet()) ad->SetActive(show);
    if (CurrencyDisplay* price = 花费.tryGet()) price->object().SetActive(!show);
}

// The callbacks capture only the PrefsDataManager singleton, not this component, so they work
// without the button.
std::function<void()> AttributeLevelUp::LevelUpOf(const ProductRef& product) const {
    PrefsDataManager& prefs = PrefsDataManager::Instance();
    if (product == Products::UpgradeAttack) return [&prefs] { prefs.UpAttackLevel(); };
    if (product == Products::UpgradeDefense) return [&prefs] { prefs.UpDefenseLevel(); };
    return [&prefs] { prefs.UpInkLevel(); };
}

void AttributeLevelUp::Upgrade() {
    if (!_product || !TryGetCost(_product)) return;
    qf::Ref<AttributeLevelUp> self(this);
    std::function<void()> levelUp = LevelUpOf(_product);
    // The button shows what the next tap charges: it refreshes right after every level-up.
    StartRoutine(UpgradeCo(_product, [self, levelUp] {
        // The level rises first, so UpdateAll reads the new level and its next price. If the
        // button is gone, only the redraw is skipped.
        levelUp();
        if (AttributeLevelUp* a = self.tryGet()) a->UpdateAll();
    }), "upgrade");
}

qf::Routine AttributeLevelUp::UpgradeCo(ProductRef p, std::function<void()> upgrade) {
    if (SpendMoneyAndBuy(p, upgrade)) co_return;
    co_await WatchAdAndBuy(p, upgrade);
}

bool AttributeLevelUp::SpendMoneyAndBuy(const ProductRef& product, const std::function<void()>& upgrade) {
    // Read before the level-up: afterwards TryGetCost would give the next level's price, and the
    // broadcast below would report the wrong amount.
    std::optional<Currency> price = TryGetCost(product);
    if (!price) return false;
    // A negative result means the gold was not taken. Nothing is granted then, and UpgradeCo goes
    // on to the ad.
    if (PlayerAssetsManager::Instance().ChangeFinancial(*price, std::string(kReason)) < 0) return false;
    upgrade();
    EventDictionary::event_ConsumeReward.Broadcast(*price, MoneySpentMethods::购买, product);
    return true;
}

// Product and callback are taken by value because the coroutine uses them after its wait, when a
// caller's references might be gone.
qf::Routine AttributeLevelUp::WatchAdAndBuy(ProductRef product, std::function<void()> action) {
    // This purchase's own outcome decides, whatever other purchases left in the shared last result.
    std::optional<ShopManager::BuyResult> outcome = co_await ShopManager::Instance().BuyCard(product);
    // An empty outcome or any result other than Success grants no level.
    if (outcome == ShopManager::BuyResult::Success) action();
}

void AttributeLevelUp::OnAnyLevelChanged(const EventDesc<>&, const EventArgs&) { UpdateAll(); }
