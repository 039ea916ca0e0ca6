// The Detour side of navigation: the tile cache with its carving obstacles, the nav mesh, the crowd, synchronous
// path planning for agents and the navigation step.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"
#include "engine/frame/time.h"
#include "engine/navigation/nav_world.h"
#include "engine/object/object.h"

namespace qf::detail {

// Loads a tile set into Detour and moves agents and obstacles on it, with one active mesh at a
// time. Components register records here; Step pushes agent parameters, places obstacles, rebuilds
// touched tiles, then advances the crowd and writes the results back to the objects. Records
// outlive a mesh: DropData only clears their Detour handles and goals, and after another
// AddTileSet the next working Step attaches them again.
dtTileCacheCompressor& TileCompressor();

namespace {

// Half extents of the box that findNearestPoly searches: 2 m to each side and 4 m up and down, so
// a box of 4 by 8 by 4 m around the point.
constexpr float kSnap[3] = {2.0f, 4.0f, 2.0f};
constexpr int kMaxAgents = 1024;
constexpr int kMaxPath = 256;
constexpr int kTileBuildsPerStep = 16;
constexpr uint16_t kWalkable = 1;

struct MeshProcess : dtTileCacheMeshProcess {
    // Detour calls this for each tile mesh it builds, at load and after carving. A polygon without
    // flags would fail the include mask of the query filters, so each one gets kWalkable. Plain
    // walkable ground is mapped to area 0; other area ids stay as baked.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
            polyFlags[i] = kWalkable;
        }
    }
};

void Put(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 Vec(const float* v) {
    return {v[0], v[1], v[2]};
}

float YawOf(const Object& o) {
    Vector3 f = o.forward();
    return std::atan2(f.x, f.z);
}

std::unique_ptr<NavWorld>& WorldSlot() {
    // The slot itself is never deleted, so no static destructor tears the world down at exit;
    // Reset is what ends it.
    static auto* w = new std::unique_ptr<NavWorld>();
    return *w;
}

}  // namespace

// The cache keeps pointers to alloc and process, so this object must stay at one address. NavWorld
// holds it through a unique_ptr, and handing that over does not move it.
struct DetourState {
    dtTileCacheAlloc alloc;
    MeshProcess process;
    dtTileCache* cache = nullptr;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    float agentRadius = 0;  // carving grows footprints by it, as the bake erodes walls

    ~DetourState() {
        // Crowd and query point to the mesh, so they go first. The dtFree functions accept null,
        // which covers a load that failed halfway.
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
    }
};

NavWorld& NavWorld::Get() {
    auto& w = WorldSlot();
    if (!w) w = std::make_unique<NavWorld>();
    return *w;
}
NavWorld* NavWorld::IfBuilt() {
    return WorldSlot().get();
}
void NavWorld::Reset() {
    WorldSlot().reset();
}

NavWorld::NavWorld() = default;

NavWorld::~NavWorld() {
    for (AgentRec* a : agents_) {
        // The component may outlive the world. Clearing its link makes later calls return early
        // instead of reaching a deleted record.
        if (a->agent) a->agent->rec_.p = nullptr;
        delete a;
    }
    for (ObstacleRec* o : obstacles_) {
        if (o->obstacle) o->obstacle->rec_.p = nullptr;
        delete o;
    }
}

// ---- data ----

