/*
 * Reads a Currency's integer id as a CurrencyId; numbers without an enumerator keep their value.
 */
#pragma once
#include "core/player/currency.h"
#include "core/player/currency_id.h"

class CurrencyUtils {
public:
    static CurrencyId Id(const Currency& currency) { return static_cast<CurrencyId>(currency.id); }
};
