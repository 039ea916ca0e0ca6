#pragma once
// Objects: named nodes of the scene tree with a transform, a tag, a layer, an active switch and components.
//
// Pointers and references returned by lookups are valid for the duration of the current call; keep a Ref<T> for
// anything that must outlive it. Every call on a destroyed object throws MissingReferenceError.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace qf {

enum class Space { Self, World };

// The project's layer names (0..31) and 32-bit layer masks.
class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for a layer without a name; ArgumentError outside 0..31.
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static uint32_t Bit(int layer);
    // The mask of the named layers; unknown names are skipped.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static bool Contains(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
    // Only "Default" (layer 0) is named out of the box.
    static void ResetNames();
};

class Object;
namespace detail {
// The highest transform stamp on the object and its ancestors: it grows whenever a local position, rotation or
// scale, a parent or a layer changes anywhere up the chain.
uint64_t TransformStamp(const Object& o);
// Grows whenever a component is added to or removed from the object.
uint64_t ComponentStamp(const Object& o);
// One count for the whole world, for engine caches of tree order (the UI's draw and hit order): it grows on every
// creation, Destroy call and carried-out destruction of an object or component, SetParent, SetActive, sibling moves
// and SetEnabled. A frame without such changes leaves it as it was.
uint64_t HierarchyVersion();
}  // namespace detail

class Object final : public EngineObject {
public:
    // A new active root object in the current scene, at the origin.
    static Object& Create(std::string name = "Object");
    // A new active object under `parent` (local position zero, rotation identity, scale one).
    static Object& Create(std::string name, Object& parent);

    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // ---- identity ----
    const std::string& name() const;
    void SetName(std::string name);
    const std::string& tag() const;
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const;
    int layer() const;
    // 0..31, else ArgumentError.
    void SetLayer(int layer);

    // ---- activity ----
    bool activeOwn() const;
    bool activeInTree() const;
    void SetActive(bool value);
    // Destroy was called on this object or an ancestor and the end-of-frame pass has not carried it out yet.
    bool pendingDestroy() const;
    bool survivesLoads() const;

    // ---- transform (non-finite values are refused with a warning) ----
    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion localRotation() const;
    void SetLocalRotation(Quaternion q);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Degrees, each in [0, 360).
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(Vector3 e);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    Vector3 localScale() const;
    void SetLocalScale(Vector3 s);
    // Product of the scales up the tree (exact without rotated non-uniform scales).
    Vector3 lossyScale() const;
    Vector3 right() const;
    Vector3 up() const;
    Vector3 forward() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Rotation only.
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;
    // Rotation and scale, no position.
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;
    // Local space to world space: the parents' matrices times this object's translation * rotation * scale (exact
    // also with rotated non-uniform scales). worldToLocalMatrix() is its inverse.
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void LookAt(const Object& target, Vector3 worldUp = Vector3::up());
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void Translate(Vector3 delta, Space space = Space::Self);

    // ---- hierarchy ----
    Object* parent() const;
    Object& root();
    int childCount() const;
    // ArgumentError outside 0..childCount-1.
    Object& GetChild(int index) const;
    const std::vector<Object*>& children() const;
    // Null makes it a root. keepWorld true keeps its world placement, false keeps its local values.
    // Refused (ArgumentError) when `parent` is this object or one of its descendants.
    void SetParent(Object* parent, bool keepWorld = true);
    void SetParent(Object& parent, bool keepWorld = true) { SetParent(&parent, keepWorld); }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void MoveToFirst();
    void MoveToLast();
    // "/"-separated names of direct children, exact match, first in sibling order, inactive children included.
    Object* Find(std::string_view path) const;
    // True when `ancestor` is this object or above it.
    bool IsUnder(const Object& ancestor) const;

    // ---- components ----
    // Adds T; unless the object is inactive, OnCreate (then OnEnabled) run inside the call.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // First component that is a T (base class or interface), in component order.
    template <class T>
    T* Get() const;
    template <class T>
    std::vector<T*> GetAll() const;
    // This object, then its descendants depth-first in sibling order; inactive objects skipped unless asked.
    template <class T>
    T* FindInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAllInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <class T>
    T* FindInParents(bool includeInactive = false) const;
    int componentCount() const;
    Component& GetComponentAt(int index) const;

    // ---- world lookups (active objects, creation order) ----
    static Object* FindWithTag(std::string_view tag);
    static std::vector<Object*> FindAllWithTag(std::string_view tag);
    static Object* FindNamed(std::string_view name);

private:
    friend class detail::World;
    struct PrivateTag {};

public:
    explicit Object(PrivateTag, std::string name);

private:
    friend uint64_t detail::TransformStamp(const Object& o);
    friend uint64_t detail::ComponentStamp(const Object& o);
    void AttachComponent(std::shared_ptr<Component> c, const ComponentType& type);
    // Marks a transform, parent or layer change.
    void Touch();

