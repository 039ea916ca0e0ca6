#pragma once
// What a restart of the executable forgets: the engine's world and every game singleton and static registry.
// The key-value store (the save), the data folder and the resources root are the caller's to keep or replace.
#include "core/framework/singleton_registry.h"
#include "engine/content/scene.h"

inline void FreshGameProcess() {
    qf::ResetWorld();
    ForgetAllSingletons();
}

// Forgets every game singleton when made and again when gone, so a case neither sees nor leaves any.
struct ScopedFreshSingletons {
    ScopedFreshSingletons() { ForgetAllSingletons(); }
    ~ScopedFreshSingletons() { ForgetAllSingletons(); }
    ScopedFreshSingletons(const ScopedFreshSingletons&) = delete;
    ScopedFreshSingletons& operator=(const ScopedFreshSingletons&) = delete;
};
