/*
 * Plain data without behaviour: Describe exposes the three fields by name, and a holder left
 * untouched reads as non-hero infantry, with HeroItem::None in the hero slot.
 */
#pragma once
// Marker on unit templates naming their unit kind or hero.
#include <string_view>

#include "core/config/draw_item.h"
#include "core/config/hero_item.h"
#include "engine/object/component.h"

class DrawItemHolder : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "DrawItemHolder";
    DrawItem drawItem = DrawItem::Infantry;
    HeroItem heroItem = HeroItem::None;
    bool isHero = false;
    template <class V>
    void Describe(V& v) {
        v("drawItem", drawItem);
        v("heroItem", heroItem);
        v("isHero", isHero);
    }
};
