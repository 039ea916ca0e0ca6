#pragma once
// The object model's state and operations (engine sources only).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/isolate.h"
#include "engine/frame/engine.h"
#include "engine/object/component.h"
#include "engine/object/object.h"

namespace qf::detail {

// The counter behind transform and component stamps (transform.cpp).
uint64_t& StampCounter();
// The counter behind HierarchyVersion (transform.cpp).
uint64_t& HierarchyCounter();

// The object model's state and operations.
class World {
public:
    static World& Get();

    // ---- storage ----
    std::vector<std::shared_ptr<Object>> objects;  // creation order; destroyed ones dropped at compaction
    std::vector<Component*> pendingStart;          // added, not yet started (creation order)
    std::vector<Component*> started;               // sorted by (order, creation)
    std::vector<std::shared_ptr<EngineObject>> pendingDestroy;
    uint64_t nextSeq = 1;
    int suppressCreate = 0;
    bool buildingScene = false;
    std::vector<Component*> sceneDeferred;
    int callbackDepth = 0;
    bool needCompact = false;
    bool needResort = false;  // the execution order changed inside a frame: re-sort at the next start point

    // ---- identity ----
    static void Register(EngineObject& e);
    static void Release(EngineObject& e);

    // ---- objects and components ----
    Object& NewObject(std::string name, Object* parent);
    void Attach(Object& o, std::shared_ptr<Component> c, const ComponentType& type);
    void RequestCreate(Component& c);
    void Create(Component& c);
    // Keep OnEnabled/OnDisabled paired: each is sent only when the other was the last one sent.
    void SendEnabled(Component& c);
    void SendDisabled(Component& c);
    void SetActive(Object& o, bool value);
    void RefreshTree(Object& o);
    void SetEnabled(Component& c, bool value);
    void SetParent(Object& o, Object* parent, bool keepWorld);
    // Pre-order creation callbacks for a freshly built tree.
    void RunCreates(Object& root);
    // Recomputes activeInTree below `o` without callbacks (fresh trees).
    void ComputeTreeFlags(Object& o);

    // ---- destruction ----
    void Destroy(Object& o);
    void Destroy(Component& c);
    // Recomputes the pending-destroy marks below `o` after it moved in the tree.
    void RefreshDoomed(Object& o);
    void DestroyNow(Object& o);
    void DestroyNow(Component& c);
    void DestroyTree(Object& o);
    void DestroyComponent(Component& c);
    void DestroyPass();
    // Every root (survivors included when `all`), with callbacks.
    void DestroyRoots(bool all);

    // ---- frame ----
    void StartPoint();
    template <class Fn>
    void ForStarted(Fn&& fn);
    void Compact();
    // Enabled components of active objects, creation order (focus, quit).
    std::vector<Component*> EnabledActiveComponents();

    template <class F>
    void Guard(Component& c, F&& f) {
        Object* o = c.object_;
        ++c.running_;
        if (o) ++o->running_;
        ++callbackDepth;
        Isolated(f);
        --callbackDepth;
        if (o) --o->running_;
        --c.running_;
    }

    // The per-frame call order: execution order, then creation.
    static bool ByExecutionOrder(const Component* a, const Component* b) {
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
    }
    static bool Eligible(const Component& c) {
        return !c.destroyed() && c.created_ && c.enabled_ && !c.destroyRequested_ && c.object_->activeInTree_ &&
               !c.object_->destroyRequested_;
    }
    static bool Running(const Component& c) { return c.running_ > 0; }
    static void AddRunning(Component& c, int d) {
        c.running_ += d;
        if (c.object_) c.object_->running_ += d;
    }
    static int& RoutineCounter(Component& c) { return c.routines_; }
    static int& CallCounter(Component& c) { return c.calls_; }
    static bool HostUsable(const Component& c) {
        return !c.destroyed() && !c.destroyRequested_ && c.object_ && !c.object_->destroyRequested_;
    }
    static bool HostActive(const Component& c) { return c.object_ && c.object_->activeInTree_; }
    static void SetSurvive(Object& o, bool v) { o.survive_ = v; }
    static void ReorderForTable();
    // Destroys the non-surviving roots, runs the builder with creation callbacks held back, then creates the
    // scene's active components in execution order.
    void BuildScene(const std::function<void()>& builder);
    void ResetAll();
    // Checks the world's bookkeeping against itself and the routine scheduler; empty when it holds, else what broke.
    std::string Validate() const;
};

// Holds creation callbacks back while a tree is built and placed; the caller runs them after (RunCreates).
class SuppressCreates {
public:
    explicit SuppressCreates(World& w) : w_(w) { ++w_.suppressCreate; }
    ~SuppressCreates() { --w_.suppressCreate; }
    SuppressCreates(const SuppressCreates&) = delete;
    SuppressCreates& operator=(const SuppressCreates&) = delete;

private:
    World& w_;
};

template <class Fn>
void World::ForStarted(Fn&& fn) {
    // The started list only changes at start points and compaction, never during a phase.
    const size_t n = started.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = started[i];
        if (Eligible(*c)) Guard(*c, [&] { fn(*c); });
    }
}

}  // namespace qf::detail
