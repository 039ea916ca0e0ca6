// Objects, components, handles, activation, destruction, instantiation.
#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>

#include "engine/base/errors.h"
#include "engine/internal.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"

namespace qf {

// ======================= handles =======================

namespace detail {

std::vector<Slot>& SlotTable() {
    // Never destroyed: handles may be tested during static destruction.
    static auto* table = new std::vector<Slot>(1);
    return *table;
}

namespace {
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}

// Empties a slot and gives it the next generation. A slot whose generation would wrap is retired for good, so a
// handle from 2^32 lifetimes ago can never see a newcomer.
void FreeSlot(uint32_t index) {
    Slot& slot = SlotTable()[index];
    slot.ptr = nullptr;
    if (++slot.generation == 0) return;
    FreeSlots().push_back(index);
}
}  // namespace

void ThrowMissing(bool wasEmpty) {
    if (wasEmpty) throw MissingReferenceError("the reference is not set to an object");
    throw MissingReferenceError("the object has been destroyed but is still being accessed");
}

std::string ReadableTypeName(const std::type_info& t) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && demangled) ? demangled : t.name();
    std::free(demangled);
    // Drop namespace and enclosing-class qualifiers outside template arguments: "qf::Foo<int>" -> "Foo<int>".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char ch = full[i];
        if (ch == '<')
            ++depth;
        else if (ch == '>')
            --depth;
        else if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2, ++i;
    }
    return full.substr(start);
}

}  // namespace detail

EngineObject::EngineObject() = default;
EngineObject::EngineObject(const EngineObject&) : std::enable_shared_from_this<EngineObject>() {}
EngineObject::~EngineObject() {
    // An object dropped without being destroyed (world teardown) frees its slot here.
    if (index_ != 0 && !destroyed_) {
        auto& table = detail::SlotTable();
        if (index_ < table.size() && table[index_].ptr == this) detail::FreeSlot(index_);
    }
}

struct EngineAccess {
    static void Register(EngineObject& e) {
        auto& table = detail::SlotTable();
        auto& free = detail::FreeSlots();
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            if (table.size() >= UINT32_MAX - 1) throw OverflowError("too many engine objects");
            index = static_cast<uint32_t>(table.size());
            table.push_back({});
        }
        table[index].ptr = &e;
        e.index_ = index;
        e.generation_ = table[index].generation;
        e.destroyed_ = false;
    }
    static void Release(EngineObject& e) {
        if (e.destroyed_) return;
        e.destroyed_ = true;
        auto& table = detail::SlotTable();
        if (e.index_ != 0 && e.index_ < table.size() && table[e.index_].ptr == &e) detail::FreeSlot(e.index_);
    }
};

namespace detail {

void World::Register(EngineObject& e) {
    EngineAccess::Register(e);
}
void World::Release(EngineObject& e) {
    EngineAccess::Release(e);
}

World& World::Get() {
    static auto* world = new World();
    return *world;
}

// ======================= objects and components =======================

Object& World::NewObject(std::string name, Object* parent) {
    auto o = std::make_shared<Object>(Object::PrivateTag{}, std::move(name));
    Register(*o);
    o->seq_ = nextSeq++;
    objects.push_back(o);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o.get());
        o->activeInTree_ = o->activeOwn_ && parent->activeInTree_;
        // A child made under a doomed object goes with it at the pass.
        o->destroyRequested_ = parent->destroyRequested_;
    }
    return *o;
}

void World::Attach(Object& o, std::shared_ptr<Component> c, const ComponentType& type) {
    Component& ref = *c;
    ref.object_ = &o;
    ref.type_ = &type;
    ref.seq_ = nextSeq++;
    ref.order_ = ExecutionOrder::Get(type.name);
    Register(ref);
    o.components_.push_back(std::move(c));
    ref.startQueued_ = true;
    pendingStart.push_back(&ref);
    if (o.activeInTree_) RequestCreate(ref);
}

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
    c.created_ = true;
    Guard(c, [&] { c.OnCreate(); });
    if (!c.destroyed() && !c.destroyRequested_ && c.enabled_ && c.object_->activeInTree_ &&
        !c.object_->destroyRequested_)
        SendEnabled(c);
}

