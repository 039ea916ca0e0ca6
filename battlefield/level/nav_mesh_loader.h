#pragma once
// Swaps in the battle's navigation mesh: the data added last is removed before a new load and when the loader goes.
#include <string_view>

#include "engine/navigation/navigation.h"
#include "engine/object/component.h"

class NavMeshLoader : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "NavMeshLoader";
    static constexpr std::string_view kNavMeshPath = "Levels/LevelNavMesh/NavMesh";
    static constexpr bool kCopyable = false;

    // Removes the previous data, loads the nav data resource and keeps its handle. False (error log) when the
    // resource is missing or its tiles do not load.
    bool LoadNavMeshForLevel();
    qf::Navigation::DataHandle instance() const { return _instance; }

protected:
    void OnDestroyed() override;

private:
    qf::Navigation::DataHandle _instance = 0;
};
