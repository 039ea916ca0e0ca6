// The world: object and component lifecycle, activation, destruction, start points, compaction, scene builds and
// the reset.
#include "engine/object/world.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/content/scene.h"
#include "engine/object/routine_hooks.h"

namespace qf::detail {

// Takes objects and components through creation, activation, start and destruction, and maintains
// the lists the frame walks. Attach queues a component and asks for OnCreate, and StartPoint later
// moves it from pendingStart to started. Destroy marks and queues, DestroyPass runs the callbacks
// and releases, and Compact finally drops the dead entries. Callbacks can re-enter these methods,
// so the loops that run them walk copies or indexes and test the flags again at each step.
World& World::Get() {
    static auto* world = new World();
    return *world;
}

// ======================= objects and components =======================

Object& World::NewObject(std::string name, Object* parent) {
    auto o = std::make_shared<Object>(Object::PrivateTag{}, std::move(name));
    Register(*o);
    o->seq_ = nextSeq++;
    o->Touch();
    objects.push_back(o);
    if (parent) {
        o->parent_ = parent;
        // The parent stores a plain pointer while the objects list owns the child, so DestroyTree
        // has to unlink the child before Compact lets it go.
        parent->children_.push_back(o.get());
        o->activeInTree_ = o->activeOwn_ && parent->activeInTree_;
        // A child made under a doomed object goes with it at the pass.
        o->destroyRequested_ = parent->destroyRequested_;
    }
    return *o;
}

// Owner, type and order are set before RequestCreate, because that can run OnCreate at once. On an
// inactive object OnCreate waits until the object is activated, but the component is queued for
// its start all the same.
void World::Attach(Object& o, std::shared_ptr<Component> c, const ComponentType& type) {
    Component& ref = *c;
    ref.object_ = &o;
    ref.type_ = &type;
    ref.seq_ = nextSeq++;
    ref.order_ = ExecutionOrder::Get(type.name);
    Register(ref);
    o.components_.push_back(std::move(c));
    o.componentStamp_ = ++StampCounter();
    ref.startQueued_ = true;
    pendingStart.push_back(&ref);
    if (o.activeInTree_) RequestCreate(ref);
}

// A request made under SuppressCreates is dropped, not stored, so whoever holds it must call
// RunCreates afterwards. That test comes before the scene test, which keeps a tree built during a
// scene build from being deferred twice.
void World::RequestCreate(Component& c) {
    if (c.created_ || c.destroyed()) return;
    if (suppressCreate > 0) return;
    if (buildingScene) {
        sceneDeferred.push_back(&c);
        return;
    }
    Create(c);
}

void World::Create(Component& c) {
    if (c.created_ || c.destroyed()) return;
    // Set before the callback, so a request made inside OnCreate cannot run it again.
    c.created_ = true;
    Guard(c, [&] { c.OnCreate(); });
    // OnCreate may have disabled, deactivated or destroyed its own component, so the conditions
    // are read after it. If it already caused OnEnabled, SendEnabled does nothing here.
    if (!c.destroyed() && !c.destroyRequested_ && c.enabled_ && c.object_->activeInTree_ &&
        !c.object_->destroyRequested_)
        SendEnabled(c);
}

void World::SendEnabled(Component& c) {
    if (c.enableSent_) return;
    // The flag changes before the callback: disabling the component inside OnEnabled then finds it
    // set and sends the matching OnDisabled.
    c.enableSent_ = true;
    Guard(c, [&] { c.OnEnabled(); });
}

void World::SendDisabled(Component& c) {
    if (!c.enableSent_) return;
    c.enableSent_ = false;
    Guard(c, [&] { c.OnDisabled(); });
}

namespace {
void CollectPreOrder(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (Object* ch : o.children()) CollectPreOrder(*ch, out);
}
}  // namespace

void World::ComputeTreeFlags(Object& o) {
    bool parentActive = o.parent_ ? o.parent_->activeInTree_ : true;
    o.activeInTree_ = o.activeOwn_ && parentActive;
    for (Object* ch : o.children_) ComputeTreeFlags(*ch);
}

void World::SetActive(Object& o, bool value) {
    if (o.activeOwn_ == value) return;
    o.activeOwn_ = value;
    ++HierarchyCounter();
    RefreshTree(o);
}

// All flags below the object are updated before the first callback, so callbacks see the finished
// state of the tree. One switch at the top can turn objects below it in one direction only, which
// is why the first changed object tells the direction for the list.
void World::RefreshTree(Object& o) {
    std::vector<Object*> changed;
    auto visit = [&](auto& self, Object& x, bool parentActive) -> void {
        bool now = x.activeOwn_ && parentActive;
        if (now != x.activeInTree_) {
            x.activeInTree_ = now;
            changed.push_back(&x);
        }
        for (Object* ch : x.children_) self(self, *ch, now);
    };
    visit(visit, o, o.parent_ ? o.parent_->activeInTree_ : true);
    if (changed.empty()) return;
    bool activating = changed.front()->activeInTree_;
    for (Object* x : changed) {
        if (x->destroyed() || x->activeInTree_ != activating) continue;  // changed again by a callback
        // Copied because a callback may attach components and reallocate components_.
        std::vector<Component*> comps;
        for (auto& c : x->components_) comps.push_back(c.get());
        if (activating) {
            for (Component* c : comps) {
                if (c->destroyed() || !x->activeInTree_) continue;
                // Create sends OnEnabled itself after OnCreate, so a component that is new here
                // needs no second call.
                if (!c->created_)
                    RequestCreate(*c);
                else if (c->enabled_)
                    SendEnabled(*c);
            }
        } else {
            // Routines are stopped before the first OnDisabled of this object. The test reads
            // routines_ alone, so delayed calls by themselves do not lead to the stop.
            for (Component* c : comps)
                if (c->routines_ > 0) RoutinesStopHost(*c);
            for (Component* c : comps) {
                if (c->destroyed() || x->activeInTree_) continue;
                SendDisabled(*c);
            }
        }
    }
}

void World::SetEnabled(Component& c, bool value) {
    if (c.enabled_ == value) return;
    c.enabled_ = value;
    ++HierarchyCounter();
    // The new value is stored even when no callback is due; Create and RefreshTree read enabled_
    // when the time comes.
    if (!c.created_ || !c.object_->activeInTree_) return;
    if (value)
        SendEnabled(c);
    else
        SendDisabled(c);
}

// Objects and components are collected first, since OnCreate may add more. Components that were
// already created are skipped by RequestCreate.
void World::RunCreates(Object& root) {
    std::vector<Object*> tree;
    CollectPreOrder(root, tree);
    for (Object* x : tree) {
        if (x->destroyed() || !x->activeInTree_) continue;
        std::vector<Component*> comps;
        for (auto& c : x->components_) comps.push_back(c.get());
        for (Component* c : comps)
            if (x->activeInTree_) RequestCreate(*c);
    }
}

// ======================= destruction =======================

void World::Destroy(Object& o) {
    o.CheckAlive();
    // destroyAsked_ marks the object Destroy was called on, destroyRequested_ everything below it
    // as well. A child doomed through its parent can therefore still be asked for and queued in
    // its own right.
    if (o.destroyAsked_) return;
    o.destroyAsked_ = true;
    std::vector<Object*> tree;
    CollectPreOrder(o, tree);
    for (Object* x : tree) x->destroyRequested_ = true;
    pendingDestroy.push_back(o.shared_from_this());
}

void World::RefreshDoomed(Object& o) {
    // The pass carries out each Destroy on the tree as it is then: moving an object into or out of a doomed tree
    // moves its fate with it.
    if (o.destroyed()) return;
    // A child with destroyAsked_ false that moves from a doomed parent to a live one gets false ||
    // false and is spared; one that was asked for itself stays doomed wherever it goes.
    o.destroyRequested_ = o.destroyAsked_ || (o.parent_ && o.parent_->destroyRequested_);
    for (Object* ch : o.children_) RefreshDoomed(*ch);
}

void World::Destroy(Component& c) {
    c.CheckAlive();
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    pendingDestroy.push_back(c.shared_from_this());
}

void World::DestroyNow(Object& o) {
    o.CheckAlive();
    std::vector<Object*> tree;
    CollectPreOrder(o, tree);
    // The whole tree is tested before anything changes, so a throw leaves it as it was.
    for (Object* x : tree)
        if (x->running_ > 0)
            throw InvalidOperationError("DestroyNow: a callback of object \"" + x->name_ +
                                        "\" is running; use Destroy");
    DestroyTree(o);
}

void World::DestroyNow(Component& c) {
    c.CheckAlive();
    if (c.running_ > 0)
        throw InvalidOperationError("DestroyNow: a callback of component " + c.typeName() + " is running; use Destroy");
    DestroyComponent(c);
}

void World::DestroyComponent(Component& c) {
    if (c.destroyed()) return;
    // Keeps the component alive to the end of the method, whatever its callbacks let go of.
    auto keep = c.shared_from_this();
    c.destroyRequested_ = true;
    // Before the callbacks, so no routine of it resumes inside them; after, for any they started.
    RoutinesHostDestroyed(c);
    Object& o = *c.object_;
    SendDisabled(c);
    // A component that never had OnCreate gets no OnDestroyed either.
    if (c.created_) Guard(c, [&] { c.OnDestroyed(); });
    RoutinesHostDestroyed(c);
    Release(c);
    o.componentStamp_ = ++StampCounter();
    needCompact = true;
}

// Works in three passes: mark the tree and drop its routines, run the callbacks while its objects
// are still unreleased, then unlink and release. A callback can thus still reach other objects of
// the dying tree.
void World::DestroyTree(Object& o) {
    if (o.destroyed()) return;
    auto keep = o.shared_from_this();
    std::vector<Object*> tree;
    CollectPreOrder(o, tree);
    for (Object* x : tree) {
        x->destroyRequested_ = true;
        for (auto& c : x->components_)
            if (!c->destroyed()) RoutinesHostDestroyed(*c);
    }
    for (Object* x : tree) {
        std::vector<std::shared_ptr<Component>> comps = x->components_;
        for (auto& c : comps) {
            if (c->destroyed()) continue;
            c->destroyRequested_ = true;
            SendDisabled(*c);
            if (c->created_) Guard(*c, [&] { c->OnDestroyed(); });
        }
    }
    // Callbacks may have changed the tree: carry out on what it is now.
    if (o.destroyed()) return;
    if (o.parent_) {
        auto& siblings = o.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
        o.parent_ = nullptr;
    }
    tree.clear();
    CollectPreOrder(o, tree);
    for (Object* x : tree) {
        for (auto& c : x->components_) {
            if (c->destroyed()) continue;
            // Repeated for routines and delayed calls that the callbacks above may have started.
            RoutinesHostDestroyed(*c);
            Release(*c);
        }
        Release(*x);
    }
    needCompact = true;
}

void World::DestroyPass() {
    // Callbacks may queue more entries, and the index walk carries them out in the same pass. The
    // entry is copied because growth can move the vector's storage.
    for (size_t i = 0; i < pendingDestroy.size(); ++i) {
        std::shared_ptr<EngineObject> e = pendingDestroy[i];
        if (e->destroyed()) continue;
        if (auto* o = dynamic_cast<Object*>(e.get()))
            DestroyTree(*o);
        else if (auto* c = dynamic_cast<Component*>(e.get()))
            DestroyComponent(*c);
    }
    pendingDestroy.clear();
}

void World::DestroyRoots(bool all) {
    // Collected first because callbacks may add objects while the trees go. survive_ is read on
    // roots alone, so children share the fate of their root.
    std::vector<std::shared_ptr<Object>> roots;
    for (auto& o : objects)
        if (!o->destroyed() && !o->parent_ && (all || !o->survive_)) roots.push_back(o);
    for (auto& r : roots) DestroyTree(*r);
}

// ======================= frame =======================

void World::StartPoint() {
    // Must come before the merge below, which needs the existing part of the list sorted.
    if (needResort) {
        needResort = false;
        std::stable_sort(started.begin(), started.end(), ByExecutionOrder);
    }
    // Runs again until no eligible component is left, so one that is attached and created in an
    // OnStart starts at this same point.
    for (;;) {
        std::vector<Component*> batch;
        for (Component* c : pendingStart)
            if (c->startQueued_ && Eligible(*c)) batch.push_back(c);
        if (batch.empty()) break;
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Component* a, const Component* b) { return a->order_ < b->order_; });
        // Newcomers are appended from here on, then sorted and merged in. With started orders 0, 5
        // and a newcomer of order 2, the list reads 0, 5, 2 and ends as 0, 2, 5.
        size_t firstNew = started.size();
        for (Component* c : batch) {
            if (!Eligible(*c)) continue;  // disabled or deactivated by an earlier start
            // Flags and list are updated before OnStart, so the callback already finds its
            // component started.
            c->startQueued_ = false;
            c->started_ = true;
            started.push_back(c);
            Guard(*c, [&] { c->OnStart(); });
        }
        std::sort(started.begin() + static_cast<std::ptrdiff_t>(firstNew), started.end(), ByExecutionOrder);
        std::inplace_merge(started.begin(), started.begin() + static_cast<std::ptrdiff_t>(firstNew), started.end(),
                           ByExecutionOrder);
        // Components that lost eligibility keep startQueued_ and wait here for a later round or
        // frame.
        pendingStart.erase(
            std::remove_if(pendingStart.begin(), pendingStart.end(), [](Component* c) { return !c->startQueued_; }),
            pendingStart.end());
    }
}

