/*
 * Runs RegisterGameSettings ahead of each resource load. The field accessors go through
 * RequireGameConfig, which throws where the plain accessors would return null.
 */
#include "core/config/config_manager.h"

#include "engine/base/errors.h"

namespace {
std::shared_ptr<const GameConfig> RequireGameConfig() {
    auto config = ConfigManager::GameConfig();
    if (!config) throw qf::MissingReferenceError("no settings asset at Configs/GameConfig");
    return config;
}
}  // namespace

std::shared_ptr<const GameConfig> ConfigManager::GameConfig() {
    RegisterGameSettings();
    // The leading :: is needed: inside the class, GameConfig names this method and hides the type.
    return qf::Resources::Load<::GameConfig>("Configs/GameConfig");
}

std::shared_ptr<const MaterialConfig> ConfigManager::MaterialConfig() {
    RegisterGameSettings();
    return qf::Resources::Load<::MaterialConfig>("Configs/MaterialConfig");
}

std::shared_ptr<const CharacterMappingAsset> ConfigManager::CharacterMapping() {
    return RequireGameConfig()->characterMapping;
}

std::shared_ptr<const AIConfig> ConfigManager::AiConfig() {
    return RequireGameConfig()->aiConfig;
}