uint32_t NavWorld::AddTileSet(const std::vector<uint8_t>& bytes, const std::string& name) {
    TileSetParams p;
    std::vector<std::vector<uint8_t>> tiles;
    std::string error;
    if (!ReadTileSet(bytes, p, tiles, error)) {
        Log::Error("nav mesh \"" + name + "\": " + error);
        return 0;
    }
    // The new state is built apart and swapped in only at the end, so a failed load leaves the
    // active mesh in place.
    auto st = std::make_unique<DetourState>();
    dtTileCacheParams tcp;
    std::memset(&tcp, 0, sizeof(tcp));
    std::memcpy(tcp.orig, p.orig, sizeof(tcp.orig));
    tcp.cs = p.cs;
    tcp.ch = p.ch;
    tcp.width = p.width;
    tcp.height = p.height;
    tcp.walkableHeight = p.walkableHeight;
    tcp.walkableRadius = p.walkableRadius;
    tcp.walkableClimb = p.walkableClimb;
    tcp.maxSimplificationError = p.maxSimplificationError;
    tcp.maxTiles = p.maxTiles;
    tcp.maxObstacles = p.maxObstacles;
    dtNavMeshParams mp;
    std::memset(&mp, 0, sizeof(mp));
    std::memcpy(mp.orig, p.orig, sizeof(mp.orig));
    mp.tileWidth = p.tileWidth;
    mp.tileHeight = p.tileHeight;
    mp.maxTiles = p.maxTiles;
    mp.maxPolys = p.maxPolys;
    st->cache = dtAllocTileCache();
    st->mesh = dtAllocNavMesh();
    st->query = dtAllocNavMeshQuery();
    st->crowd = dtAllocCrowd();
    bool ok = st->cache && st->mesh && st->query && st->crowd &&
              dtStatusSucceed(st->cache->init(&tcp, &st->alloc, &TileCompressor(), &st->process)) &&
              dtStatusSucceed(st->mesh->init(&mp));
    for (auto& t : tiles) {
        if (!ok) break;
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.size()), DT_ALLOC_PERM));
        std::memcpy(data, t.data(), t.size());
        // On success the flag makes the cache own data and free it later; on failure it is still
        // ours to free.
        if (dtStatusFailed(st->cache->addTile(data, static_cast<int>(t.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            ok = false;
        }
    }
    for (int ty = 0; ok && ty < p.tilesZ; ++ty)
        for (int tx = 0; tx < p.tilesX; ++tx) st->cache->buildNavMeshTilesAt(tx, ty, st->mesh);
    ok = ok && dtStatusSucceed(st->query->init(st->mesh, 2048)) && st->crowd->init(kMaxAgents, 2.0f, st->mesh);
    if (!ok) {
        Log::Error("nav mesh \"" + name + "\": the tile set could not be loaded");
        return 0;
    }
    st->agentRadius = p.walkableRadius;
    st->filter.setIncludeFlags(kWalkable);
    st->filter.setExcludeFlags(0);
    if (dtQueryFilter* f = st->crowd->getEditableFilter(0)) {
        f->setIncludeFlags(kWalkable);
        f->setExcludeFlags(0);
    }
    // Avoidance presets: Low, Medium, Good, High.
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams ap = *st->crowd->getObstacleAvoidanceParams(0);
        ap.velBias = 0.5f;
        ap.adaptiveDivs = presets[i][0];
        ap.adaptiveRings = presets[i][1];
        ap.adaptiveDepth = presets[i][2];
        st->crowd->setObstacleAvoidanceParams(i, &ap);
    }
    if (active_) {
        Log::Warning("nav mesh \"" + name + "\" replaces the active nav mesh");
        // Must come before the assignment below: it clears the agent slots and obstacle refs that
        // belong to the old crowd and cache, and it would otherwise delete the new state.
        DropData();
    }
    dt_ = std::move(st);
    active_ = nextHandle_++;
    for (ObstacleRec* o : obstacles_) o->wanted = true;
    return active_;
}

void NavWorld::DropData() {
    for (AgentRec* a : agents_) {
        a->idx = -1;
        a->hasGoal = false;
        a->state = PathState::Invalid;
    }
    for (ObstacleRec* o : obstacles_) {
        o->ref = 0;
        o->idx = -1;
        o->wanted = true;
    }
    dt_.reset();
    active_ = 0;
}

void NavWorld::Remove(uint32_t handle) {
    // A stale handle does nothing: after set 1 was replaced by set 2, Remove(1) leaves set 2
    // active. 0 is what AddTileSet returns on failure.
    if (handle == 0 || handle != active_) return;
    DropData();
}

bool NavWorld::hasData() const {
    return dt_ != nullptr;
}

