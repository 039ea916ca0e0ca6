#pragma once
// An amount of one currency: used for balances and for signed changes. A small value type, copied everywhere.
#include <cstdint>
#include <string_view>

#include "core/player/currency_id.h"
#include "engine/base/text.h"

struct Currency {
    static constexpr std::string_view kTypeName = "Currency";

    int32_t id = 0;      // a CurrencyId value
    int64_t amount = 0;  // signed

    // The same currency with the amount negated (a price turned into a spending); OverflowError for the one
    // amount that has no negation.
    Currency Inverted() const { return Currency{id, qf::CheckedMul64(amount, -1)}; }
    // The same currency with the amount times `mul`, in 64-bit arithmetic; OverflowError when it does not fit.
    Currency Multiply(int32_t mul) const { return Currency{id, qf::CheckedMul64(amount, mul)}; }

    friend bool operator==(const Currency&, const Currency&) = default;
};
