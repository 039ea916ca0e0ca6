#pragma once
// Components: behaviour attached to an Object. The engine calls the virtual callbacks below in the frame order
// documented in engine/README.md; every call is isolated (an exception is logged and the loop goes on).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/type_name.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"

namespace qf {

class Object;
class Component;
class RefRemap;

namespace detail {
class World;
}  // namespace detail

// What the engine knows about a component class: its short name and how to copy it.
struct ComponentType {
    std::string name;
    std::type_index type;
    // Copies a component of exactly this type (field values, `enabled`); null when the type cannot be copied.
    std::shared_ptr<Component> (*clone)(const Component&) = nullptr;
    // Rewrites handle fields through the type's `Describe(V&)` field list; null when it has none.
    void (*remap)(Component&, RefRemap&) = nullptr;
};

// A class opts out of copying (Instantiate of a live object) with `static constexpr bool kCopyable = false;`.
template <class T>
constexpr bool IsCopyableComponent() {
    if constexpr (requires { T::kCopyable; }) {
        return T::kCopyable && std::is_copy_constructible_v<T>;
    } else {
        return std::is_copy_constructible_v<T>;
    }
}

template <class T>
concept HasDescribe = requires(T& t, RefRemap& v) {
    t.Describe(v);
};

// Maps handles into an original tree to the matching objects and components of its copy.
class RefRemap {
public:
    void Add(const EngineObject& original, EngineObject& copy) {
        copies_[Key(original.handleIndex(), original.handleGeneration())] = &copy;
    }
    EngineObject* Find(uint32_t index, uint32_t generation) const {
        auto it = copies_.find(Key(index, generation));
        return it == copies_.end() ? nullptr : it->second;
    }

    template <class T>
    void Apply(Ref<T>& r) const {
        if (r.empty()) return;
        if (EngineObject* c = Find(r.index(), r.generation())) r = Ref<T>(dynamic_cast<T*>(c));
    }

    // Field visitor: handles and lists of handles are remapped, nested records are walked, the rest is kept.
    template <class T, class... Rest>
    void operator()(std::string_view, T& field, Rest&&...) {
        Visit(field);
    }

private:
    template <class T>
    void Visit(Ref<T>& r) {
        Apply(r);
    }
    template <class T>
    void Visit(std::vector<T>& list) {
        for (auto& x : list) Visit(x);
    }
    template <class T>
    void Visit(T& value) {
        if constexpr (HasDescribe<T>) value.Describe(*this);
    }

    // A handle's identity: slot index and generation.
    static uint64_t Key(uint32_t index, uint32_t generation) {
        return (static_cast<uint64_t>(index) << 32) | generation;
    }
    std::unordered_map<uint64_t, EngineObject*> copies_;
};

namespace detail {
template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type = [] {
        // The declared short name when the class has one, else its class name without namespaces.
        std::string name;
        if constexpr (HasTypeName<T>())
            name = std::string(qf::TypeName<T>());
        else
            name = ReadableTypeName(typeid(T));
        ComponentType t{std::move(name), std::type_index(typeid(T))};
        if constexpr (IsCopyableComponent<T>()) {
            t.clone = [](const Component& c) -> std::shared_ptr<Component> {
                return std::make_shared<T>(static_cast<const T&>(c));
            };
        }
        if constexpr (HasDescribe<T>) {
            t.remap = [](Component& c, RefRemap& m) { static_cast<T&>(c).Describe(m); };
        }
        return t;
    }();
    return type;
}
}  // namespace detail

class Component : public EngineObject {
public:
    ~Component() override;

    // The object this component sits on; MissingReferenceError once the component is destroyed.
    Object& object() const;
    // The per-component switch; distinct from the object's active state.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the tree.
    bool activeAndEnabled() const;
    // Destroy was called and the end-of-frame pass has not yet carried it out.
    bool pendingDestroy() const;
    bool started() const { return started_; }

    // The class's short name (no namespace), the key of the execution-order table.
    const std::string& typeName() const { return type_->name; }
    const ComponentType& type() const { return *type_; }
    // True when the runtime class is exactly T (not a subclass).
    template <class T>
    bool IsExactly() const {
        return std::type_index(typeid(*this)) == std::type_index(typeid(T));
    }

    // Shortcuts to the object's lookups (defined in object.h).
    template <class T>
    T* Get() const;
    template <class T>
    std::vector<T*> GetAll() const;
    template <class T>
    T* FindInChildren(bool includeInactive = false) const;
    template <class T>
    T* FindInParents(bool includeInactive = false) const;

    // ---- routines and delayed calls hosted here (engine/object/routine.h; rules in engine/README.md) ----
    // Starts `routine` and runs its first step inside the call. On an inactive object: an error log and an empty
    // handle (the routine never runs). MissingReferenceError once destroyed.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    template <class T>
    ValueRoutineHandle<T> StartRoutine(ValueRoutine<T> routine, std::string name = {}) {
        return detail::StartRoutine(*this, std::move(routine), std::move(name));
    }
    void StopRoutine(const RoutineHandle& handle);
    // Stops every routine of this component started under this name.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    // Live routines hosted here.
    int routineCount() const { return routines_; }
    // Runs `fn` once, `seconds` of scaled game time from now (at least the next frame; infinity never), in the routine
    // phase. Kept while the component is disabled or its object inactive; dropped when it is destroyed or on
    // CancelCalls.
    void CallAfter(std::function<void()> fn, float seconds);
    void CancelCalls();

    // ---- callbacks, called by the engine ----
    // Once, when the component is added to an active object (inside AddComponent) or when its object first becomes
    // active in the tree.
    virtual void OnCreate() {}
    // Every time the component becomes enabled on an active object (right after OnCreate the first time).
    virtual void OnEnabled() {}
    // Once, at the first start point where the component is enabled on an active object; before its first update.
    virtual void OnStart() {}
    // Every fixed step (0.02 s of game time by default).
    virtual void OnFixedStep() {}
    // Every frame.
    virtual void OnUpdate() {}
    // Every frame, after routines, tweens and animation.
    virtual void OnAfterUpdate() {}
    // When the component is disabled, its object deactivated, or before OnDestroyed.
    virtual void OnDisabled() {}
    // Once, when destruction is carried out (only for components that got OnCreate).
    virtual void OnDestroyed() {}
    // Application focus gained (true) or lost (false).
    virtual void OnFocusChanged(bool /*focused*/) {}
    // The application is quitting.
    virtual void OnQuit() {}

protected:
    Component() = default;
    // A copy takes the field values and the enabled switch, never the identity or the lifecycle state.
    Component(const Component& o) : EngineObject(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class detail::World;
    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint64_t seq_ = 0;
    int order_ = 0;
    int running_ = 0;   // callbacks of this component on the stack
    int routines_ = 0;  // live routines hosted here
    int calls_ = 0;     // pending delayed calls hosted here
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableSent_ = false;  // OnEnabled delivered and no OnDisabled since
    bool destroyRequested_ = false;
};

// Receivers of the named message "OnAnimatorEvent" (animation clip events).
class IAnimatorEventReceiver {
public:
    virtual ~IAnimatorEventReceiver() = default;
    virtual void OnAnimatorEvent(std::string_view eventName) = 0;
};

// Delivers a named message to every receiver on this one object (not its children), in component order, enabled or
// not, each call isolated. No receiver: nothing happens. Unknown message names throw ArgumentError.
void SendNamed(Object& target, std::string_view message, std::string_view argument);

}  // namespace qf
