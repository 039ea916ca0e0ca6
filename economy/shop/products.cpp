/*
 * Creates the catalogue's product objects during static initialization and prices them for the
 * wallet. Lookups elsewhere compare pointers, so code must pass these very objects: another
 * Product with the same title would match no table entry and no upgrade branch in GetCost.
 */
#include "economy/shop/products.h"

#include "core/config/config_data.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/errors.h"

namespace {
ProductRef Make(const char* title) {
    return std::make_shared<Product>(title);
}
}  // namespace

const ProductRef Products::金币广告激励 = Make("金币广告激励");
const ProductRef Products::结算胜利翻倍 = Make("结算胜利翻倍");
const ProductRef Products::结算失败翻倍 = Make("结算失败翻倍");
const ProductRef Products::UpgradeDefense = Make("攻击力");
const ProductRef Products::UpgradeAttack = Make("防御力");
const ProductRef Products::UpgradeInk = Make("墨水");
const ProductRef Products::宝箱加速 = Make("宝箱加速");
const ProductRef Products::普通英雄抽奖 = Make("普通英雄抽奖");
const ProductRef Products::高级英雄抽奖 = Make("高级英雄抽奖");
const ProductRef Products::普通士兵抽奖 = Make("普通士兵抽奖");
const ProductRef Products::高级士兵抽奖 = Make("高级士兵抽奖");
const ProductRef Products::精选看广告获得 = Make("精选看广告获得");
const ProductRef Products::挂机双倍领取 = Make("挂机双倍领取");
const ProductRef Products::看广告兑换金币 = Make("看广告兑换金币");
const ProductRef Products::溢出提示开启宝箱 = Make("溢出提示开启宝箱");
const ProductRef Products::突破加速 = Make("突破加速");

const std::vector<ProductRef>& Products::All() {
    // Copies the pointers once, on the first call. A call from another file's static
    // initialization could come before the products exist and would keep empty pointers for the
    // whole run.
    static const std::vector<ProductRef> all = {
        金币广告激励, 结算胜利翻倍,   结算失败翻倍,     UpgradeDefense, UpgradeAttack, UpgradeInk,
        宝箱加速,     普通英雄抽奖,   高级英雄抽奖,     普通士兵抽奖,   高级士兵抽奖,  精选看广告获得,
        挂机双倍领取, 看广告兑换金币, 溢出提示开启宝箱, 突破加速,
    };
    return all;
}

Currency Products::GetCost(const ProductRef& product) {
    if (!product) throw qf::ArgumentError("Products.GetCost: no product");
    const auto& config = ConfigData::Instance();
    auto& prefs = PrefsDataManager::Instance();
    // The price is that of the level being bought: at level 4 the table is asked for level 5.
    auto next = [](int32_t level) { return qf::CheckedAdd(level, 1); };
    // The branch is chosen by object, not by title, so UpgradeDefense follows DefenceLevel even
    // though its title is "攻击力".
    if (product == UpgradeDefense) return config.GetCurrencyForDefenseUp(next(prefs.DefenceLevel.Get())).Inverted();
    if (product == UpgradeAttack) return config.GetCurrencyForAtkUp(next(prefs.AttackLevel.Get())).Inverted();
    if (product == UpgradeInk) return config.GetCurrencyForInkCapacityUp(next(prefs.InkLevel.Get())).Inverted();
    return product->cost.Inverted();
}
