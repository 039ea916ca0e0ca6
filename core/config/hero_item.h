/*
 * Pairs each hero number with its name, so that the text "Tavish" can be matched to 2 and back.
 */
#pragma once
// The heroes; None (-1) means no hero deployed.
#include <cstdint>

#include "engine/base/enum_info.h"

enum class HeroItem : int32_t {
    None = -1,
    Brannoc = 0,
    Ostrel = 1,
    Tavish = 2,
    Merrowin = 3,
    Ysolde = 4,
};

QF_ENUM_NAMES(HeroItem, "HeroItem", {HeroItem::None, "None"}, {HeroItem::Brannoc, "Brannoc"},
              {HeroItem::Ostrel, "Ostrel"}, {HeroItem::Tavish, "Tavish"}, {HeroItem::Merrowin, "Merrowin"},
              {HeroItem::Ysolde, "Ysolde"});