    // World pose cache, valid while the chain stamp equals `key`.
    struct PoseCache {
        uint64_t key = 0;
        bool hasPosition = false, hasRotation = false, hasScale = false;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    uint64_t seq_ = 0;
    uint64_t stamp_ = 0;
    uint64_t componentStamp_ = 0;
    mutable PoseCache pose_;
    int running_ = 0;
    bool activeOwn_ = true;
    bool activeInTree_ = true;
    bool destroyRequested_ = false;  // Destroy was called on this object or an ancestor in its current tree
    bool destroyAsked_ = false;      // Destroy was called on this object itself
    bool survive_ = false;
};

// ---- creation and destruction ----

// Deep copy of `original` (inactive objects included) with handles inside the copied tree remapped to the copy;
// the copy's root is named "<name>(Clone)". OnCreate/OnEnabled of its active objects run inside the call.
Object& Instantiate(const Object& original);
Object& Instantiate(const Object& original, Object* parent, bool keepWorld = false);
Object& Instantiate(const Object& original, Vector3 position, Quaternion rotation, Object* parent = nullptr);
// Copies the component's object and returns the copy's matching component.
template <std::derived_from<Component> T>
T& Instantiate(const T& original, Object* parent = nullptr, bool keepWorld = false);

// Deferred to the end-of-frame pass; a second call is ignored.
void Destroy(Object& object);
void Destroy(Component& component);
// Carried out inside the call; InvalidOperationError when a callback of the object (or component) is running.
void DestroyNow(Object& object);
void DestroyNow(Component& component);

// How an object prints inside Format ("Trigger: {0}"): its name; a null or destroyed object prints "".
std::string ToText(const Object& object);
std::string ToText(const Object* object);

// Active objects' components that are a T, in object creation order then component order.
template <class T>
std::vector<T*> FindAll();
template <class T>
T* FindFirst();

// ======================= implementation =======================

namespace detail {
// Visits the active objects in creation order until `visit` returns false; objects made during the walk are not
// visited. No allocation: lookups that run every frame stay cheap.
void ForEachActiveObject(bool (*visit)(Object&, void*), void* context);
template <class Fn>
void ForEachActiveObject(Fn&& fn) {
    ForEachActiveObject([](Object& o, void* c) -> bool { return (*static_cast<std::remove_reference_t<Fn>*>(c))(o); },
                        &fn);
}
void CollectTree(const Object& root, bool includeInactive, std::vector<const Object*>& out);
Object& InstantiateAndMap(const Object& original, Object* parent, bool keepWorld, const Component* find,
                          Component** found);
}  // namespace detail

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from qf::Component");
    CheckAlive();
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c), detail::ComponentTypeOf<T>());
    return ref;
}

template <class T>
T* Object::Get() const {
    CheckAlive();
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetAll() const {
    CheckAlive();
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Object::FindInChildren(bool includeInactive) const {
    CheckAlive();
    std::vector<const Object*> tree;
    detail::CollectTree(*this, includeInactive, tree);
    for (const Object* o : tree)
        if (T* t = o->Get<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::FindAllInChildren(bool includeInactive) const {
    CheckAlive();
    std::vector<const Object*> tree;
    detail::CollectTree(*this, includeInactive, tree);
    std::vector<T*> out;
    for (const Object* o : tree)
        for (T* t : o->GetAll<T>()) out.push_back(t);
    return out;
}

template <class T>
T* Object::FindInParents(bool includeInactive) const {
    CheckAlive();
    for (const Object* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInTree_) continue;
        if (T* t = o->Get<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::Get() const {
    return object().Get<T>();
}
template <class T>
std::vector<T*> Component::GetAll() const {
    return object().GetAll<T>();
}
template <class T>
T* Component::FindInChildren(bool includeInactive) const {
    return object().FindInChildren<T>(includeInactive);
}
template <class T>
T* Component::FindInParents(bool includeInactive) const {
    return object().FindInParents<T>(includeInactive);
}

template <std::derived_from<Component> T>
T& Instantiate(const T& original, Object* parent, bool keepWorld) {
    Component* found = nullptr;
    detail::InstantiateAndMap(original.object(), parent, keepWorld, &original, &found);
    return static_cast<T&>(*found);
}

template <class T>
std::vector<T*> FindAll() {
    std::vector<T*> out;
    detail::ForEachActiveObject([&](Object& o) {
        for (T* t : o.GetAll<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* FindFirst() {
    T* found = nullptr;
    detail::ForEachActiveObject([&](Object& o) {
        found = o.Get<T>();
        return found == nullptr;
    });
    return found;
}

}  // namespace qf
