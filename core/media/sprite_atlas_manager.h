#pragma once
// Sprites by atlas name and sprite name (item, unit, currency, card, skill, map and box icons). The atlases are those
// the settings asset "SpriteMapping" lists, indexed at start-up by each atlas asset's own name.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/framework/initialize.h"
#include "core/framework/singleton_base.h"
#include "engine/content/resources.h"

// "SpriteMapping": the atlases, in order ({"$asset": "Atlases/Card"} each).
class SpriteMapping : public qf::Settings {
public:
    static constexpr std::string_view kTypeName = "SpriteMapping";
    std::vector<std::shared_ptr<const qf::SpriteAtlas>> SpriteAtlas;
    template <class V>
    void Describe(V& v) {
        v("SpriteAtlas", SpriteAtlas);
    }
};

class SpriteAtlasManager : public SingletonBase<SpriteAtlasManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "SpriteAtlasManager";
    using AtlasRef = std::shared_ptr<const qf::SpriteAtlas>;

    // Loads "SpriteMapping" and indexes its atlases by name (two atlases of one name: ConfigError), then logs
    // "图集资源加载成功".
    void Initialize() override;

    AtlasRef GetSpriteAtlas(std::string_view name) const;  // null when no atlas has the name
    const std::unordered_map<std::string, AtlasRef>& GetSpriteAtlas() const { return spriteAtlasData; }
    // Null when no atlas has that name or the atlas has no such sprite.
    const qf::Sprite* GetSprite(std::string_view atlasName, std::string_view name) const;
    // Replaces `sprites` with the atlas's sprites and answers their count; KeyNotFoundError for an unknown atlas.
    int GetSprites(std::string_view atlasName, std::vector<const qf::Sprite*>& sprites) const;
    // Appends every atlas's sprites, atlas by atlas in list order; answers the total count.
    int GetSprites(std::vector<const qf::Sprite*>& list) const;

    std::vector<AtlasRef> spriteAtlas;
    std::unordered_map<std::string, AtlasRef> spriteAtlasData;
};
