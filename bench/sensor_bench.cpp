// Range sensors on a crowd: 2 × 150 capsule-bodied units marching through each other on a box ground, each unit with
// two range sensors (radius 8 and 1.5), pulsing every fixed step or every 0.1 s; and the same field without sensors.
// Each run: 1 s of warm-up, then 20 s of game time (1000 fixed steps, one per frame), timed; median of 5 runs.
// Counters: ms per step and the reports per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/ai/sensor.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/world_modules.h"

namespace {

constexpr int kSteps = 1000;
constexpr int kWarmup = 50;
constexpr float kDt = 0.02f;

struct Marcher : qf::Component {
    qf::Vector3 goal;
    qf::RigidBody* body = nullptr;
    void OnFixedStep() override {
        qf::Vector3 d = goal - object().position();
        d.y = 0;
        qf::Vector3 v = d.magnitude() > 0.1f ? d.normalized() * 3.5f : qf::Vector3::zero();
        body->SetVelocity({v.x, body->velocity().y, v.z});
    }
};

void BM_RangeSensors(benchmark::State& state) {
    const int sensorsPerUnit = static_cast<int>(state.range(0));
    const float interval = static_cast<float>(state.range(1)) / 1000.0f;
    qf::InstallWorldModules();
    qf::Log::ClearSinks();
    int64_t reports = 0;
    for (auto _ : state) {
        qf::ResetWorld();
        qf::Object& ground = qf::Object::Create("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<qf::BoxCollider>().SetSize({40, 1, 60});
        ground.SetLayer(19);
        for (int side = 0; side < 2; ++side)
            for (int row = 0; row < 10; ++row)
                for (int col = 0; col < 15; ++col) {
                    float x = -7.0f + col, z = (side == 0 ? -1.0f : 1.0f) * (19.0f + row);
                    qf::Object& unit = qf::Object::Create("Unit");
                    unit.SetPosition({x, 0.01f, z});
                    auto& body = unit.AddComponent<qf::RigidBody>();
                    body.SetFreezeRotation(true, false, true);
                    auto& cap = unit.AddComponent<qf::CapsuleCollider>();
                    cap.SetCenter({0, 0.8f, 0});
                    cap.SetRadius(0.3f);
                    cap.SetHeight(1.6f);
                    auto& m = unit.AddComponent<Marcher>();
                    m.goal = {-x, 0, -z};
                    m.body = &body;
                    for (int s = 0; s < sensorsPerUnit; ++s) {
                        auto& sensor = unit.AddComponent<qf::RangeSensor>();
                        sensor.SetRadius(s == 0 ? 8.0f : 1.5f);
                        sensor.SetLayers(qf::LayerMask(~(1u << 19)));  // units, not the ground
                        sensor.SetPulseInterval(interval);
                        sensor.Subscribe(m, [&](qf::Ref<qf::Object>) { ++reports; },
                                         [&](qf::Ref<qf::Object>) { ++reports; });
                    }
                }
        for (int i = 0; i < kWarmup; ++i) qf::Engine::Step(kDt);
        reports = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) qf::Engine::Step(kDt);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        state.counters["ms_per_step"] = seconds * 1000.0 / kSteps;
        state.counters["reports_per_step"] = static_cast<double>(reports) / kSteps;
    }
    qf::ResetWorld();
}
// No sensors (the baseline), two per unit every step, two per unit every 0.1 s.
BENCHMARK(BM_RangeSensors)->Args({0, 0})->Args({2, 0})->Args({2, 100})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
