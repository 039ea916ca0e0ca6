/*
 * Loads the atlas list once and answers sprite lookups from it. Initialize fills an ordered vector
 * and a map by name; single lookups go through the map, while the listing of all sprites walks the
 * vector to keep its order.
 */
#include "core/media/sprite_atlas_manager.h"

#include "core/config/game_config.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

void SpriteAtlasManager::Initialize() {
    RegisterGameSettings();
    auto mapping = qf::Resources::Load<SpriteMapping>("SpriteMapping");
    if (!mapping) throw qf::MissingReferenceError("no settings asset at SpriteMapping");
    // Built in a local map, so a throw on an empty or duplicate atlas leaves both members as they
    // were.
    std::unordered_map<std::string, AtlasRef> byName;
    for (const AtlasRef& atlas : mapping->SpriteAtlas) {
        if (!atlas) throw qf::MissingReferenceError("SpriteMapping lists an empty atlas");
        if (!byName.emplace(atlas->name(), atlas).second)
            throw qf::ConfigError("two sprite atlases are named " + atlas->name());
    }
    spriteAtlas = mapping->SpriteAtlas;
    spriteAtlasData = std::move(byName);
    qf::Log::Info("图集资源加载成功");
}

SpriteAtlasManager::AtlasRef SpriteAtlasManager::GetSpriteAtlas(std::string_view name) const {
    // The map is keyed by std::string, so the view has to be copied for the search.
    auto it = spriteAtlasData.find(std::string(name));
    return it == spriteAtlasData.end() ? nullptr : it->second;
}

const qf::Sprite* SpriteAtlasManager::GetSprite(std::string_view atlasName, std::string_view name) const {
    AtlasRef atlas = GetSpriteAtlas(atlasName);
    return atlas ? atlas->GetSprite(name) : nullptr;
}

int SpriteAtlasManager::GetSprites(std::string_view atlasName, std::vector<const qf::Sprite*>& sprites) const {
    AtlasRef atlas = GetSpriteAtlas(atlasName);
    if (!atlas) throw qf::KeyNotFoundError("no sprite atlas named " + std::string(atlasName));
    // Cleared only after the atlas is found; an unknown name throws with the caller's vector
    // untouched.
    sprites.clear();
    for (const qf::Sprite& s : atlas->sprites()) sprites.push_back(&s);
    return static_cast<int>(sprites.size());
}

int SpriteAtlasManager::GetSprites(std::vector<const qf::Sprite*>& list) const {
    // Counts just the sprites added here: a list that arrives with 5 entries and gains 3 ends at
    // size 8, and the answer is 3.
    int count = 0;
    for (const AtlasRef& atlas : spriteAtlas)
        for (const qf::Sprite& s : atlas->sprites()) {
            list.push_back(&s);
            ++count;
        }
    return count;
}
