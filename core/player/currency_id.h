#pragma once
// The two currencies of the wallet. Balances are addressed by the integer id, so other integers name balances too.
#include <cstdint>

#include "engine/base/enum_info.h"

enum class CurrencyId : int32_t {
    Gold = 0,
    Diamond = 1,
};

QF_ENUM_NAMES(CurrencyId, "CurrencyId", {CurrencyId::Gold, "Gold"}, {CurrencyId::Diamond, "Diamond"});
