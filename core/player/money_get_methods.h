#pragma once
// Why currency was gained; the value names are the reason texts passed with wallet changes and rewards.
#include <cstdint>

#include "engine/base/enum_info.h"

enum class MoneyGetMethods : int32_t {
    通关 = 0,
    主界面金币广告 = 1,
    等级奖励 = 2,
    开宝箱 = 3,
    商店兑换金币 = 4,
    挂机收益 = 5,
};

QF_ENUM_NAMES(MoneyGetMethods, "MoneyGetMethods", {MoneyGetMethods::通关, "通关"},
              {MoneyGetMethods::主界面金币广告, "主界面金币广告"}, {MoneyGetMethods::等级奖励, "等级奖励"},
              {MoneyGetMethods::开宝箱, "开宝箱"}, {MoneyGetMethods::商店兑换金币, "商店兑换金币"},
              {MoneyGetMethods::挂机收益, "挂机收益"});
