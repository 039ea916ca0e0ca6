#pragma once
// Where the settings assets are reached: read through the resources at every access (assets never change at run
// time, so the resources' cache is invisible). A path that holds no asset gives null.
#include <memory>

#include "core/config/game_config.h"

class ConfigManager {
public:
    static std::shared_ptr<const ::GameConfig> GameConfig();          // "Configs/GameConfig"
    static std::shared_ptr<const ::MaterialConfig> MaterialConfig();  // "Configs/MaterialConfig"
    // GameConfig's fields; MissingReferenceError when there is no GameConfig.
    static std::shared_ptr<const CharacterMappingAsset> CharacterMapping();
    static std::shared_ptr<const AIConfig> AiConfig();
};
