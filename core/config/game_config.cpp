/*
 * Registers the settings types under their asset names and answers lookups in them: combat mode to
 * AI tree, quality to color, currency to icon. The lookups scan their lists in order and the first
 * matching entry wins, except in AIConfig, where a repeated mode is an error.
 */
#include "core/config/game_config.h"

#include <string>

#include "core/media/audio_manager.h"
#include "core/media/sprite_atlas_manager.h"
#include "engine/base/enum_info.h"
#include "engine/base/errors.h"
#include "engine/content/template.h"

void RegisterGameSettings() {
    // The initializer of a function-local static runs once, so repeated calls register nothing
    // again; if it throws, the next call tries again.
    static const bool registered = [] {
        // The AI settings name behaviour-tree assets.
        qf::InstallBehaviourTreeModule();
        qf::Resources::RegisterSettings<GameConfig>("GameConfig");
        qf::Resources::RegisterSettings<MaterialConfig>("MaterialConfig");
        qf::Resources::RegisterSettings<GroupConfig>("GroupConfig");
        qf::Resources::RegisterSettings<QualityConfig>("QualityConfig");
        qf::Resources::RegisterSettings<EconomyConfig>("EconomyConfig");
        qf::Resources::RegisterSettings<AIConfig>("AIConfig");
        qf::Resources::RegisterSettings<CharacterFactoryConfig>("CharacterFactoryConfig");
        qf::Resources::RegisterSettings<CharacterMappingAsset>("CharacterMapping");
        qf::Resources::RegisterSettings<AudioConfig>("AudioConfig");
        qf::Resources::RegisterSettings<SpriteMapping>("SpriteMapping");
        return true;
    }();
    (void)registered;
}

std::map<CombatMode, std::shared_ptr<const qf::BehaviourTree>> AIConfig::GetAIDictionary() const {
    std::map<CombatMode, std::shared_ptr<const qf::BehaviourTree>> out;
    for (const CombatAiModeItem& item : combatAiModeItems)
        if (!out.emplace(item.combatMode, item.soldierAI).second)
            throw qf::ArgumentError("AIConfig lists the mode " + qf::EnumName(item.combatMode) + " twice");
    return out;
}

// Black is written on a miss, so color is set whatever the answer.
bool QualityConfig::TryGetColor(Quality quality, qf::Color& color) const {
    for (const QualityColor& entry : qualityColors)
        if (entry.quality == quality) {
            color = entry.color;
            return true;
        }
    color = qf::Color::black();
    return false;
}

bool QualityConfig::TryGetColor(int32_t quality, qf::Color& color) const {
    // Turns away numbers that name no Quality before the list is searched.
    if (quality < 0 || !qf::EnumInfo<Quality>::HasName(static_cast<Quality>(quality))) {
        color = qf::Color::black();
        return false;
    }
    return TryGetColor(static_cast<Quality>(quality), color);
}

const qf::Sprite* EconomyConfig::GetIcon(CurrencyId id, bool big) const {
    const SpriteRef* ref = GetIconRef(id, big);
    return ref ? ref->Get() : nullptr;
}

const SpriteRef* EconomyConfig::GetIconRef(CurrencyId id, bool big) const {
    for (const IconMap& entry : icons)
        if (entry.id == id) {
            // The big icon is used only if its sprite resolves. Otherwise the small reference is
            // returned even if it resolves to nothing, so GetIcon can give null for a listed
            // currency.
            if (big && entry.bigIcon.Get()) return &entry.bigIcon;
            return &entry.smallIcon;
        }
    return nullptr;
}
