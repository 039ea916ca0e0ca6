#pragma once
// The game's fixed catalogue of sixteen shop products. Two upgrade products carry each other's titles
// (UpgradeDefense is "攻击力", UpgradeAttack is "防御力"); the titles are keys of stored data, so they stay as they
// are.
#include <vector>

#include "economy/shop/product.h"

class Products {
public:
    static const ProductRef 金币广告激励;
    static const ProductRef 结算胜利翻倍;
    static const ProductRef 结算失败翻倍;
    static const ProductRef UpgradeDefense;
    static const ProductRef UpgradeAttack;
    static const ProductRef UpgradeInk;
    static const ProductRef 宝箱加速;
    static const ProductRef 普通英雄抽奖;
    static const ProductRef 高级英雄抽奖;
    static const ProductRef 普通士兵抽奖;
    static const ProductRef 高级士兵抽奖;
    static const ProductRef 精选看广告获得;
    static const ProductRef 挂机双倍领取;
    static const ProductRef 看广告兑换金币;
    static const ProductRef 溢出提示开启宝箱;
    static const ProductRef 突破加速;

    // The sixteen in declaration order.
    static const std::vector<ProductRef>& All();

    // The price to pass to the wallet, already negated: the three upgrades cost the gold price of their next
    // level; any other product its own cost.
    static Currency GetCost(const ProductRef& product);
};
