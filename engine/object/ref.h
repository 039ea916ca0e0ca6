#pragma once
// Liveness handles for engine objects and components.
//
// Ref<T> is an index into the engine's slot table plus the generation the slot had when the handle was taken.
// Destroying an object bumps its slot's generation, so every older handle tests as gone (`alive()` false) and
// `get()` throws MissingReferenceError instead of reaching freed memory. A slot reused later gets a new
// generation, so a stale handle never sees the newcomer. Ref<T> is a plain value: copy it freely, store it in fields,
// compare it, hash it.
//
// Strong<T> shares ownership of the C++ object: its memory stays valid until the last Strong is dropped, even after
// the engine destroyed it (a bus handler left registered). Engine calls on such a dead object throw.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/errors.h"

namespace qf {

class EngineObject;

namespace detail {
struct Slot {
    EngineObject* ptr = nullptr;
    uint32_t generation = 1;
};
// Slot 0 is never handed out: a zero handle is the empty handle.
std::vector<Slot>& SlotTable();
[[noreturn]] void ThrowMissing(bool wasEmpty);
// A handle of U converts to a handle of T: U* converts to T* and U is not T itself (that is the copy).
template <class U, class T>
concept StrictlyConvertibleTo = std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>;
}  // namespace detail

// Common base of objects and components: identity (slot, generation) and shared ownership.
class EngineObject : public std::enable_shared_from_this<EngineObject> {
public:
    virtual ~EngineObject();

    // True once destruction has been carried out (the deferred pass or an immediate destroy).
    bool destroyed() const { return destroyed_; }
    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }
    // Throws MissingReferenceError when destroyed.
    void CheckAlive() const {
        if (destroyed_) detail::ThrowMissing(false);
    }

protected:
    EngineObject();
    // A copy is a new engine object with an identity of its own.
    EngineObject(const EngineObject&);
    EngineObject& operator=(const EngineObject&) { return *this; }

private:
    friend struct EngineAccess;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    bool destroyed_ = false;
};

namespace detail {
template <class T>
const EngineObject* AsEngineObject(const T* p) {
    if constexpr (std::is_base_of_v<EngineObject, T>) {
        return p;
    } else {
        return dynamic_cast<const EngineObject*>(p);
    }
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    Ref(T& p) { Assign(&p); }
    // Upcast from a handle of a derived type.
    template <detail::StrictlyConvertibleTo<T> U>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), index_(o.index_), generation_(o.generation_) {}

    // True while the object has not been destroyed.
    bool alive() const {
        if (index_ == 0) return false;
        auto& table = detail::SlotTable();
        return index_ < table.size() && table[index_].generation == generation_;
    }
    explicit operator bool() const { return alive(); }
    // True for the empty handle (never set), as opposed to a handle whose object is gone.
    bool empty() const { return index_ == 0; }

    // The live object; MissingReferenceError when empty or dead.
    T* get() const {
        if (!alive()) detail::ThrowMissing(index_ == 0);
        return ptr_;
    }
    // The live object or nullptr.
    T* tryGet() const { return alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // A handle of a more derived (or sibling interface) type; empty when the object is not one or is gone.
    template <class U>
    Ref<U> As() const {
        T* p = tryGet();
        if (!p) return {};
        return Ref<U>(dynamic_cast<U*>(p));
    }

    void reset() { *this = Ref(); }

    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return index_ == o.index_ && generation_ == o.generation_;
    }
    bool operator==(std::nullptr_t) const { return !alive(); }

private:
    template <class U>
    friend class Ref;

    void Assign(T* p) {
        if (!p) return;
        const EngineObject* e = detail::AsEngineObject(p);
        if (!e || e->destroyed() || e->handleIndex() == 0) {
            // A dead or unregistered object gives a handle that is already gone (not an empty one).
            index_ = UINT32_MAX;
            generation_ = 0;
            ptr_ = nullptr;
            return;
        }
        ptr_ = p;
        index_ = e->handleIndex();
        generation_ = e->handleGeneration();
    }

    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// Shared ownership of an engine object's memory; see the header comment.
template <class T>
class Strong {
public:
    Strong() = default;
    Strong(std::nullptr_t) {}
    explicit Strong(T* p) {
        if (!p) return;
        const EngineObject* e = detail::AsEngineObject(p);
        if (!e) return;
        auto owner = const_cast<EngineObject*>(e)->shared_from_this();
        ptr_ = std::shared_ptr<T>(owner, p);
    }
    explicit Strong(T& p) : Strong(&p) {}
    explicit Strong(const Ref<T>& r) : Strong(r.tryGet()) {}

    // True while the engine has not destroyed the object.
    bool alive() const {
        if (!ptr_) return false;
        const EngineObject* e = detail::AsEngineObject(ptr_.get());
        return e && !e->destroyed();
    }
    // The object's memory, valid while this Strong lives, alive or not.
    T* get() const { return ptr_.get(); }
    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    Ref<T> ref() const { return alive() ? Ref<T>(ptr_.get()) : Ref<T>(); }
    void reset() { ptr_.reset(); }

    bool operator==(const Strong& o) const { return ptr_ == o.ptr_; }

private:
    std::shared_ptr<T> ptr_;
};

}  // namespace qf

template <class T>
struct std::hash<qf::Ref<T>> {
    size_t operator()(const qf::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>()((uint64_t(r.index()) << 32) | r.generation());
    }
};