bool NavWorld::Sample(Vector3 p, Vector3 half, Vector3& out) const {
    if (!dt_ || !p.IsFinite() || !half.IsFinite()) return false;
    float c[3], e[3], n[3];
    Put(c, p);
    Put(e, Vector3(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
    dtPolyRef ref = 0;
    // findNearestPoly can succeed with ref 0 when the box holds no matching polygon, so both are
    // tested. out is written only on success.
    if (dtStatusFailed(dt_->query->findNearestPoly(c, e, &dt_->filter, &ref, n)) || !ref) return false;
    out = Vec(n);
    return true;
}

// ---- agents ----

void NavWorld::AddAgent(NavAgent& a) {
    if (a.rec_.p) return;
    auto* r = new AgentRec();
    r->agent = &a;
    a.rec_.p = r;
    agents_.push_back(r);
    TryAttach(*r);
}

void NavWorld::RemoveAgent(NavAgent& a) {
    AgentRec* r = a.rec_.p;
    if (!r) return;
    Detach(*r);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), r), agents_.end());
    a.rec_.p = nullptr;
    delete r;
}

bool NavWorld::TryAttach(AgentRec& r) {
    // Without data idx is -1, so this gives false; with a slot already taken it gives true and
    // adds no second crowd agent.
    if (!dt_ || r.idx >= 0) return r.idx >= 0;
    Vector3 pos = r.agent->object().position();
    float c[3], n[3];
    Put(c, pos);
    dtPolyRef ref = 0;
    if (dtStatusFailed(dt_->query->findNearestPoly(c, kSnap, &dt_->filter, &ref, n)) || !ref) return false;
    dtCrowdAgentParams ap;
    std::memset(&ap, 0, sizeof(ap));
    ap.radius = r.agent->radius();
    ap.height = r.agent->height();
    r.idx = dt_->crowd->addAgent(n, &ap);
    if (r.idx < 0) return false;
    r.dirty = true;
    PushParams(r);
    return true;
}

void NavWorld::Detach(AgentRec& r) {
    if (dt_ && r.idx >= 0) dt_->crowd->removeAgent(r.idx);
    r.idx = -1;
}

void NavWorld::PushParams(AgentRec& r) {
    if (!dt_ || r.idx < 0) return;
    const NavAgent& a = *r.agent;
    dtCrowdAgentParams ap;
    std::memset(&ap, 0, sizeof(ap));
    ap.radius = std::max(0.01f, a.radius());
    ap.height = std::max(0.01f, a.height());
    ap.maxAcceleration = std::max(0.0f, a.acceleration());
    // Stopped, or within the stopping distance of the goal: hold.
    bool hold = a.stopped();
    if (!hold && r.hasGoal && a.stoppingDistance() > 0) {
        const dtCrowdAgent* ag = dt_->crowd->getAgent(r.idx);
        // Measured flat and to the requested goal, not the snapped one. With a stopping distance
        // of 2, an agent 1.5 m away on the ground plane holds even if the goal lies higher.
        Vector3 d = Vec(ag->npos) - r.goal;
        d.y = 0;
        hold = d.magnitude() <= a.stoppingDistance();
    }
    ap.maxSpeed = hold ? 0.0f : std::max(0.0f, a.speed());
    ap.collisionQueryRange = ap.radius * 12;
    ap.pathOptimizationRange = ap.radius * 30;
    ap.separationWeight = 2;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (a.avoidance() != Avoidance::None) {
        ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        ap.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.avoidance()) - 1);
    }
    dt_->crowd->updateAgentParameters(r.idx, &ap);
    // A maxSpeed of zero alone would let the agent slow down within its acceleration limit;
    // clearing the velocities stops it at once. The corridor is untouched, so it can go on later
    // without a search.
    if (hold) {
        dtCrowdAgent* ag = dt_->crowd->getEditableAgent(r.idx);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
    r.dirty = false;
}

void NavWorld::ApplyStopped(NavAgent& a) {
    AgentRec* r = a.rec_.p;
    if (!r) return;
    PushParams(*r);
}