void World::Compact() {
    if (!needCompact) return;
    needCompact = false;
    auto dead = [](Component* c) { return c->destroyed(); };
    // The lists of plain pointers are filtered first, because the tests read the components.
    // Erasing from components_ and objects further down can free them.
    pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(), dead), pendingStart.end());
    started.erase(std::remove_if(started.begin(), started.end(), dead), started.end());
    sceneDeferred.erase(std::remove_if(sceneDeferred.begin(), sceneDeferred.end(), dead), sceneDeferred.end());
    for (auto& o : objects) {
        if (o->destroyed()) continue;
        auto& cs = o->components_;
        size_t before = cs.size();
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed(); }), cs.end());
        if (cs.size() != before) o->componentStamp_ = ++StampCounter();
    }
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](auto& o) { return o->destroyed(); }),
                  objects.end());
}

std::vector<Component*> World::EnabledActiveComponents() {
    std::vector<Component*> out;
    for (auto& o : objects) {
        if (o->destroyed() || !o->activeInTree_ || o->destroyRequested_) continue;
        for (auto& c : o->components_)
            if (Eligible(*c)) out.push_back(c.get());
    }
    return out;
}

void World::ReorderForTable() {
    World& w = Get();
    // Components cache their order, so a change of the table must be copied to all of them,
    // including those not yet started.
    for (auto& o : w.objects)
        for (auto& c : o->components_) c->order_ = ExecutionOrder::Get(c->type_->name);
    // A phase walks the started list by index: never reorder it under a running phase.
    if (Engine::inFrame()) {
        w.needResort = true;
        return;
    }
    w.needResort = false;
    std::stable_sort(w.started.begin(), w.started.end(), ByExecutionOrder);
}

