#include "engine/frame/testing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/errors.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/object/world.h"

namespace qf {

namespace {

// Debug builds check the world's bookkeeping after every test frame.
void StepChecked(double dt) {
    Engine::Step(dt);
    if constexpr (QF_DEBUG_BUILD != 0) ValidateWorld();
}

}  // namespace

void ValidateWorld() {
    std::string broken = detail::World::Get().Validate();
    if (!broken.empty()) throw InvalidOperationError("world invariant broken: " + broken);
}

void RunFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) StepChecked(dt);
}

void RunSeconds(double seconds, double dt) {
    if (!(dt > 0)) return;
    auto frames = static_cast<int64_t>(std::llround(seconds / dt));
    for (int64_t i = 0; i < frames; ++i) StepChecked(dt);
}

TestWorld::TestWorld() {
    ResetWorld();
}
TestWorld::~TestWorld() {
    if constexpr (QF_DEBUG_BUILD != 0) {
        // A destructor cannot throw: a broken world ends the test run with the reason, as an assertion would.
        std::string broken = detail::World::Get().Validate();
        if (!broken.empty()) {
            std::fprintf(stderr, "world invariant broken at the end of a test: %s\n", broken.c_str());
            std::abort();
        }
    }
    ResetWorld();
}

}  // namespace qf
