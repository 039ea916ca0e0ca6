#pragma once
// Baking walkable geometry into a nav-mesh tile set (the bake tool and tests; the game loads baked files).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace qf {

class Object;

struct NavBakeSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int tileSize = 48;  // cells
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    int maxObstacles = 1024;
};

struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;  // three indices per triangle
    void AddBox(Vector3 center, Quaternion rotation, Vector3 halfExtents);
};

// The solid (non-trigger) box and mesh colliders under `root` on the layers of `layers`, in world space.
NavGeometry CollectWalkableGeometry(const Object& root, uint32_t layers = ~0u);

// The binary tile set: "QFNV", version, tile-cache and mesh parameters, then the tiles. ArgumentError for empty
// geometry or bad settings; the same input gives the same bytes.
std::vector<uint8_t> BakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings);

}  // namespace qf
