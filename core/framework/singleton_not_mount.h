#pragma once
// Base of the plain-object singletons: the first access to Instance() creates T with its parameterless
// constructor; the instance then lives until the process ends.
#include <memory>

template <class T>
class SingletonBaseNotMount {
public:
    static T& Instance() {
        if (!instance) instance = std::make_shared<T>();
        return *instance;
    }
    // The same instance as a shared reference, for handlers and routines that must keep it alive.
    static std::shared_ptr<T> SharedInstance() {
        Instance();
        return instance;
    }
    // Tests only: forgets the instance so that the next Instance() makes a fresh one.
    static void ResetInstanceForTests() { instance.reset(); }

protected:
    SingletonBaseNotMount() = default;
    ~SingletonBaseNotMount() = default;

    static inline std::shared_ptr<T> instance;
};
