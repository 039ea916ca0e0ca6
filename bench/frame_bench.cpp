// One empty frame of the loop with 1,000 objects carrying three components each.
#include <benchmark/benchmark.h>

#include "engine/frame/engine.h"
#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/content/scene.h"

namespace {

// Measures what the frame loop spends on calling components: three types with next to no work,
// each overriding a different hook (update, fixed step, after update), sit together on every
// object.
struct Mover : qf::Component {
    float t = 0;
    void OnUpdate() override { t += 1; }
};
struct Ticker : qf::Component {
    int n = 0;
    void OnFixedStep() override { ++n; }
};
struct Follower : qf::Component {
    float last = 0;
    void OnAfterUpdate() override { last += 1; }
};

void EmptyFrameWith1000Objects(benchmark::State& state) {
    // Objects left from an earlier run would add to the frame cost.
    qf::ResetWorld();
    for (int i = 0; i < 1000; ++i) {
        auto& o = qf::Object::Create("Unit");
        o.AddComponent<Mover>();
        o.AddComponent<Ticker>();
        o.AddComponent<Follower>();
    }
    // This step runs outside the timed loop, which keeps first-frame work out of the result.
    qf::Engine::Step(0.02);  // everything starts
    for (auto _ : state) qf::Engine::Step(0.02);
    qf::ResetWorld();
}
BENCHMARK(EmptyFrameWith1000Objects)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