bool NavWorld::MoveTo(NavAgent& a, Vector3 dest) {
    AgentRec* r = a.rec_.p;
    if (!r || !dt_ || r->idx < 0 || !dest.IsFinite()) return false;
    float d[3], np[3];
    Put(d, dest);
    dtPolyRef goal = 0;
    const dtQueryFilter* filter = &dt_->filter;
    if (dtStatusFailed(dt_->query->findNearestPoly(d, kSnap, filter, &goal, np)) || !goal) return false;
    dtCrowdAgent* ag = dt_->crowd->getEditableAgent(r->idx);
    // Slide the end of the current path when the new goal is reachable along the surface from the old one.
    if (r->hasGoal && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0 &&
        ag->corridor.moveTargetPosition(np, dt_->query, filter)) {
        const float* t = ag->corridor.getTarget();
        // The slide can stop at a wall, so its end is checked: within 1 mm of the snapped goal on
        // the ground plane (1e-6 is a squared distance) and in the goal polygon. Otherwise the
        // full search below decides.
        if (dtVdist2DSqr(t, np) < 1e-6f && ag->corridor.getLastPoly() == goal) {
            dtVcopy(ag->targetPos, t);
            ag->targetRef = goal;
            r->goal = dest;
            r->state = ag->partial ? PathState::Partial : PathState::Complete;
            r->dirty = true;
            return true;
        }
    }
    dtPolyRef path[kMaxPath];
    int n = 0;
    ++searches;
    dt_->query->findPath(ag->corridor.getFirstPoly(), goal, ag->npos, np, filter, path, &n, kMaxPath);
    if (n <= 0) {
        r->state = PathState::Invalid;
        return false;
    }
    float target[3];
    // findPath can return a route toward the goal even when it does not get there. The last
    // polygon then differs from the goal's, and the target becomes the point on that last polygon
    // closest to the goal.
    bool partial = path[n - 1] != goal;
    if (partial)
        dt_->query->closestPointOnPoly(path[n - 1], np, target, nullptr);
    else
        dtVcopy(target, np);
    ag->corridor.setCorridor(target, path, n);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = path[n - 1];
    dtVcopy(ag->targetPos, target);
    // The path is already found, so the target is marked as settled and the replan and queue
    // fields are cleared; the crowd then has no request to plan.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    r->hasGoal = true;
    r->goal = dest;
    r->state = partial ? PathState::Partial : PathState::Complete;
    r->dirty = true;
    return true;
}

Vector3 NavWorld::Velocity(const NavAgent& a) const {
    AgentRec* r = a.rec_.p;
    if (!r || !dt_ || r->idx < 0) return Vector3::zero();
    return Vec(dt_->crowd->getAgent(r->idx)->vel);
}
Vector3 NavWorld::DesiredVelocity(const NavAgent& a) const {
    AgentRec* r = a.rec_.p;
    if (!r || !dt_ || r->idx < 0) return Vector3::zero();
    return Vec(dt_->crowd->getAgent(r->idx)->nvel);
}
Vector3 NavWorld::Position(const NavAgent& a) const {
    AgentRec* r = a.rec_.p;
    if (!r || !dt_ || r->idx < 0) return a.object().position();
    return Vec(dt_->crowd->getAgent(r->idx)->npos);
}

void NavWorld::SetPosition(NavAgent& a, Vector3 p) {
    AgentRec* r = a.rec_.p;
    if (!r || !dt_ || r->idx < 0 || !p.IsFinite()) return;
    dtCrowdAgent* ag = dt_->crowd->getEditableAgent(r->idx);
    float c[3];
    Put(c, p);
    bool moved = ag->corridor.movePosition(c, dt_->query, &dt_->filter);
    const float* at = ag->corridor.getPos();
    // 0.01 is squared, so the slide may end up to 0.1 m away, height ignored. A jump that a wall
    // blocks falls through to the reset.
    if (moved && dtVdist2DSqr(at, c) < 0.01f) {
        dtVcopy(ag->npos, at);
        return;
    }
    // The slide did not get there: start over at the nearest polygon.
    float n[3];
    dtPolyRef ref = 0;
    if (dtStatusFailed(dt_->query->findNearestPoly(c, kSnap, &dt_->filter, &ref, n)) || !ref) return;
    ag->corridor.reset(ref, n);
    ag->boundary.reset();
    dtVcopy(ag->npos, n);
    if (r->hasGoal) {
        // Clearing hasGoal makes MoveTo skip the slide and run a full search, since the reset
        // corridor no longer leads to the goal. If that fails, the goal stays cleared.
        r->hasGoal = false;
        MoveTo(a, r->goal);
    }
}