void World::SendEnabled(Component& c) {
    if (c.enableSent_) return;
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
    RefreshTree(o);
}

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
        std::vector<Component*> comps;
        for (auto& c : x->components_) comps.push_back(c.get());
        if (activating) {
            for (Component* c : comps) {
                if (c->destroyed() || !x->activeInTree_) continue;
                if (!c->created_)
                    RequestCreate(*c);
                else if (c->enabled_)
                    SendEnabled(*c);
            }
        } else {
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
    if (!c.created_ || !c.object_->activeInTree_) return;
    if (value)
        SendEnabled(c);
    else
        SendDisabled(c);
}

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
    auto keep = c.shared_from_this();
    c.destroyRequested_ = true;
    RoutinesHostDestroyed(c);
    Object& o = *c.object_;
    (void)o;
    SendDisabled(c);
    if (c.created_) Guard(c, [&] { c.OnDestroyed(); });
    RoutinesHostDestroyed(c);
    Release(c);
    needCompact = true;
}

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
            RoutinesHostDestroyed(*c);
            Release(*c);
        }
        Release(*x);
    }
    needCompact = true;
}

void World::DestroyPass() {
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
    std::vector<std::shared_ptr<Object>> roots;
    for (auto& o : objects)
        if (!o->destroyed() && !o->parent_ && (all || !o->survive_)) roots.push_back(o);
    for (auto& r : roots) DestroyTree(*r);
}

// ======================= frame =======================

void World::StartPoint() {
    if (needResort) {
        needResort = false;
        std::stable_sort(started.begin(), started.end(), [](const Component* a, const Component* b) {
            return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
        });
    }
    for (;;) {
        std::vector<Component*> batch;
        for (Component* c : pendingStart)
            if (c->startQueued_ && Eligible(*c)) batch.push_back(c);
        if (batch.empty()) break;
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Component* a, const Component* b) { return a->order_ < b->order_; });
        size_t firstNew = started.size();
        for (Component* c : batch) {
            if (!Eligible(*c)) continue;  // disabled or deactivated by an earlier start
            c->startQueued_ = false;
            c->started_ = true;
            started.push_back(c);
            Guard(*c, [&] { c->OnStart(); });
        }
        auto less = [](const Component* a, const Component* b) {
            return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
        };
        std::sort(started.begin() + static_cast<std::ptrdiff_t>(firstNew), started.end(), less);
        std::inplace_merge(started.begin(), started.begin() + static_cast<std::ptrdiff_t>(firstNew), started.end(),
                           less);
        pendingStart.erase(
            std::remove_if(pendingStart.begin(), pendingStart.end(), [](Component* c) { return !c->startQueued_; }),
            pendingStart.end());
    }
}

void World::Compact() {
    if (!needCompact) return;
    needCompact = false;
    auto dead = [](Component* c) { return c->destroyed(); };
    pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(), dead), pendingStart.end());
    started.erase(std::remove_if(started.begin(), started.end(), dead), started.end());
    sceneDeferred.erase(std::remove_if(sceneDeferred.begin(), sceneDeferred.end(), dead), sceneDeferred.end());
    for (auto& o : objects) {
        if (o->destroyed()) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed(); }), cs.end());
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
    for (auto& o : w.objects)
        for (auto& c : o->components_) c->order_ = ExecutionOrder::Get(c->type_->name);
    // A phase walks the started list by index: never reorder it under a running phase.
    if (Engine::inFrame()) {
        w.needResort = true;
        return;
    }
    w.needResort = false;
    std::stable_sort(w.started.begin(), w.started.end(), [](const Component* a, const Component* b) {
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
    });
}

void World::BuildScene(const std::function<void()>& builder) {
    DestroyPass();
    DestroyRoots(false);
    sceneDeferred.clear();
    buildingScene = true;
    Isolated(builder);
    buildingScene = false;
    std::vector<Component*> deferred;
    deferred.swap(sceneDeferred);
    std::stable_sort(deferred.begin(), deferred.end(), [](const Component* a, const Component* b) {
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
    });
    for (Component* c : deferred)
        if (!c->destroyed() && c->object_->activeInTree_) Create(*c);
}

void World::ResetAll() {
    buildingScene = false;
    suppressCreate = 0;
    DestroyPass();
    DestroyRoots(true);
    pendingDestroy.clear();
    sceneDeferred.clear();
    needCompact = true;
    Compact();
    pendingStart.clear();
    started.clear();
    needResort = false;
}

