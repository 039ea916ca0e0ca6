#pragma once
// Why currency was spent; the value names are the reason texts of spending records.
#include <cstdint>

#include "engine/base/enum_info.h"

enum class MoneySpentMethods : int32_t {
    购买 = 0,
    升级 = 1,
};

QF_ENUM_NAMES(MoneySpentMethods, "MoneySpentMethods", {MoneySpentMethods::购买, "购买"},
              {MoneySpentMethods::升级, "升级"});
