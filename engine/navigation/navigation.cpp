// Navigation components and the facade; the Detour work is in detour_world.cpp.
#include "engine/navigation/navigation.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_data.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/nav_world.h"
#include "engine/object/object.h"

namespace qf {

using detail::NavWorld;

namespace {

// The tile file named by a data asset, under the assets root only.
bool ReadUnderRoot(const std::string& file, std::vector<uint8_t>& out) {
    namespace fs = std::filesystem;
    // Filled only when the file opens; on a refusal `out` is left as it was.
    fs::path rel(file);
    // Joining a rooted path with `/` can discard the assets root, so such names are refused.
    // has_root_name also catches "C:tiles.bin", which Windows does not count as absolute.
    if (file.empty() || rel.is_absolute() || rel.has_root_name()) return false;
    // Compares whole path elements: "a..b/tiles.bin" passes, while "a/../tiles.bin" is refused
    // even though it would resolve inside the root.
    for (auto& part : rel)
        if (part == "..") return false;
    std::ifstream in(fs::path(Resources::root()) / rel, std::ios::binary);
    if (!in) return false;
    // An empty file gives an empty vector and still counts as read.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Guard shared by the agent setters: on false the caller skips the assignment and the old value
// stays. Without it, std::max(0.0f, NaN) would quietly turn a NaN speed into 0.
bool Finite(float v, const Component& c, const char* what) {
    if (std::isfinite(v)) return true;
    Log::Warning("object \"" + c.object().name() + "\": non-finite nav agent " + what + " ignored");
    return false;
}

}  // namespace

Navigation::DataHandle Navigation::Add(const NavMeshData& data) {
    std::vector<uint8_t> bytes;
    if (!ReadUnderRoot(data.file, bytes)) {
        Log::Error("nav mesh \"" + data.path() + "\": cannot read tile file \"" + data.file + "\"");
        // Returns before NavWorld is touched, so an unreadable file leaves the active tile set
        // alone.
        return 0;
    }
    return NavWorld::Get().AddTileSet(bytes, data.path());
}
Navigation::DataHandle Navigation::AddTileSet(const std::vector<uint8_t>& bytes, const std::string& name) {
    return NavWorld::Get().AddTileSet(bytes, name);
}
void Navigation::Remove(DataHandle handle) {
    // IfBuilt can return null; with no world there is nothing to remove.
    if (auto* w = NavWorld::IfBuilt()) w->Remove(handle);
}
bool Navigation::hasData() {
    auto* w = NavWorld::IfBuilt();
    return w && w->hasData();
}
bool Navigation::Sample(Vector3 p, Vector3 halfExtents, Vector3& onMesh) {
    auto* w = NavWorld::IfBuilt();
    return w && w->Sample(p, halfExtents, onMesh);
}
void Navigation::SetStepDivider(int n) {
    // Values below 1 become 1, so 0 or -3 means every fixed step. Get rather than IfBuilt lets the
    // divider be set before any tile set or agent exists.
    NavWorld::Get().divider = n < 1 ? 1 : n;
}
int64_t Navigation::searchCount() {
    auto* w = NavWorld::IfBuilt();
    return w ? w->searches : 0;
}

// ---- NavAgent ----

NavAgent::~NavAgent() = default;

void NavAgent::OnEnabled() {
    NavWorld::Get().AddAgent(*this);
}
void NavAgent::OnDisabled() {
    if (auto* w = NavWorld::IfBuilt()) w->RemoveAgent(*this);
}
bool NavAgent::onMesh() const {
    CheckAlive();
    // Having a record is not enough: a negative idx also means off the mesh.
    return rec_.p && rec_.p->idx >= 0;
}
bool NavAgent::MoveTo(Vector3 destination) {
    CheckAlive();
    // Checked before the world lookup, so a bad destination is logged even when no world exists,
    // and an earlier goal is kept.
    if (!destination.IsFinite()) {
        Log::Warning("object \"" + object().name() + "\": non-finite nav destination ignored");
        return false;
    }
    auto* w = NavWorld::IfBuilt();
    return w && w->MoveTo(*this, destination);
}
PathState NavAgent::pathState() const {
    CheckAlive();
    return rec_.p ? rec_.p->state : PathState::Invalid;
}
Vector3 NavAgent::destination() const {
    CheckAlive();
    // Without a goal this is the object's own position, so a distance to the destination reads as
    // zero.
    return rec_.p && rec_.p->hasGoal ? rec_.p->goal : object().position();
}
void NavAgent::SetStopped(bool value) {
    CheckAlive();
    // Stored before the call because ApplyStopped receives just the agent, not the value. The
    // field also holds the choice while there is no world.
    stopped_ = value;
    if (auto* w = NavWorld::IfBuilt()) w->ApplyStopped(*this);
}
void NavAgent::SetRadius(float r) {
    CheckAlive();
    // A negative radius is mirrored (-0.5 gives 0.5), unlike the other numeric setters, which
    // clamp to 0.
    if (Finite(r, *this, "radius")) radius_ = std::fabs(r);
    // Marks the record rather than calling NavWorld; there may be no record yet, and then just the
    // field changes.
    if (rec_.p) rec_.p->dirty = true;
}
void NavAgent::SetSpeed(float s) {
    CheckAlive();
    if (Finite(s, *this, "speed")) speed_ = std::max(0.0f, s);
    if (rec_.p) rec_.p->dirty = true;
}
void NavAgent::SetAcceleration(float a) {
    CheckAlive();
    if (Finite(a, *this, "acceleration")) acceleration_ = std::max(0.0f, a);
    if (rec_.p) rec_.p->dirty = true;
}
void NavAgent::SetAngularSpeed(float a) {
    CheckAlive();
    // Raises no dirty flag, unlike the other numeric setters.
    if (Finite(a, *this, "angular speed")) angularSpeed_ = std::max(0.0f, a);
}
void NavAgent::SetStoppingDistance(float d) {
    CheckAlive();
    if (Finite(d, *this, "stopping distance")) stoppingDistance_ = std::max(0.0f, d);
    if (rec_.p) rec_.p->dirty = true;
}
void NavAgent::SetAvoidance(Avoidance a) {
    CheckAlive();
    avoidance_ = a;
    if (rec_.p) rec_.p->dirty = true;
}
Vector3 NavAgent::velocity() const {
    CheckAlive();
    auto* w = NavWorld::IfBuilt();
    return w ? w->Velocity(*this) : Vector3::zero();
}
Vector3 NavAgent::desiredVelocity() const {
    CheckAlive();
    auto* w = NavWorld::IfBuilt();
    return w ? w->DesiredVelocity(*this) : Vector3::zero();
}
Vector3 NavAgent::simulatedPosition() const {
    CheckAlive();
    auto* w = NavWorld::IfBuilt();
    // Without a world the object's own position stands in; the two velocity getters answer zero
    // instead.
    return w ? w->Position(*this) : object().position();
}
void NavAgent::SetSimulatedPosition(Vector3 p) {
    CheckAlive();
    if (!p.IsFinite()) {
        Log::Warning("object \"" + object().name() + "\": non-finite nav position ignored");
        return;
    }
    if (auto* w = NavWorld::IfBuilt()) w->SetPosition(*this, p);
}

// ---- NavObstacle ----

NavObstacle::~NavObstacle() = default;

void NavObstacle::OnEnabled() {
    NavWorld::Get().AddObstacle(*this);
}
void NavObstacle::OnDisabled() {
    if (auto* w = NavWorld::IfBuilt()) w->RemoveObstacle(*this);
}
void NavObstacle::SetCarve(bool value) {
    CheckAlive();
    // An unchanged value stops here, so repeated calls do not reach ObstacleChanged.
    if (carve_ == value) return;
    carve_ = value;
    if (auto* w = NavWorld::IfBuilt()) w->ObstacleChanged(*this);
}

}  // namespace qf
