#pragma once
// Base of the scene-object singletons (T is the derived component type).
//
// - Instance(): when there is no live instance, creates a root object named after T's short name (T declares
//   `static constexpr std::string_view kTypeName`) and adds a T to it; returns the instance.
// - Registration, when a T component is created: the first one becomes the instance and its object survives scene
//   loads; any later one (for example placed in a scene that is loaded again) destroys itself, the component only,
//   and the first one stays.
// - A destroyed instance counts as absent: `instance` is a liveness-checked handle.
// The returned reference is valid for the current call; keep `instance` (a handle) for anything longer.
#include <string>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/content/scene.h"
#include "engine/base/type_name.h"

template <class T>
class SingletonBase : public qf::Component {
public:
    static T& Instance() {
        if (!instance.alive()) {
            qf::Object& holder = qf::Object::Create(std::string(qf::TypeName<T>()));
            T& created = holder.AddComponent<T>();
            // Inside a scene builder creation callbacks are held back; the new component is the instance anyway,
            // and its own registration later recognises itself.
            if (!instance.alive()) Register(created);
        }
        return *instance.get();
    }

    // Empty until the first T registers; dead once that component is destroyed.
    static inline qf::Ref<T> instance;

protected:
    SingletonBase() = default;

    // The registration step. Derived singletons leave it alone.
    void OnCreate() final {
        T& self = static_cast<T&>(*this);
        if (instance.alive() && instance.get() != &self) {
            qf::Destroy(*this);
            return;
        }
        Register(self);
    }

private:
    static void Register(T& self) {
        instance = qf::Ref<T>(&self);
        qf::MarkSurviveLoads(self.object());
    }
};
