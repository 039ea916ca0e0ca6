#pragma once
// Which unit template stands for each unit kind and each hero: the engine template at the path the settings asset
// "CharacterMapping" (GameConfig's characterMapping) gives for the kind.
#include <memory>

#include "core/config/draw_item.h"
#include "core/config/hero_item.h"
#include "engine/content/template.h"

class CharacterMappingAsset;

class CharacterMapping {
public:
    // The template of the first entry of this kind. KeyNotFoundError naming the kind when it has no entry, or naming
    // the path when no template is there; MissingReferenceError without the settings assets.
    static std::shared_ptr<const qf::Template> GetCharacterPrefab(DrawItem item);
    static std::shared_ptr<const qf::Template> GetCharacterPrefab(HeroItem item);
    // The same over a given settings asset.
    static std::shared_ptr<const qf::Template> GetCharacterPrefab(const CharacterMappingAsset& asset, DrawItem item);
    static std::shared_ptr<const qf::Template> GetCharacterPrefab(const CharacterMappingAsset& asset, HeroItem item);
};
