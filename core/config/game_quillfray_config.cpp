/*
 * Finds a side's colour or material by using the side number as a list index, fetching the
 * settings asset again on each call.
 */
#include "core/config/game_quillfray_config.h"

#include "core/config/config_manager.h"
#include "engine/base/errors.h"

qf::Color GameQuillfrayConfig::GetColor(int group) {
    auto game = ConfigManager::GameConfig();
    auto groups = game ? game->groupConfig : nullptr;
    // A missing GameConfig asset and an unset groupConfig field both end here, because either one
    // leaves `groups` null.
    if (!groups) throw qf::MissingReferenceError("no group colours in Configs/GameConfig");
    if (group < 0 || static_cast<size_t>(group) >= groups->colorMapping.size())
        throw qf::ArgumentError("no colour for side " + std::to_string(group));
    return groups->colorMapping[static_cast<size_t>(group)].color;
}

std::shared_ptr<const qf::Material> GameQuillfrayConfig::GetMaterial(int group) {
    auto materials = ConfigManager::MaterialConfig();
    if (!materials) throw qf::MissingReferenceError("no settings asset at Configs/MaterialConfig");
    if (group < 0 || static_cast<size_t>(group) >= materials->groupMaterials.size()) return nullptr;
    return materials->groupMaterials[static_cast<size_t>(group)];
}