void World::BuildScene(const std::function<void()>& builder) {
    // Carries out destroys that are already queued, so they do not reach into the new scene.
    DestroyPass();
    DestroyRoots(false);
    sceneDeferred.clear();
    buildingScene = true;
    Isolated(builder);
    buildingScene = false;
    std::vector<Component*> deferred;
    // buildingScene is already false, so components attached from these OnCreate calls are created
    // at once, not deferred.
    deferred.swap(sceneDeferred);
    std::stable_sort(deferred.begin(), deferred.end(), ByExecutionOrder);
    // Switching an object off and on during the build can list a component twice; Create ignores
    // the second entry. Inactive ones are left for RefreshTree.
    for (Component* c : deferred)
        if (!c->destroyed() && c->object_->activeInTree_) Create(*c);
}

void World::ResetAll() {
    // Cleared before the destruction, so that creations requested by its callbacks are not held
    // back by an interrupted build.
    buildingScene = false;
    suppressCreate = 0;
    DestroyPass();
    DestroyRoots(true);
    pendingDestroy.clear();
    sceneDeferred.clear();
    // Forces the compaction even if nothing was destroyed just now.
    needCompact = true;
    Compact();
    pendingStart.clear();
    started.clear();
    needResort = false;
}

void ForEachActiveObject(bool (*visit)(Object&, void*), void* context) {
    // Index walk: the list only grows during a frame (compaction comes at its end).
    auto& objects = World::Get().objects;
    // The count is taken once, so objects created by a visit are not visited, and indexing anew
    // each time survives a reallocation.
    const size_t n = objects.size();
    for (size_t i = 0; i < n; ++i) {
        Object* o = objects[i].get();
        if (!o->destroyed() && o->activeInTree() && !visit(*o, context)) return;
    }
}

void CollectTree(const Object& root, bool includeInactive, std::vector<const Object*>& out) {
    // Nothing below an inactive object can be active, so the whole branch is cut here.
    if (!includeInactive && !root.activeInTree()) return;
    out.push_back(&root);
    for (Object* ch : root.children()) CollectTree(*ch, includeInactive, out);
}

}  // namespace qf::detail
