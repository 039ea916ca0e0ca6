#include "core/config/character_mapping.h"

#include "engine/base/errors.h"

Character* CharacterMapping::GetCharacterPrefab(DrawItem item) const {
    for (const Item& entry : prefabConfig)
        if (entry.type == item) return entry.prefab;
    throw qf::KeyNotFoundError("no unit template for " + qf::EnumName(item));
}

Character* CharacterMapping::GetCharacterPrefab(HeroItem item) const {
    for (const ItemHero& entry : heroPrefabConfig)
        if (entry.type == item) return entry.prefab;
    throw qf::KeyNotFoundError("no unit template for " + qf::EnumName(item));
}
