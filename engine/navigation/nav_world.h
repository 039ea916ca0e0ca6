#pragma once
// Engine-internal: the navigation world's bookkeeping. Detour types stay in detour_*.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/navigation.h"

namespace qf::detail {

struct DetourState;

struct AgentRec {
    NavAgent* agent = nullptr;
    int idx = -1;                 // crowd slot; -1 off the mesh
    bool hasGoal = false;
    Vector3 goal;
    PathState state = PathState::Invalid;
    bool dirty = true;            // parameters to push at the next step
};

struct ObstacleRec {
    NavObstacle* obstacle = nullptr;
    uint32_t ref = 0;             // tile-cache obstacle while carving
    int idx = -1;                 // crowd slot while not carving
    bool wanted = true;           // waiting to be (re)placed
    Vector3 placedPos;
    float placedYaw = 0;
};

class NavWorld {
public:
    static NavWorld& Get();
    static NavWorld* IfBuilt();
    static void Reset();

    NavWorld();
    ~NavWorld();

    uint32_t AddTileSet(const std::vector<uint8_t>& bytes, const std::string& name);
    void Remove(uint32_t handle);
    bool hasData() const;
    bool Sample(Vector3 p, Vector3 half, Vector3& out) const;

    void AddAgent(NavAgent& a);
    void RemoveAgent(NavAgent& a);
    bool MoveTo(NavAgent& a, Vector3 dest);
    void ApplyStopped(NavAgent& a);
    Vector3 Velocity(const NavAgent& a) const;
    Vector3 DesiredVelocity(const NavAgent& a) const;
    Vector3 Position(const NavAgent& a) const;
    void SetPosition(NavAgent& a, Vector3 p);
    static AgentRec* Rec(const NavAgent& a) { return a.rec_.p; }

    void AddObstacle(NavObstacle& o);
    void RemoveObstacle(NavObstacle& o);
    void ObstacleChanged(NavObstacle& o);

    void Step();

    int64_t searches = 0;
    int divider = 1;

private:
    bool TryAttach(AgentRec& a);
    void Detach(AgentRec& a);
    void PushParams(AgentRec& a);
    void PlaceObstacle(ObstacleRec& r);
    void UnplaceObstacle(ObstacleRec& r);
    void DropData();

    std::unique_ptr<DetourState> dt_;
    std::vector<AgentRec*> agents_;
    std::vector<ObstacleRec*> obstacles_;
    uint32_t active_ = 0;
    uint32_t nextHandle_ = 1;
    int64_t stepCounter_ = 0;
};

// The binary tile set: "QFNV", version 1, these parameters (little-endian 32-bit fields), then the tiles, each a
// 32-bit size and the tile-cache layer bytes.
struct TileSetParams {
    float orig[3] = {0, 0, 0};
    float cs = 0.2f, ch = 0.1f;
    int32_t width = 48, height = 48;  // tile size in cells
    float walkableHeight = 2, walkableRadius = 0.4f, walkableClimb = 0.4f, maxSimplificationError = 1.3f;
    int32_t maxTiles = 0, maxObstacles = 1024;
    float tileWidth = 0, tileHeight = 0;
    int32_t maxPolys = 0;
    int32_t tilesX = 0, tilesZ = 0;
};
std::vector<uint8_t> WriteTileSet(const TileSetParams& p, const std::vector<std::vector<uint8_t>>& tiles);
// False with `error` set when the bytes are not a tile set of this version.
bool ReadTileSet(const std::vector<uint8_t>& bytes, TileSetParams& p, std::vector<std::vector<uint8_t>>& tiles,
                 std::string& error);

// One tile-cache layer in Detour's format (detour_tiles.cpp).
std::vector<uint8_t> EncodeTileLayer(int tx, int ty, int tlayer, const float* bmin, const float* bmax, int width,
                                     int height, int minx, int maxx, int miny, int maxy, int hmin, int hmax,
                                     const uint8_t* heights, const uint8_t* areas, const uint8_t* cons);

}  // namespace qf::detail
