#pragma once
// One list of the game state a restart of the executable forgets: every game singleton and static registry enters
// it when it first holds state, and ForgetAllSingletons() forgets them all. The engine's world (ResetWorld), the
// save, the data folder and the resources root are not in it.
// Main thread only.
#include <memory>

// Lists `forget` (idempotent: a function listed already keeps its place).
void RegisterSingleton(void (*forget)());

// Runs every listed function, the latest listed first. The list stays: a singleton made again after this needs no
// new entry, and forgetting what does not exist is a no-op.
void ForgetAllSingletons();

// The storage of a hand-written singleton T: made by `make` (a callable returning `new T(...)`, so that T's
// constructor may stay private) on first use, listed for ForgetAllSingletons().
template <class T>
class SingletonSlot {
public:
    template <class Make>
    static T& Get(Make&& make) {
        if (!instance_) {
            RegisterSingleton(&Forget);
            instance_.reset(make());
        }
        return *instance_;
    }
    // The next Get makes a fresh instance.
    static void Forget() { instance_.reset(); }

private:
    static inline std::unique_ptr<T> instance_;
};
