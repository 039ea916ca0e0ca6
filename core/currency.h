#pragma once
// An amount of one currency: used for balances and for signed changes. A small value type, copied everywhere.
#include <cstdint>
#include <string_view>

#include "core/currency_id.h"

struct Currency {
    static constexpr std::string_view kTypeName = "Currency";

    int32_t id = 0;      // a CurrencyId value
    int64_t amount = 0;  // signed

    friend bool operator==(const Currency&, const Currency&) = default;
};
