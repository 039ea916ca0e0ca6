/*
 * Casts a Currency's integer id to CurrencyId without checking the range.
 */
#pragma once
#include "core/currency.h"
#include "core/currency_id.h"

class CurrencyUtils {
public:
    static CurrencyId Id(const Currency& currency) { return static_cast<CurrencyId>(currency.id); }
};
