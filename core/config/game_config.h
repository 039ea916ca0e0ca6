#pragma once
// The game's settings assets: side colours and materials, quality colours, currency icons, the AI settings and the
// unit-template mapping. Each is a resource {"type": NAME, "fields": {...}}; references to other assets are
// {"$asset": path} fields, and the unit templates are template paths resolved when asked for (so they can be filled
// in once the units exist).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/combat_mode.h"
#include "core/config/job_quality_mapper.h"
#include "core/player/currency_id.h"
#include "engine/ai/behaviour_tree.h"
#include "engine/base/math.h"
#include "engine/content/resources.h"

// Registers every settings class below with the resources (once per process).
void RegisterGameSettings();

// A sprite of an atlas asset: {"atlas": {"$asset": "Atlases/Common"}, "sprite": "gold"}.
struct SpriteRef {
    std::shared_ptr<const qf::SpriteAtlas> atlas;
    std::string sprite;
    // Null when unset or the atlas lacks the sprite.
    const qf::Sprite* Get() const { return atlas && !sprite.empty() ? atlas->GetSprite(sprite) : nullptr; }
    template <class V>
    void Describe(V& v) {
        v("atlas", atlas);
        v("sprite", sprite);
    }
};

class GroupConfig : public qf::Settings {
public:
    static constexpr std::string_view kTypeName = "GroupConfig";
    struct ColorMapping {
        int32_t group = 0;  // not consulted: the list is indexed by side number
        qf::Color color;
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

class QualityConfig : public qf::Settings {
public:
    static constexpr std::string_view kTypeName = "QualityConfig";
    struct QualityColor {
        Quality quality = Quality::Normal;
        qf::Color color;
        template <class V>
        void Describe(V& v) {
            v("quality", quality);
            v("color", color);
        }
    };
    std::vector<QualityColor> qualityColors;

    // The first entry of the quality: its colour and true; else opaque black and false.
    bool TryGetColor(Quality quality, qf::Color& color) const;
    // The same for a quality as the records hold it (a 32-bit number); a number outside 0..4 names no quality.
    bool TryGetColor(int32_t quality, qf::Color& color) const;

    template <class V>
    void Describe(V& v) {
        v("qualityColors", qualityColors);
    }
};

class EconomyConfig : public qf::Settings {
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
    const qf::Sprite* GetIcon(CurrencyId id, bool big) const;
    // The same choice as the atlas and sprite name (what an image is given); null when no entry.
    const SpriteRef* GetIconRef(CurrencyId id, bool big) const;

    template <class V>
    void Describe(V& v) {
        v("icons", icons);
    }
};

// Which behaviour tree each battle mode gives its soldiers.
class AIConfig : public qf::Settings {
public:
    static constexpr std::string_view kTypeName = "AIConfig";
    struct CombatAiModeItem {
        CombatMode combatMode = CombatMode::Normal;
        std::shared_ptr<const qf::BehaviourTree> soldierAI;
        template <class V>
        void Describe(V& v) {
            v("combatMode", combatMode);
            v("soldierAI", soldierAI);
        }
    };
    std::vector<CombatAiModeItem> combatAiModeItems;

    // One entry per item, in list order; two items for one mode are a configuration fault (ArgumentError).
    std::map<CombatMode, std::shared_ptr<const qf::BehaviourTree>> GetAIDictionary() const;

    template <class V>
    void Describe(V& v) {
        v("combatAiModeItems", combatAiModeItems);
    }
};

class CharacterFactoryConfig : public qf::Settings {
public:
    static constexpr std::string_view kTypeName = "CharacterFactoryConfig";
    std::string navContainerPrefab;  // template path; not read
    template <class V>
    void Describe(V& v) {
        v("navContainerPrefab", navContainerPrefab);
    }
};

// The unit templates per unit kind and hero, as template paths.
class CharacterMappingAsset : public qf::Settings {
public:
    static constexpr std::string_view kTypeName = "CharacterMapping";
    struct Entry {
        std::string type;    // DrawItem or HeroItem value name
        std::string prefab;  // template path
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

class GameConfig : public qf::Settings {
public:
    static constexpr std::string_view kTypeName = "GameConfig";
    std::shared_ptr<const CharacterMappingAsset> characterMapping;
    std::shared_ptr<const EconomyConfig> economyConfig;
    std::shared_ptr<const GroupConfig> groupConfig;
    std::shared_ptr<const AIConfig> aiConfig;
    std::shared_ptr<const QualityConfig> qualityConfig;
    // The settings popup's player-group line: its label and the group number the copy button copies.
    std::string playerGroupLabel;
    std::string playerGroupNumber;
    template <class V>
    void Describe(V& v) {
        v("characterMapping", characterMapping);
        v("economyConfig", economyConfig);
        v("groupConfig", groupConfig);
        v("aiConfig", aiConfig);
        v("qualityConfig", qualityConfig);
        v("playerGroupLabel", playerGroupLabel);
        v("playerGroupNumber", playerGroupNumber);
    }
};

class MaterialConfig : public qf::Settings {
public:
    static constexpr std::string_view kTypeName = "MaterialConfig";
    std::vector<std::shared_ptr<const qf::Material>> groupMaterials;      // by side number
    std::vector<std::shared_ptr<const qf::Material>> groupBaseMaterials;  // not read
    template <class V>
    void Describe(V& v) {
        v("groupMaterials", groupMaterials);
        v("groupBaseMaterials", groupBaseMaterials);
    }
};
