/*
 * Makes the store, box and offline screens known to the engine. Component types are registered
 * first, then the methods that templates call by name, and last the box manager is given its
 * screens. It has to run before templates that use these types or names are loaded into a scene.
 */
#include "ui/store/store_components.h"

#include <memory>

#include "economy/box/main_box_manager.h"
#include "engine/content/template.h"
#include "engine/ui/event.h"
#include "tutorial/guide/guide_manager.h"
#include "ui/main_box/main_box_views.h"
#include "ui/offline/offline_manager.h"
#include "ui/store/buy_product.h"
#include "ui/store/store_page.h"
#include "ui/store/store_tabs.h"

void RegisterStoreScreens() {
    // The tab base StoreUIMod is left out, and the tabs themselves are registered instead.
    qf::Components::Register<StoreViewBehavior>();
    qf::Components::Register<BuyProduct>();
    qf::Components::Register<CurrencyExchange>();
    qf::Components::Register<CurrencyExchangeUnit>();
    qf::Components::Register<DailyAdGift>();
    qf::Components::Register<LuckyDraw>();
    qf::Components::Register<LuckyDrawUnit>();
    qf::Components::Register<PremiumStore>();
    qf::Components::Register<PremiumUnit>();
    qf::Components::Register<MainBox>();
    qf::Components::Register<MainBoxView>();
    qf::Components::Register<MainBoxOverflowView>();
    qf::Components::Register<OfflineRewardBox>();
    qf::Components::Register<MainSceneBoxAnimation>();
    qf::Components::Register<OfflineRewardView>();
    // The high soldier draw's button names the tutorial's store step (registering again is harmless).
    qf::Components::Register<GuideTrigger>();
    // The string is the name that a template's binding uses. It has to match the template, so
    // renaming the C++ method must leave the string alone.
    qf::UIActions::Register<BuyProduct>("Buy", &BuyProduct::Buy);
    qf::UIActions::Register<MainBoxOverflowView>("领取", &MainBoxOverflowView::领取);
    qf::UIActions::Register<MainBoxOverflowView>("丢弃", &MainBoxOverflowView::丢弃);
    qf::UIActions::Register<OfflineRewardBox>("ShowReward", &OfflineRewardBox::ShowReward);
    qf::UIActions::Register<OfflineRewardView>("普通领取", &OfflineRewardView::普通领取);
    qf::UIActions::Register<OfflineRewardView>("双倍领取", &OfflineRewardView::双倍领取);
    // Handed over as a shared pointer, so the screens object lives on after this function returns.
    MainBoxManager::SetScreens(std::make_shared<MainBoxScreens>());
}
