/*
 * Loads the atlases named by one mapping asset at start-up and answers sprite lookups from them.
 * The ordered list and the name index share the same atlas objects. Returned sprite pointers point
 * into an atlas's own vector, so they hold only while that atlas lives and its sprites stay
 * unchanged.
 */
#include "core/sprite_atlas_manager.h"

#include "core/settings_assets.h"
#include "engine/errors.h"
#include "engine/log.h"

// Linear search; the first of several equal names wins.
const Sprite* SpriteAtlas::GetSprite(std::string_view spriteName) const {
    for (const Sprite& s : sprites)
        if (s.name == spriteName) return &s;
    return nullptr;
}

void SpriteAtlasManager::Initialize() {
    auto mapping = SettingsAssets::Load<SpriteMapping>("SpriteMapping");
    if (!mapping) throw qf::MissingReferenceError("no settings asset at SpriteMapping");
    std::vector<AtlasRef> atlases;
    std::unordered_map<std::string, AtlasRef> byName;
    for (const auto& ref : mapping->SpriteAtlas) {
        auto loaded = ref.Get();
        if (!loaded) throw qf::MissingReferenceError("SpriteMapping names a missing atlas: " + ref.path);
        // Works on a copy, so stamping the atlas name into each sprite leaves the loaded asset
        // untouched.
        auto atlas = std::make_shared<::SpriteAtlas>(*loaded);
        for (Sprite& s : atlas->sprites) s.atlas = atlas->name;
        if (!byName.emplace(atlas->name, atlas).second)
            throw qf::ConfigError("two sprite atlases are named " + atlas->name);
        atlases.push_back(atlas);
    }
    // The members are replaced only after every atlas has loaded, so an exception above leaves the
    // earlier set in place.
    spriteAtlas = std::move(atlases);
    spriteAtlasData = std::move(byName);
    qf::Log::Info("图集资源加载成功");
}

SpriteAtlasManager::AtlasRef SpriteAtlasManager::GetSpriteAtlas(std::string_view name) const {
    auto it = spriteAtlasData.find(std::string(name));
    return it == spriteAtlasData.end() ? nullptr : it->second;
}

const Sprite* SpriteAtlasManager::GetSprite(std::string_view atlasName, std::string_view name) const {
    AtlasRef atlas = GetSpriteAtlas(atlasName);
    return atlas ? atlas->GetSprite(name) : nullptr;
}

// Replaces the caller's list. An unknown atlas throws before the clear, so the list then keeps its
// contents.
int SpriteAtlasManager::GetSprites(std::string_view atlasName, std::vector<const Sprite*>& sprites) const {
    AtlasRef atlas = GetSpriteAtlas(atlasName);
    if (!atlas) throw qf::KeyNotFoundError("no sprite atlas named " + std::string(atlasName));
    sprites.clear();
    for (const Sprite& s : atlas->sprites) sprites.push_back(&s);
    return static_cast<int>(sprites.size());
}

// Appends without clearing and returns only the number added: a list of 2 with atlases of 3 and 4
// sprites grows to 9, and the result is 7.
int SpriteAtlasManager::GetSprites(std::vector<const Sprite*>& list) const {
    int count = 0;
    for (const AtlasRef& atlas : spriteAtlas)
        for (const Sprite& s : atlas->sprites) {
            list.push_back(&s);
            ++count;
        }
    return count;
}