// ---- obstacles ----

void NavWorld::AddObstacle(NavObstacle& o) {
    if (o.rec_.p) return;
    auto* r = new ObstacleRec();
    r->obstacle = &o;
    o.rec_.p = r;
    obstacles_.push_back(r);
}

void NavWorld::RemoveObstacle(NavObstacle& o) {
    ObstacleRec* r = o.rec_.p;
    if (!r) return;
    UnplaceObstacle(*r);
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), r), obstacles_.end());
    o.rec_.p = nullptr;
    delete r;
}

void NavWorld::ObstacleChanged(NavObstacle& o) {
    if (ObstacleRec* r = o.rec_.p) {
        UnplaceObstacle(*r);
        r->wanted = true;
    }
}

void NavWorld::UnplaceObstacle(ObstacleRec& r) {
    // The cache queues the removal, and the hole closes when Step runs the cache updates. After
    // DropData both handles are already cleared, so nothing of a new mesh is removed by mistake.
    if (dt_ && r.ref) dt_->cache->removeObstacle(r.ref);
    if (dt_ && r.idx >= 0) dt_->crowd->removeAgent(r.idx);
    r.ref = 0;
    r.idx = -1;
}

void NavWorld::PlaceObstacle(ObstacleRec& r) {
    const NavObstacle& ob = *r.obstacle;
    const Object& o = ob.object();
    Vector3 s = o.lossyScale();
    Vector3 as{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    Vector3 c = o.TransformPoint(ob.center());
    float yaw = YawOf(o);
    if (ob.carve()) {
        float pc[3], ph[3];
        dtStatus st;
        if (ob.shape() == NavObstacle::Cylinder) {
            float radius = ob.radius() * std::max(as.x, as.z) + dt_->agentRadius;
            float height = ob.height() * as.y;
            // Detour places a cylinder by its base, so the centre is lowered by half the height:
            // height 2 at scale 1.5 is 3 m tall and drops by 1.5 m.
            Put(pc, c - Vector3(0, height * 0.5f, 0));
            st = dt_->cache->addObstacle(pc, radius, height, &r.ref);
        } else {
            Put(pc, c);
            // Half extents, widened sideways by the agent radius: size (2, 1, 4) at scale 1 with
            // radius 0.4 gives (1.4, 0.5, 2.4).
            Put(ph, Vector3::Scale(as, ob.size()) * 0.5f + Vector3(dt_->agentRadius, 0, dt_->agentRadius));
            st = dt_->cache->addBoxObstacle(pc, ph, yaw, &r.ref);
        }
        // A full request queue: try again at the next step.
        if (dtStatusFailed(st)) {
            r.ref = 0;
            return;
        }
    } else {
        // A crowd agent is round, so a box uses half its ground diagonal: 3 by 4 m gives 2.5 m.
        float radius = ob.shape() == NavObstacle::Cylinder
                           ? ob.radius() * std::max(as.x, as.z)
                           : 0.5f * std::sqrt(ob.size().x * as.x * ob.size().x * as.x + ob.size().z * as.z * ob.size().z * as.z);
        float pc[3], n[3];
        Put(pc, c);
        dtPolyRef ref = 0;
        if (dtStatusFailed(dt_->query->findNearestPoly(pc, kSnap, &dt_->filter, &ref, n)) || !ref) return;
        dtCrowdAgentParams ap;
        std::memset(&ap, 0, sizeof(ap));
        ap.radius = std::max(0.01f, radius);
        ap.height = 2;
        ap.maxSpeed = 0;
        ap.maxAcceleration = 0;
        ap.collisionQueryRange = ap.radius * 4;
        ap.pathOptimizationRange = ap.radius * 4;
        r.idx = dt_->crowd->addAgent(n, &ap);
        if (r.idx < 0) return;
    }
    r.placedPos = c;
    r.placedYaw = yaw;
    // Reached only after a successful placement; the early returns above leave wanted set, so the
    // next working Step tries again.
    r.wanted = false;
}

// ---- the step ----

void NavWorld::Step() {
    if (!dt_) return;
    ++stepCounter_;
    // With divider 3, only calls 3, 6, 9 and so on do work, each with three fixed steps of time,
    // so agents keep their speed.
    if (divider > 1 && stepCounter_ % divider != 0) return;
    const float dt = Time::fixedStep() * static_cast<float>(std::max(1, divider));
    for (AgentRec* r : agents_) {
        if (r->idx < 0 && !TryAttach(*r)) continue;
        PushParams(*r);
    }
    for (ObstacleRec* r : obstacles_) {
        const Object& o = r->obstacle->object();
        if (!r->wanted) {
            Vector3 c = o.TransformPoint(r->obstacle->center());
            float turned = std::fabs(Mathf::DeltaAngle(r->placedYaw * Mathf::Rad2Deg, YawOf(o) * Mathf::Rad2Deg));
            // Compared with the last placement, not the last step, so slow drift still adds up to
            // a new placement while small jitter costs no tile rebuild.
            if ((c - r->placedPos).magnitude() > 0.1f || turned > 5.0f) {
                if (r->idx >= 0 && !r->obstacle->carve()) {
                    // A standing agent just follows its object.
                    dtCrowdAgent* ag = dt_->crowd->getEditableAgent(r->idx);
                    float pc[3];
                    Put(pc, c);
                    ag->corridor.movePosition(pc, dt_->query, &dt_->filter);
                    dtVcopy(ag->npos, ag->corridor.getPos());
                    r->placedPos = c;
                    r->placedYaw = YawOf(o);
                } else {
                    UnplaceObstacle(*r);
                    r->wanted = true;
                }
            }
        }
        if (r->wanted) PlaceObstacle(*r);
    }
    bool upToDate = false;
    // Each update rebuilds at most one tile, so 16 calls bound the work: 20 touched tiles take two
    // steps. This runs before the crowd update so that agents steer on the newest mesh.
    for (int i = 0; i < kTileBuildsPerStep && !upToDate; ++i) dt_->cache->update(dt, dt_->mesh, &upToDate);
    dt_->crowd->update(dt, nullptr);
    for (AgentRec* r : agents_) {
        if (r->idx < 0) continue;
        const dtCrowdAgent* ag = dt_->crowd->getAgent(r->idx);
        NavAgent& a = *r->agent;
        // The crowd may replan by itself after a tile changes; while it does, targetState is not
        // valid and the last state is kept.
        if (r->hasGoal && ag->targetState == DT_CROWDAGENT_TARGET_VALID)
            r->state = ag->partial ? PathState::Partial : PathState::Complete;
        Object& o = a.object();
        if (a.movesObject()) o.SetPosition(Vec(ag->npos));
        Vector3 v = Vec(ag->vel);
        v.y = 0;
        // At almost no speed the direction means little, and atan2 of a zero vector would turn the
        // object toward +z.
        if (a.turnsObject() && v.magnitude() > 0.01f) {
            float cur = o.eulerAngles().y;
            float want = std::atan2(v.x, v.z) * Mathf::Rad2Deg;
            float delta = Mathf::DeltaAngle(cur, want);
            float stepDeg = a.angularSpeed() * dt;
            // Limits the turn to this step's share: at 120 degrees per second and a dt of 0.02 s
            // that is 2.4 degrees. Pitch and roll are set to zero.
            o.SetRotation(Quaternion::Euler(0, cur + Mathf::Clamp(delta, -stepDeg, stepDeg), 0));
        }
    }
}

}  // namespace qf::detail
