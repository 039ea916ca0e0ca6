// Scene registry, loads at frame boundaries, survivors, execution order and the world reset.
#include "engine/content/scene.h"

#include <algorithm>
#include <map>
#include <vector>
#include <unordered_map>

#include "engine/base/errors.h"
#include "engine/base/isolate.h"
#include "engine/base/log.h"
#include "engine/content/scene_hooks.h"
#include "engine/frame/modules.h"
#include "engine/frame/time.h"
#include "engine/object/routine_hooks.h"
#include "engine/object/world.h"

namespace qf {

// Lets this file set the private state of a SceneLoad, while callers holding the shared handle can
// only read it.
struct SceneLoadAccess {
    static std::shared_ptr<SceneLoad> Make(std::string name) {
        auto op = std::make_shared<SceneLoad>();
        op->name_ = std::move(name);
        return op;
    }
    static void Done(SceneLoad& op) { op.done_ = true; }
    static void Cancel(SceneLoad& op) { op.cancelled_ = true; }
    static void Fail(SceneLoad& op) { op.failed_ = true; }
};

namespace {

struct PendingLoad {
    std::string name;
    std::shared_ptr<SceneLoad> op;
    // First frame count at whose end the load may run; holds can push it later.
    int64_t dueFrame = 0;
};

// The registry's side of a SceneLoadHold. The handle carries just the id, so an entry can be
// dropped here without reaching the handle.
struct Hold {
    uint64_t id;
    std::string owner;
    int64_t sinceFrame;
};

struct SceneState {
    // std::less<> lets a string_view be looked up without building a string first.
    std::map<std::string, std::function<void()>, std::less<>> builders;
    std::string active;
    std::optional<PendingLoad> pending;
    std::vector<Hold> holds;
    uint64_t nextHold = 0;
};

// Allocated on first use and never freed, so a SceneLoadHold destroyed during program exit can
// still reach the list of holds.
SceneState& State() {
    static auto* s = new SceneState();
    return *s;
}

std::unordered_map<std::string, int>& OrderTable() {
    static auto* table = new std::unordered_map<std::string, int>();
    return *table;
}

std::shared_ptr<SceneLoad> Schedule(std::string_view name, int64_t extraFrames) {
    auto& st = State();
    auto op = SceneLoadAccess::Make(std::string(name));
    // Checked before the pending slot is touched, so a request for an unknown name leaves an
    // earlier valid request in place.
    if (!st.builders.count(name)) {
        Log::Error("scene not registered: " + std::string(name));
        SceneLoadAccess::Fail(*op);
        return op;
    }
    // There is one pending slot and the latest request wins. The replaced handle is marked
    // cancelled so that code polling it can stop waiting.
    if (st.pending) {
        Log::Warning("scene load of " + st.pending->name + " replaced by " + std::string(name));
        SceneLoadAccess::Cancel(*st.pending->op);
    }
    int64_t frame = Time::frameCount();
    // With the frame count at 10, LoadScene inside the frame is due at 10 and RequestScene at 11.
    // Between frames frame 10 is already over, so the same calls give 11 and 12.
    int64_t due = (Engine::inFrame() ? frame : frame + 1) + extraFrames;
    st.pending = PendingLoad{std::string(name), op, due};
    return op;
}

void Load(const std::string& name) {
    auto& st = State();
    auto it = st.builders.find(name);
    if (it == st.builders.end()) {
        Log::Error("scene not registered: " + name);
        return;
    }
    std::function<void()> builder = it->second;  // a builder may re-register scenes
    // Set before the build, so code that runs during it already reads the new name from
    // activeName().
    st.active = name;
    detail::World::Get().BuildScene(builder);
    Log::Info("scene loaded: " + name);
}

}  // namespace

void Scenes::Register(std::string name, std::function<void()> builder) {
    State().builders[std::move(name)] = std::move(builder);
}
bool Scenes::IsRegistered(std::string_view name) {
    return State().builders.count(name) > 0;
}
void Scenes::Unregister(std::string_view name) {
    auto& b = State().builders;
    auto it = b.find(name);
    if (it != b.end()) b.erase(it);
}

std::shared_ptr<SceneLoad> Scenes::LoadScene(std::string_view name) {
    return Schedule(name, 0);
}
std::shared_ptr<SceneLoad> Scenes::RequestScene(std::string_view name) {
    return Schedule(name, 1);
}
std::shared_ptr<SceneLoad> Scenes::ReloadActive() {
    if (State().active.empty()) {
        Log::Error("no active scene to reload");
        auto op = SceneLoadAccess::Make("");
        SceneLoadAccess::Fail(*op);
        return op;
    }
    return Schedule(std::string(State().active), 0);
}

// Throws for an unknown name, where the scheduled loads return a failed handle. A pending load is
// left alone and still runs when due.
void Scenes::LoadNow(std::string_view name) {
    if (Engine::inFrame()) throw InvalidOperationError("Scenes::LoadNow cannot run inside a frame");
    if (!IsRegistered(name)) throw KeyNotFoundError("scene not registered: " + std::string(name));
    Load(std::string(name));
    detail::World::Get().Compact();
}

SceneLoadHold Scenes::HoldLoads(std::string owner) {
    auto& st = State();
    // Incremented before use, so the first id is 1 and 0 is free to mean a handle that holds
    // nothing.
    uint64_t id = ++st.nextHold;
    st.holds.push_back({id, std::move(owner), Time::frameCount()});
    return SceneLoadHold(id);
}

int Scenes::holdCount() {
    return static_cast<int>(State().holds.size());
}

SceneLoadHold& SceneLoadHold::operator=(SceneLoadHold&& o) noexcept {
    if (this != &o) {
        // The hold this handle already has is given up first, otherwise its entry would stay with
        // no handle to release it. Zeroing the source keeps its destructor from releasing the id
        // taken over here.
        Release();
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

// Can be called repeatedly, and also after the entry was dropped for age or by a reset: the erase
// then matches nothing.
void SceneLoadHold::Release() {
    if (id_ == 0) return;
    std::erase_if(State().holds, [this](const Hold& h) { return h.id == id_; });
    id_ = 0;
}

// Looks the id up in the registry because a nonzero id alone proves nothing: ScenesFrameEnd and
// ScenesReset remove entries without changing the handle.
bool SceneLoadHold::held() const {
    if (id_ == 0) return false;
    const auto& holds = State().holds;
    return std::any_of(holds.begin(), holds.end(), [this](const Hold& h) { return h.id == id_; });
}

// The reference is to the live registry string, so its text changes with the next load or reset.
// Copy it to keep the old name.
const std::string& Scenes::activeName() {
    return State().active;
}

void MarkSurviveLoads(Object& object) {
    object.CheckAlive();
    if (object.parent()) {
        // Survival is set on whole trees, so the mark goes to the root and the siblings of this
        // object survive with it.
        Object& root = object.root();
        Log::Warning("MarkSurviveLoads: \"" + object.name() + "\" is not a root object; its root \"" + root.name() +
                     "\" survives loads instead");
        detail::World::SetSurvive(root, true);
        return;
    }
    detail::World::SetSurvive(object, true);
}

void ExecutionOrder::Set(std::string typeName, int order) {
    OrderTable()[std::move(typeName)] = order;
    // Called after the table is written, so the reordering can see the new value.
    detail::World::ReorderForTable();
}
int ExecutionOrder::Get(std::string_view typeName) {
    auto& t = OrderTable();
    // Skips building the key string when no order was ever set.
    if (t.empty()) return 0;
    auto it = t.find(std::string(typeName));
    return it == t.end() ? 0 : it->second;
}
void ExecutionOrder::Clear() {
    OrderTable().clear();
    detail::World::ReorderForTable();
}

void AddResetHook(std::string name, std::function<void()> hook) {
    RegisterEngineModule(std::move(name), std::move(hook));
}

void ResetWorld() {
    if (Engine::inFrame()) throw InvalidOperationError("ResetWorld cannot run inside a frame");
    // The world first, so facilities reset with no object left; again after, for anything a reset created.
    detail::World::Get().ResetAll();
    detail::RoutinesClear();
    detail::ResetEngineModules();
    detail::World::Get().ResetAll();
    detail::RoutinesClear();
}

namespace detail {

void ScenesFrameEnd() {
    auto& st = State();
    int64_t frame = Time::frameCount();
    std::erase_if(st.holds, [frame](const Hold& h) {
        // A hold taken in frame 10 still counts at the end of frame 40 (30 frames) and is dropped
        // at the end of frame 41.
        if (frame - h.sinceFrame <= Scenes::kMaxHoldFrames) return false;
        Log::Warning("scene-load hold of " + h.owner + " dropped after " + std::to_string(Scenes::kMaxHoldFrames) +
                     " frames");
        return true;
    });
    // Runs after the old holds are dropped, so a load that waited for the last of them goes ahead
    // in this same call.
    if (!st.pending || frame < st.pending->dueFrame || !st.holds.empty()) return;
    // The slot is emptied before the builder runs. A load requested by the builder then lands in a
    // free slot and waits for a later call, instead of cancelling this one or being erased
    // afterwards.
    PendingLoad load = std::move(*st.pending);
    st.pending.reset();
    Load(load.name);
    SceneLoadAccess::Done(*load.op);
}

// Registered builders stay, so scenes can be loaded again by name after a reset.
void ScenesReset() {
    auto& st = State();
    if (st.pending) SceneLoadAccess::Cancel(*st.pending->op);
    st.pending.reset();
    st.active.clear();
    // nextHold keeps counting, so a handle from before the reset cannot match a hold taken after
    // it.
    st.holds.clear();
}

}  // namespace detail
}  // namespace qf
