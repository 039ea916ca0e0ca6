/*
 * Keeps at most one nav data handle, with 0 standing for none.
 */
#include "battlefield/level/nav_mesh_loader.h"

#include <string>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/navigation/nav_data.h"

bool NavMeshLoader::LoadNavMeshForLevel() {
    if (_instance) {
        qf::Navigation::Remove(_instance);
        // Cleared before the load, so that if loading fails OnDestroyed does not remove the same
        // handle a second time.
        _instance = 0;
    }
    auto data = qf::Resources::Load<qf::NavMeshData>(kNavMeshPath);
    if (!data) {
        qf::Log::Error("no nav data at " + std::string(kNavMeshPath));
        return false;
    }
    _instance = qf::Navigation::Add(*data);
    return _instance != 0;
}

void NavMeshLoader::OnDestroyed() {
    if (_instance) qf::Navigation::Remove(_instance);
    _instance = 0;
}
