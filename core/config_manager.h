#pragma once
// Where the settings assets are reached. Nothing is cached: every access reads the asset again, so an edited asset
// is seen at once. A path that holds no asset gives null.
#include <memory>

#include "core/game_config.h"

class ConfigManager {
public:
    static std::shared_ptr<const ::GameConfig> GameConfig();          // "Configs/GameConfig"
    static std::shared_ptr<const ::MaterialConfig> MaterialConfig();  // "Configs/MaterialConfig"
    static std::shared_ptr<const CharacterMappingAsset> CharacterMapping();
    static std::shared_ptr<const AIConfig> AiConfig();
};
