#pragma once
// Navigation: one active nav-mesh tile set at a time, stepped with its crowd in every fixed step before the
// physics step (see engine/README.md, "Navigation").
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace qf {

class NavMeshData;

enum class Avoidance : uint8_t { None, Low, Medium, Good, High };
enum class PathState : uint8_t { Invalid, Partial, Complete };

class Navigation {
public:
    using DataHandle = uint32_t;  // 0 = none

    // Loads the data's tile set and makes it the active set; a set already active is replaced (warning).
    // 0 when the tile file is missing, leaves the assets root or does not parse (error log).
    static DataHandle Add(const NavMeshData& data);
    // A tile set in memory (as written by the bake); `name` names it in logs.
    static DataHandle AddTileSet(const std::vector<uint8_t>& bytes, const std::string& name);
    // Takes every agent off the mesh and clears carving. Unknown or already removed: nothing.
    static void Remove(DataHandle handle);
    static bool hasData();
    // The nearest mesh point within the box around p.
    static bool Sample(Vector3 p, Vector3 halfExtents, Vector3& onMesh);

    // Crowd every n-th fixed step with n times the step (default 1).
    static void SetStepDivider(int n);
    // Full path searches run since the last reset (the slides that replace most of them are not counted).
    static int64_t searchCount();
};

}  // namespace qf
