#include "engine/frame/testing.h"

#include <cmath>

#include "engine/content/scene.h"
#include "engine/frame/engine.h"

namespace qf {

void RunFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) Engine::Step(dt);
}

void RunSeconds(double seconds, double dt) {
    if (!(dt > 0)) return;
    auto frames = static_cast<int64_t>(std::llround(seconds / dt));
    for (int64_t i = 0; i < frames; ++i) Engine::Step(dt);
}

TestWorld::TestWorld() {
    ResetWorld();
}
TestWorld::~TestWorld() {
    ResetWorld();
}

}  // namespace qf
