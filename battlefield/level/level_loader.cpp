/*
 * Runs a level's checks from cheapest to most lasting and touches the world only once the builder
 * has accepted the row.
 */
#include "battlefield/level/level_loader.h"

#include <string>

#include "battlefield/level/base_level_builder.h"
#include "battlefield/level/nav_mesh_loader.h"
#include "core/config/config_data.h"
#include "engine/base/log.h"

bool LevelLoader::LoadLevel(int32_t levelId) {
    const LevelData& row = ConfigData::Instance().GetLevelData(levelId);
    auto refuse = [&](const std::string& what) {
        qf::Log::Error("level " + std::to_string(row.level) + " cannot be built: " + what);
        return false;
    };
    const int32_t model = row.GameLevelModel;
    // Models count from 1: with two builders, 2 picks world[1], while 0 and 3 are refused before
    // the indexing.
    if (model < 1 || model > static_cast<int32_t>(world.size()) || !world[static_cast<size_t>(model - 1)].alive())
        return refuse("no builder for GameLevelModel " + std::to_string(model));
    BaseLevelBuilder& builder = *world[static_cast<size_t>(model - 1)];
    if (auto why = builder.Prepare(row)) return refuse(*why);
    if (!navMeshLoader.alive()) return refuse("no nav mesh loader");
    // Comes after Prepare, so a row the builder refuses leaves the previous nav mesh in place.
    if (!navMeshLoader->LoadNavMeshForLevel()) return refuse("no nav mesh");
    builder.BuildLevel(row);
    return true;
}
