/*
 * Finds the engine template for a unit or hero kind by comparing the kind's enum name with the
 * `type` of each settings entry and loading the template at the match's path. The overloads
 * without an asset fetch the shared one and forward to those that take one. Soldier and hero kinds
 * differ only in the entry list searched. A failed search throws, so callers never receive null.
 */
#include "core/config/character_mapping.h"

#include <string>
#include <vector>

#include "core/config/config_manager.h"
#include "core/config/game_config.h"
#include "engine/base/enum_info.h"
#include "engine/base/errors.h"
#include "engine/content/resources.h"

namespace {

std::shared_ptr<const qf::Template> Resolve(const std::vector<CharacterMappingAsset::Entry>& entries,
                                            const std::string& kind) {
    for (const auto& entry : entries) {
        if (entry.type != kind) continue;
        // The first entry of the kind decides: if its template does not load, later entries of the
        // same kind are not tried.
        auto t = qf::Resources::Load<qf::Template>(entry.prefab);
        if (!t) throw qf::KeyNotFoundError("no unit template at \"" + entry.prefab + "\" for " + kind);
        return t;
    }
    throw qf::KeyNotFoundError("no unit template for " + kind);
}

const CharacterMappingAsset& Asset() {
    auto asset = ConfigManager::CharacterMapping();
    if (!asset) throw qf::MissingReferenceError("GameConfig names no CharacterMapping");
    return *asset;  // settings assets stay cached for the run
}

}  // namespace

std::shared_ptr<const qf::Template> CharacterMapping::GetCharacterPrefab(const CharacterMappingAsset& asset,
                                                                         DrawItem item) {
    return Resolve(asset.prefabConfig, qf::EnumName(item));
}

std::shared_ptr<const qf::Template> CharacterMapping::GetCharacterPrefab(const CharacterMappingAsset& asset,
                                                                         HeroItem item) {
    return Resolve(asset.heroPrefabConfig, qf::EnumName(item));
}

std::shared_ptr<const qf::Template> CharacterMapping::GetCharacterPrefab(DrawItem item) {
    return GetCharacterPrefab(Asset(), item);
}

std::shared_ptr<const qf::Template> CharacterMapping::GetCharacterPrefab(HeroItem item) {
    return GetCharacterPrefab(Asset(), item);
}