std::vector<Object*> ActiveObjectsInCreationOrder() {
    std::vector<Object*> out;
    for (auto& o : World::Get().objects)
        if (!o->destroyed() && o->activeInTree()) out.push_back(o.get());
    return out;
}

void CollectTree(const Object& root, bool includeInactive, std::vector<const Object*>& out) {
    if (!includeInactive && !root.activeInTree()) return;
    out.push_back(&root);
    for (Object* ch : root.children()) CollectTree(*ch, includeInactive, out);
}

}  // namespace detail

using detail::World;

// ======================= Component =======================

Component::~Component() = default;

Object& Component::object() const {
    CheckAlive();
    return *object_;
}

void Component::SetEnabled(bool value) {
    CheckAlive();
    World::Get().SetEnabled(*this, value);
}

bool Component::activeAndEnabled() const {
    CheckAlive();
    return enabled_ && object_->activeInTree();
}

bool Component::pendingDestroy() const {
    if (destroyed()) return false;
    return destroyRequested_ || object_->pendingDestroy();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    return qf::StartRoutine(*this, std::move(routine), std::move(name));
}
void Component::StopRoutine(const RoutineHandle& handle) {
    qf::StopRoutine(handle);
}
void Component::StopRoutine(std::string_view name) {
    qf::StopRoutine(*this, name);
}
void Component::StopAllRoutines() {
    qf::StopAllRoutines(*this);
}
void Component::CallAfter(std::function<void()> fn, float seconds) {
    qf::CallAfter(*this, std::move(fn), seconds);
}
void Component::CancelCalls() {
    qf::CancelCalls(*this);
}

// ======================= Object =======================

