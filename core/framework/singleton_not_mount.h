#pragma once
// Base of the plain-object singletons: the first access to Instance() creates T with its parameterless
// constructor (which may be private when T befriends this base); the instance then lives until the process ends
// or ForgetAllSingletons() forgets it.
#include <memory>

#include "core/framework/singleton_registry.h"

template <class T>
class SingletonBaseNotMount {
public:
    static T& Instance() {
        if (!instance) {
            RegisterSingleton(&ForgetInstance);
            instance = std::shared_ptr<T>(new T());
        }
        return *instance;
    }
    // The same instance as a shared reference, for handlers and routines that must keep it alive.
    static std::shared_ptr<T> SharedInstance() {
        Instance();
        return instance;
    }
    // Forgets the instance so that the next Instance() makes a fresh one (a restart; tests).
    static void ForgetInstance() { instance.reset(); }

protected:
    SingletonBaseNotMount() = default;
    ~SingletonBaseNotMount() = default;

    static inline std::shared_ptr<T> instance;
};
