#pragma once
// Settings asset: which unit template stands for each unit kind and each hero.
#include <span>
#include <string_view>
#include <vector>

#include "core/config/draw_item.h"
#include "core/config/hero_item.h"

class Character;

class CharacterMapping {
public:
    static constexpr std::string_view kTypeName = "CharacterMapping";

    struct Item {
        DrawItem type = DrawItem::Infantry;
        Character* prefab = nullptr;
    };
    struct ItemHero {
        HeroItem type = HeroItem::None;
        Character* prefab = nullptr;
    };

    std::vector<Item> prefabConfig;
    std::vector<ItemHero> heroPrefabConfig;

    // The template of the first entry of this kind; KeyNotFoundError when none.
    Character* GetCharacterPrefab(DrawItem item) const;
    Character* GetCharacterPrefab(HeroItem item) const;
    std::span<const Item> PrefabConfig() const { return prefabConfig; }
};
