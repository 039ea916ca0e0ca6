#pragma once
// The game's settings assets: side colours and materials, quality colours, currency icons, the AI settings and the
// unit-template mapping. References between assets are resource paths ({"path": "Configs/GroupConfig"}), resolved
// each time they are asked for.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/currency_id.h"
#include "core/job_quality_mapper.h"
#include "core/settings_assets.h"
#include "engine/math.h"

// A colour as the assets write it: {"r": 1, "g": 0.5, "b": 0, "a": 1}; a missing channel keeps 0 (alpha 1).
struct ColorValue : qf::Color {
    using qf::Color::Color;
    template <class V>
    void Describe(V& v) {
        v("r", r);
        v("g", g);
        v("b", b);
        v("a", a);
    }
};

// A sprite of a named atlas, looked up in the sprite atlases when shown.
struct SpriteRef {
    std::string atlas;
    std::string sprite;
    bool empty() const { return sprite.empty(); }
    template <class V>
    void Describe(V& v) {
        v("atlas", atlas);
        v("sprite", sprite);
    }
};

template <class T>
struct AssetRef {
    std::string path;
    // Null when the path holds no asset.
    std::shared_ptr<const T> Get() const { return path.empty() ? nullptr : SettingsAssets::Load<T>(path); }
    template <class V>
    void Describe(V& v) {
        v("path", path);
    }
};

class GroupConfig {
public:
    static constexpr std::string_view kTypeName = "GroupConfig";
    struct ColorMapping {
        int32_t group = 0;  // not consulted: the list is indexed by side number
        ColorValue color;
        template <class V>
        void Describe(V& v) {
            v("group", group);
            v("color", color);
        }
    };
    std::vector<ColorMapping> colorMapping;
    template <class V>
    void Describe(V& v) {
        v("colorMapping", colorMapping);
    }
};

class QualityConfig {
public:
    static constexpr std::string_view kTypeName = "QualityConfig";
    struct QualityColor {
        Quality quality = Quality::Normal;
        ColorValue color;
        template <class V>
        void Describe(V& v) {
            v("quality", quality);
            v("color", color);
        }
    };
    std::vector<QualityColor> qualityColors;

    // The first entry of the quality: its colour and true; else opaque black and false.
    bool TryGetColor(Quality quality, qf::Color& color) const;

    template <class V>
    void Describe(V& v) {
        v("qualityColors", qualityColors);
    }
};

class EconomyConfig {
public:
    static constexpr std::string_view kTypeName = "EconomyConfig";
    struct IconMap {
        CurrencyId id = CurrencyId::Gold;
        SpriteRef smallIcon;
        SpriteRef bigIcon;
        template <class V>
        void Describe(V& v) {
            v("id", id);
            v("smallIcon", smallIcon);
            v("bigIcon", bigIcon);
        }
    };
    std::vector<IconMap> icons;

    // The first entry of the currency: its big icon when asked for and set, else its small icon; null when no entry.
    const SpriteRef* GetIcon(CurrencyId id, bool big) const;

    template <class V>
    void Describe(V& v) {
        v("icons", icons);
    }
};

// Stand-in until the battle AI exists: which behaviour tree each battle mode gives its soldiers.
class AIConfig {
public:
    static constexpr std::string_view kTypeName = "AIConfig";
    struct CombatAiModeItem {
        int32_t combatMode = 0;
        std::string soldierAI;  // resource path of the behaviour tree
        template <class V>
        void Describe(V& v) {
            v("combatMode", combatMode);
            v("soldierAI", soldierAI);
        }
    };
    std::vector<CombatAiModeItem> combatAiModeItems;
    template <class V>
    void Describe(V& v) {
        v("combatAiModeItems", combatAiModeItems);
    }
};

class CharacterFactoryConfig {
public:
    static constexpr std::string_view kTypeName = "CharacterFactoryConfig";
    std::string navContainerPrefab;  // template path; not read
    template <class V>
    void Describe(V& v) {
        v("navContainerPrefab", navContainerPrefab);
    }
};

// The unit templates per unit kind and hero, as template resource paths.
class CharacterMappingAsset {
public:
    static constexpr std::string_view kTypeName = "CharacterMapping";
    struct Entry {
        std::string type;    // DrawItem or HeroItem value name
        std::string prefab;  // template resource path
        template <class V>
        void Describe(V& v) {
            v("type", type);
            v("prefab", prefab);
        }
    };
    std::vector<Entry> prefabConfig;
    std::vector<Entry> heroPrefabConfig;
    template <class V>
    void Describe(V& v) {
        v("prefabConfig", prefabConfig);
        v("heroPrefabConfig", heroPrefabConfig);
    }
};

class GameConfig {
public:
    static constexpr std::string_view kTypeName = "GameConfig";
    AssetRef<CharacterMappingAsset> characterMapping;
    AssetRef<EconomyConfig> economyConfig;
    AssetRef<GroupConfig> groupConfig;
    AssetRef<AIConfig> aiConfig;
    AssetRef<QualityConfig> qualityConfig;
    template <class V>
    void Describe(V& v) {
        v("characterMapping", characterMapping);
        v("economyConfig", economyConfig);
        v("groupConfig", groupConfig);
        v("aiConfig", aiConfig);
        v("qualityConfig", qualityConfig);
    }
};

class MaterialConfig {
public:
    static constexpr std::string_view kTypeName = "MaterialConfig";
    std::vector<std::string> groupMaterials;      // material resource paths by side number
    std::vector<std::string> groupBaseMaterials;  // not read
    template <class V>
    void Describe(V& v) {
        v("groupMaterials", groupMaterials);
        v("groupBaseMaterials", groupBaseMaterials);
    }
};