Object::Object(PrivateTag, std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

void Object::CheckLive() const {
    CheckAlive();
}

Object& Object::Create(std::string name) {
    return World::Get().NewObject(std::move(name), nullptr);
}

Object& Object::Create(std::string name, Object& parent) {
    parent.CheckLive();
    return World::Get().NewObject(std::move(name), &parent);
}

const std::string& Object::name() const {
    CheckLive();
    return name_;
}
void Object::SetName(std::string name) {
    CheckLive();
    name_ = std::move(name);
}
const std::string& Object::tag() const {
    CheckLive();
    return tag_;
}
void Object::SetTag(std::string tag) {
    CheckLive();
    tag_ = std::move(tag);
}
bool Object::CompareTag(std::string_view tag) const {
    CheckLive();
    return tag_ == tag;
}
int Object::layer() const {
    CheckLive();
    return layer_;
}
void Object::SetLayer(int layer) {
    CheckLive();
    if (layer < 0 || layer >= Layers::kCount)
        throw ArgumentError("layer " + std::to_string(layer) + " is outside 0..31");
    layer_ = layer;
}

bool Object::activeOwn() const {
    CheckLive();
    return activeOwn_;
}
bool Object::activeInTree() const {
    CheckLive();
    return activeInTree_;
}
void Object::SetActive(bool value) {
    CheckLive();
    World::Get().SetActive(*this, value);
}
bool Object::pendingDestroy() const {
    return !destroyed() && destroyRequested_;
}
bool Object::survivesLoads() const {
    CheckLive();
    return survive_;
}

// ---- transform ----

namespace {
bool Refuse(const Object& o, const char* what) {
    Log::Warning("object \"" + o.name() + "\": non-finite " + what + " ignored");
    return true;
}
Vector3 SafeDivide(Vector3 a, Vector3 s) {
    return {s.x != 0 ? a.x / s.x : 0.0f, s.y != 0 ? a.y / s.y : 0.0f, s.z != 0 ? a.z / s.z : 0.0f};
}
}  // namespace

Vector3 Object::localPosition() const {
    CheckLive();
    return localPosition_;
}
void Object::SetLocalPosition(Vector3 p) {
    CheckLive();
    if (!p.IsFinite() && Refuse(*this, "position")) return;
    localPosition_ = p;
}
Vector3 Object::position() const {
    CheckLive();
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Object::SetPosition(Vector3 p) {
    CheckLive();
    if (!p.IsFinite() && Refuse(*this, "position")) return;
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}
Quaternion Object::localRotation() const {
    CheckLive();
    return localRotation_;
}
void Object::SetLocalRotation(Quaternion q) {
    CheckLive();
    if (!q.IsFinite() && Refuse(*this, "rotation")) return;
    localRotation_ = q.normalized();
}
Quaternion Object::rotation() const {
    CheckLive();
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
void Object::SetRotation(Quaternion q) {
    CheckLive();
    if (!q.IsFinite() && Refuse(*this, "rotation")) return;
    q = q.normalized();
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q;
}
Vector3 Object::localEulerAngles() const {
    return localRotation().eulerAngles();
}
void Object::SetLocalEulerAngles(Vector3 e) {
    CheckLive();
    if (!e.IsFinite() && Refuse(*this, "rotation")) return;
    localRotation_ = Quaternion::Euler(e);
}
Vector3 Object::eulerAngles() const {
    return rotation().eulerAngles();
}
void Object::SetEulerAngles(Vector3 e) {
    CheckLive();
    if (!e.IsFinite() && Refuse(*this, "rotation")) return;
    SetRotation(Quaternion::Euler(e));
}
Vector3 Object::localScale() const {
    CheckLive();
    return localScale_;
}
void Object::SetLocalScale(Vector3 s) {
    CheckLive();
    if (!s.IsFinite() && Refuse(*this, "scale")) return;
    localScale_ = s;
}
Vector3 Object::lossyScale() const {
    CheckLive();
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}
Vector3 Object::right() const {
    return rotation() * Vector3::right();
}
Vector3 Object::up() const {
    return rotation() * Vector3::up();
}
Vector3 Object::forward() const {
    return rotation() * Vector3::forward();
}
void Object::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Object::TransformPoint(Vector3 p) const {
    CheckLive();
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}
Vector3 Object::InverseTransformPoint(Vector3 w) const {
    CheckLive();
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(w) : w;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}
Vector3 Object::TransformDirection(Vector3 d) const {
    return rotation() * d;
}
Vector3 Object::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(rotation()) * d;
}
Vector3 Object::TransformVector(Vector3 v) const {
    CheckLive();
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}
Vector3 Object::InverseTransformVector(Vector3 v) const {
    CheckLive();
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Object::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}
void Object::LookAt(const Object& target, Vector3 worldUp) {
    LookAt(target.position(), worldUp);
}

void Object::Rotate(Vector3 e, Space space) {
    CheckLive();
    if (!e.IsFinite() && Refuse(*this, "rotation")) return;
    Quaternion q = Quaternion::Euler(e);
    if (space == Space::Self)
        localRotation_ = (localRotation_ * q).normalized();
    else
        SetRotation(q * rotation());
}
void Object::Rotate(Vector3 axis, float degrees, Space space) {
    CheckLive();
    if ((!axis.IsFinite() || !std::isfinite(degrees)) && Refuse(*this, "rotation")) return;
    Quaternion q = Quaternion::AngleAxis(degrees, space == Space::Self ? axis : axis);
    if (space == Space::Self)
        localRotation_ = (localRotation_ * q).normalized();
    else
        SetRotation(q * rotation());
}
void Object::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    CheckLive();
    if ((!point.IsFinite() || !axis.IsFinite() || !std::isfinite(degrees)) && Refuse(*this, "rotation")) return;
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}
void Object::Translate(Vector3 delta, Space space) {
    CheckLive();
    if (!delta.IsFinite() && Refuse(*this, "position")) return;
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// ---- hierarchy ----

Object* Object::parent() const {
    CheckLive();
    return parent_;
}
Object& Object::root() {
    CheckLive();
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}
int Object::childCount() const {
    CheckLive();
    return static_cast<int>(children_.size());
}
Object& Object::GetChild(int index) const {
    CheckLive();
    if (index < 0 || index >= static_cast<int>(children_.size()))
        throw ArgumentError("child index " + std::to_string(index) + " is out of range for \"" + name_ + "\"");
    return *children_[static_cast<size_t>(index)];
}
const std::vector<Object*>& Object::children() const {
    CheckLive();
    return children_;
}
bool Object::IsUnder(const Object& ancestor) const {
    CheckLive();
    for (const Object* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void Object::SetParent(Object* parent, bool keepWorld) {
    CheckLive();
    if (parent) {
        parent->CheckLive();
        if (parent->IsUnder(*this))
            throw ArgumentError("object \"" + name_ + "\" cannot be put under itself or its descendant");
    }
    if (parent_ == parent) return;
    Vector3 wp = position(), ws = lossyScale();
    Quaternion wr = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        localScale_ = parent ? SafeDivide(ws, parent->lossyScale()) : ws;
    }
    World::Get().RefreshDoomed(*this);
    World::Get().RefreshTree(*this);
}

int Object::siblingIndex() const {
    CheckLive();
    if (!parent_) {
        // Roots: their order among the roots in creation order.
        int i = 0;
        for (auto& o : World::Get().objects) {
            if (o.get() == this) return i;
            if (!o->destroyed() && !o->parent_) ++i;
        }
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Object::SetSiblingIndex(int index) {
    CheckLive();
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}
void Object::MoveToFirst() {
    SetSiblingIndex(0);
}
void Object::MoveToLast() {
    SetSiblingIndex(INT32_MAX);
}

Object* Object::Find(std::string_view path) const {
    CheckLive();
    if (path.empty()) return nullptr;
    const Object* cur = this;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Object* next = nullptr;
        for (Object* ch : cur->children_)
            if (ch->name_ == part) {
                next = ch;
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(cur);
}

// ---- components ----

void Object::AttachComponent(std::shared_ptr<Component> c, const ComponentType& type) {
    World::Get().Attach(*this, std::move(c), type);
}

int Object::componentCount() const {
    CheckLive();
    int n = 0;
    for (auto& c : components_)
        if (!c->destroyed()) ++n;
    return n;
}

Component& Object::GetComponentAt(int index) const {
    CheckLive();
    int n = 0;
    for (auto& c : components_) {
        if (c->destroyed()) continue;
        if (n++ == index) return *c;
    }
    throw ArgumentError("component index " + std::to_string(index) + " is out of range for \"" + name_ + "\"");
}

Object* Object::FindWithTag(std::string_view tag) {
    for (Object* o : detail::ActiveObjectsInCreationOrder())
        if (o->tag_ == tag) return o;
    return nullptr;
}
std::vector<Object*> Object::FindAllWithTag(std::string_view tag) {
    std::vector<Object*> out;
    for (Object* o : detail::ActiveObjectsInCreationOrder())
        if (o->tag_ == tag) out.push_back(o);
    return out;
}
Object* Object::FindNamed(std::string_view name) {
    for (Object* o : detail::ActiveObjectsInCreationOrder())
        if (o->name_ == name) return o;
    return nullptr;
}

// ======================= layers =======================

namespace {
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = {"Default"};
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& names = LayerNames();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}
std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) throw ArgumentError("layer " + std::to_string(layer) + " is outside 0..31");
    return LayerNames()[static_cast<size_t>(layer)];
}
void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) throw ArgumentError("layer " + std::to_string(layer) + " is outside 0..31");
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}
uint32_t Layers::Bit(int layer) {
    if (layer < 0 || layer >= kCount) throw ArgumentError("layer " + std::to_string(layer) + " is outside 0..31");
    return 1u << layer;
}
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}
void Layers::ResetNames() {
    LayerNames() = {};
    LayerNames()[0] = "Default";
}

// ======================= creation and destruction =======================

namespace {
void CheckCopyable(const Object& o) {
    for (int i = 0; i < o.componentCount(); ++i) {
        const Component& c = o.GetComponentAt(i);
        if (!c.type().clone)
            throw InvalidOperationError("Instantiate: component " + c.typeName() + " of \"" + o.name() +
                                        "\" cannot be copied");
    }
    for (Object* ch : o.children()) CheckCopyable(*ch);
}
}  // namespace

namespace detail {

struct CloneWork {
    RefRemap map;
    std::vector<Component*> components;
    Object* root = nullptr;  // the copy's root, as soon as it exists
};

static Object& CloneTree(World& w, const Object& src, Object* parent, CloneWork& work) {
    Object& o = w.NewObject(src.name(), parent);
    if (!parent) work.root = &o;
    o.SetTag(src.tag());
    o.SetLayer(src.layer());
    o.SetLocalPosition(src.localPosition());
    o.SetLocalRotation(src.localRotation());
    o.SetLocalScale(src.localScale());
    if (!src.activeOwn()) o.SetActive(false);  // no callbacks: nothing on it is created yet
    work.map.Add(src, o);
    for (int i = 0; i < src.componentCount(); ++i) {
        const Component& c = src.GetComponentAt(i);
        std::shared_ptr<Component> copy = c.type().clone(c);
        Component* raw = copy.get();
        w.Attach(o, std::move(copy), c.type());
        work.map.Add(c, *raw);
        work.components.push_back(raw);
    }
    for (Object* ch : src.children()) CloneTree(w, *ch, &o, work);
    return o;
}

Object& InstantiateAndMap(const Object& original, Object* parent, bool keepWorld, const Component* find,
                          Component** found) {
    original.CheckAlive();
    if (parent) parent->CheckAlive();
    CheckCopyable(original);
    World& w = World::Get();
    Vector3 wp = original.position();
    Quaternion wr = original.rotation();
    CloneWork work;
    ++w.suppressCreate;
    Object* copy = nullptr;
    try {
        copy = &CloneTree(w, original, nullptr, work);
        copy->SetName(original.name() + "(Clone)");
        copy->SetPosition(wp);
        copy->SetRotation(wr);
        if (parent) {
            copy->SetParent(parent, keepWorld);
            if (!keepWorld) {
                copy->SetLocalPosition(original.localPosition());
                copy->SetLocalRotation(original.localRotation());
            }
        }
        for (Component* c : work.components)
            if (c->type().remap) c->type().remap(*c, work.map);
    } catch (...) {
        // A copy that failed half-way (a component's copy threw) leaves nothing behind.
        --w.suppressCreate;
        if (work.root) w.DestroyTree(*work.root);
        throw;
    }
    --w.suppressCreate;
    w.ComputeTreeFlags(*copy);
    if (find && found) {
        EngineObject* e = work.map.Find(find->handleIndex(), find->handleGeneration());
        *found = dynamic_cast<Component*>(e);
    }
    Ref<Object> keep(copy);
    w.RunCreates(*copy);
    if (!keep.alive()) throw MissingReferenceError("Instantiate: the copy was destroyed by its own creation");
    return *copy;
}

}  // namespace detail

Object& Instantiate(const Object& original) {
    return detail::InstantiateAndMap(original, nullptr, false, nullptr, nullptr);
}

Object& Instantiate(const Object& original, Object* parent, bool keepWorld) {
    return detail::InstantiateAndMap(original, parent, keepWorld, nullptr, nullptr);
}

Object& Instantiate(const Object& original, Vector3 position, Quaternion rotation, Object* parent) {
    World& w = World::Get();
    ++w.suppressCreate;
    Object* copy = nullptr;
    // Place before the creation callbacks run, so OnCreate sees the final placement.
    try {
        copy = &detail::InstantiateAndMap(original, parent, true, nullptr, nullptr);
        copy->SetPosition(position);
        copy->SetRotation(rotation);
    } catch (...) {
        --w.suppressCreate;
        throw;
    }
    --w.suppressCreate;
    Ref<Object> keep(copy);
    w.RunCreates(*copy);
    if (!keep.alive()) throw MissingReferenceError("Instantiate: the copy was destroyed by its own creation");
    return *copy;
}

std::string ToText(const Object& object) {
    return object.destroyed() ? std::string() : object.name();
}
std::string ToText(const Object* object) {
    return object ? ToText(*object) : std::string();
}

void Destroy(Object& object) {
    World::Get().Destroy(object);
}
void Destroy(Component& component) {
    World::Get().Destroy(component);
}
void DestroyNow(Object& object) {
    World::Get().DestroyNow(object);
}
void DestroyNow(Component& component) {
    World::Get().DestroyNow(component);
}

// ======================= named messages =======================

void SendNamed(Object& target, std::string_view message, std::string_view argument) {
    target.CheckAlive();
    if (message != "OnAnimatorEvent")
        throw ArgumentError("SendNamed: no receiver interface for message \"" + std::string(message) + "\"");
    std::vector<Ref<Component>> receivers;
    for (int i = 0; i < target.componentCount(); ++i) {
        Component& c = target.GetComponentAt(i);
        if (dynamic_cast<IAnimatorEventReceiver*>(&c)) receivers.emplace_back(&c);
    }
    for (auto& r : receivers) {
        Component* c = r.tryGet();
        if (!c) continue;
        World::Get().Guard(*c, [&] { dynamic_cast<IAnimatorEventReceiver*>(c)->OnAnimatorEvent(argument); });
    }
}

}  // namespace qf
