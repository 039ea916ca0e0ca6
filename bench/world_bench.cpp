// Two sides of 150 capsule-bodied agents crossing a 40 × 60 m field through a block of carved boxes:
//   (a) the same bodies in a bare Bullet world, velocities set straight toward the goals;
//   (b) the engine's physics only (components, sync, step, write-back, contact bookkeeping);
//   (c) (b) with the crowd steering every body (simulated position from the body, goal, desired velocity back).
// Each run: 1 s of warm-up, then 20 s of game time (1000 fixed steps, one per frame), timed; median of 5 runs.
// Counters: ms per step, real-time factor, searches per second, agents within 1 m of their goal, and the smallest
// distance between two agents seen along the way.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "engine/navigation/bake.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/navigation.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/world_modules.h"

namespace {

// Keep this a multiple of 50: EngineRun times kSteps / 50 chunks of 50 steps, and Report divides
// by kSteps.
constexpr int kSteps = 1000;
constexpr int kWarmup = 50;
// The longest straight path, 14 m across and 56 m along, is about 57.7 m, or 16.5 s at this speed.
// It fits into the 21 s of a run if nothing holds the agent up.
constexpr float kSpeed = 3.5f;
constexpr float kDt = 0.02f;

struct Spawn {
    qf::Vector3 start, goal;
};

// 15 columns by 10 rows per side, 1 m apart. The goal is the start mirrored through the origin:
// (-7, 0, -19) heads for (7, 0, 19). The straight paths all cross at the centre, and each goal is
// the start of an agent on the other side.
std::vector<Spawn> Spawns() {
    std::vector<Spawn> out;
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 15; ++col) {
                float x = -7.0f + col;
                float z = (side == 0 ? -1.0f : 1.0f) * (19.0f + row);
                out.push_back({{x, 0, z}, {-x, 0, -z}});
            }
    return out;
}

// Centres of 1 m cubes resting on y = 0, from x = -11 to 11 in steps of 2, with z alternating
// between -1 and 1. Both the bare Bullet run and the engine runs use this list, so the layouts
// stay equal.
std::vector<qf::Vector3> Blocks() {
    std::vector<qf::Vector3> out;
    for (int i = 0; i < 12; ++i) out.push_back({-11.0f + 2.0f * i, 0.5f, (i % 2) ? 1.0f : -1.0f});
    return out;
}

// Baked on the first call and kept for the life of the process, so later runs reuse it. EngineRun
// asks for it during setup, outside the timed part.
const std::vector<uint8_t>& FieldTiles() {
    static const std::vector<uint8_t> tiles = [] {
        qf::NavGeometry g;
        // Half extents: the box is 40 by 1 by 60 with its top at y = 0. The blocks are not baked
        // in; EngineRun gives them NavObstacle components instead.
        g.AddBox({0, -0.5f, 0}, qf::Quaternion::identity(), {20, 0.5f, 30});
        qf::NavBakeSettings s;
        s.cellSize = 0.2f;
        s.tileSize = 48;
        // Matches the radius EngineRun gives its agents.
        s.agentRadius = 0.4f;
        return qf::BakeNavMesh(g, s);
    }();
    return tiles;
}

// Compares squared distances on the ground plane and takes one root at the end. It visits every
// pair, 44850 for 300 agents, so callers keep it out of the timed part. With fewer than two points
// it returns the root of the start value, about 31623.
float Smallest(const std::vector<qf::Vector3>& p) {
    float best = 1e9f;
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j) {
            float dx = p[i].x - p[j].x, dz = p[i].z - p[j].z;
            best = std::min(best, dx * dx + dz * dz);
        }
    return std::sqrt(best);
}

// The seconds must cover exactly kSteps steps. A run of 2 s gives 2 ms per step and a real-time
// factor of 20 / 2 = 10. SetIterationTime is what the UseManualTime registrations report.
void Report(benchmark::State& state, double seconds, int64_t searches, int arrived, float smallest) {
    state.SetIterationTime(seconds);
    state.counters["ms_per_step"] = seconds * 1000.0 / kSteps;
    state.counters["realtime_x"] = (kSteps * kDt) / seconds;
    state.counters["searches_per_s"] = static_cast<double>(searches) / (kSteps * kDt);
    state.counters["arrived"] = arrived;
    state.counters["min_dist"] = smallest;
}

// Full speed along the ground with no slowing down, and zero within 5 cm, which also avoids
// dividing by zero. An offset of (3, 0, 4) has length 5 and gives (2.1, 0, 2.8).
qf::Vector3 Toward(qf::Vector3 from, qf::Vector3 goal) {
    qf::Vector3 d = goal - from;
    d.y = 0;
    float m = d.magnitude();
    return m < 0.05f ? qf::Vector3::zero() : d * (kSpeed / m);
}

// ---- (a) bare Bullet ----

void BM_BareBullet(benchmark::State& state) {
    for (auto _ : state) {
        // The world keeps pointers to these four objects, so they are declared before it and
        // destroyed after it.
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity(btVector3(0, -9.81f, 0));
        btBoxShape groundShape(btVector3(20, 0.5f, 30));
        // Mass 0 makes the body static. There is no motion state, so transforms are set on and
        // read from the bodies directly.
        btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
        // Set before the body is added, because adding computes its bounds for the broadphase from
        // the current transform.
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(&ground);
        btBoxShape blockShape(btVector3(0.5f, 0.5f, 0.5f));
        std::vector<std::unique_ptr<btRigidBody>> blocks;
        for (auto b : Blocks()) {
            blocks.push_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &blockShape)));
            blocks.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.x, b.y, b.z)));
            world.addRigidBody(blocks.back().get());
        }
        // Bullet's capsule height leaves out the round ends: 1.0 + 2 * 0.3 = 1.6 in total, the
        // height EngineRun passes to its collider.
        btCapsuleShape capsule(0.3f, 1.0f);
        btCompoundShape compound;
        // Raises the capsule by half its height, so a body's origin lies at its feet as it does
        // for the engine's units.
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)), &capsule);
        btVector3 inertia;
        compound.calculateLocalInertia(1, inertia);
        auto spawns = Spawns();
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (auto& s : spawns) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &compound, inertia);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            auto& b = *bodies.back();
            b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.start.x, 0.01f, s.start.z)));
            // Only turning about the vertical axis is left, so the capsules can't tip over;
            // EngineRun freezes the same two axes.
            b.setAngularFactor(btVector3(0, 1, 0));
            // A body that has come to rest would otherwise fall asleep, and setting a velocity
            // does not wake it; sleeping bodies would also make the steps cheaper.
            b.setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(&b);
        }
        auto drive = [&] {
            for (size_t i = 0; i < bodies.size(); ++i) {
                btVector3 p = bodies[i]->getWorldTransform().getOrigin();
                qf::Vector3 v = Toward({p.x(), p.y(), p.z()}, spawns[i].goal);
                // The vertical speed is carried over, so gravity and ground contact keep working
                // while the steering sets x and z.
                bodies[i]->setLinearVelocity(btVector3(v.x, bodies[i]->getLinearVelocity().y(), v.z));
            }
            // With 0 as the substep limit Bullet takes one step of the given length per call,
            // without accumulating or interpolating time.
            world.stepSimulation(kDt, 0, kDt);
        };
        for (int i = 0; i < kWarmup; ++i) drive();
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) drive();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::vector<qf::Vector3> pos;
        int arrived = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            btVector3 p = bodies[i]->getWorldTransform().getOrigin();
            pos.push_back({p.x(), 0, p.z()});
            qf::Vector3 d = pos.back() - spawns[i].goal;
            if (d.magnitude() <= 1.0f) ++arrived;
        }
        // The world does not own the bodies, so they are taken out before their owners destroy
        // them.
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& b : blocks) world.removeRigidBody(b.get());
        world.removeRigidBody(&ground);
        Report(state, seconds, 0, arrived, Smallest(pos));
    }
}
BENCHMARK(BM_BareBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---- (b), (c) the engine ----

struct Driver : qf::Component {
    qf::Vector3 goal;
    qf::RigidBody* body = nullptr;
    // Null selects straight steering with Toward; when set, the crowd decides the velocity. Both
    // pointers refer to components on the same unit.
    qf::NavAgent* agent = nullptr;
    void OnFixedStep() override {
        qf::Object& o = object();
        if (agent) {
            // The body follows the crowd: simulated position from the body, desired velocity back.
            agent->SetSimulatedPosition(o.position());
            agent->MoveTo(goal);
            qf::Vector3 v = agent->desiredVelocity();
            body->SetVelocity({v.x, body->velocity().y, v.z});
        } else {
            qf::Vector3 v = Toward(o.position(), goal);
            body->SetVelocity({v.x, body->velocity().y, v.z});
        }
    }
};

// One setup serves both (b) and (c). Without the crowd, avoidance and divider are not used and no
// navigation data is loaded. The world is rebuilt for each iteration and cleared once more at the
// end.
void EngineRun(benchmark::State& state, bool crowd, qf::Avoidance avoidance, int divider) {
    qf::InstallWorldModules();
    qf::Log::ClearSinks();
    for (auto _ : state) {
        qf::ResetWorld();
        if (crowd) {
            qf::Navigation::AddTileSet(FieldTiles(), "field");
            qf::Navigation::SetStepDivider(divider);
        }
        qf::Object& ground = qf::Object::Create("Ground");
        ground.SetPosition({0, -0.5f, 0});
        // Full size here, against the half extents of the Bullet run: the same 40 by 1 by 60 box.
        ground.AddComponent<qf::BoxCollider>().SetSize({40, 1, 60});
        for (auto b : Blocks()) {
            qf::Object& block = qf::Object::Create("Block");
            block.SetPosition(b);
            block.AddComponent<qf::BoxCollider>();
            if (crowd) block.AddComponent<qf::NavObstacle>();
        }
        // Borrowed pointers to components of the current world; they are used only until the next
        // reset.
        std::vector<Driver*> drivers;
        for (auto& s : Spawns()) {
            qf::Object& unit = qf::Object::Create("Unit");
            unit.SetPosition({s.start.x, 0.01f, s.start.z});
            auto& body = unit.AddComponent<qf::RigidBody>();
            body.SetFreezeRotation(true, false, true);
            auto& cap = unit.AddComponent<qf::CapsuleCollider>();
            cap.SetCenter({0, 0.8f, 0});
            cap.SetRadius(0.3f);
            cap.SetHeight(1.6f);
            auto& d = unit.AddComponent<Driver>();
            d.goal = s.goal;
            d.body = &body;
            if (crowd) {
                auto& a = unit.AddComponent<qf::NavAgent>();
                // Wider than the 0.3 capsule, so the crowd plans with 10 cm of room around each
                // body.
                a.SetRadius(0.4f);
                a.SetSpeed(kSpeed);
                a.SetAcceleration(8);
                a.SetAvoidance(avoidance);
                // The rigid body moves and turns the unit. If the agent wrote the transform as
                // well, the two would compete for it; it only supplies a desired velocity to the
                // Driver.
                a.SetMovesObject(false);
                a.SetTurnsObject(false);
                d.agent = &a;
            }
            drivers.push_back(&d);
        }
        for (int i = 0; i < kWarmup; ++i) qf::Engine::Step(kDt);
        // Taken after the warm-up, so the searches of the first second are not counted.
        int64_t searches0 = qf::Navigation::searchCount();
        float smallest = 1e9f;
        double seconds = 0;
        // 20 chunks of 50 steps. The clock runs only around the stepping, so collecting positions
        // and comparing pairs cost nothing in the result. The smallest distance thus comes from 20
        // samples, one per second of game time.
        for (int chunk = 0; chunk < kSteps / 50; ++chunk) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 50; ++i) qf::Engine::Step(kDt);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::vector<qf::Vector3> pos;
            for (Driver* d : drivers) pos.push_back(d->object().position());
            smallest = std::min(smallest, Smallest(pos));
        }
        int arrived = 0;
        for (Driver* d : drivers) {
            qf::Vector3 p = d->object().position();
            p.y = 0;
            if ((p - d->goal).magnitude() <= 1.0f) ++arrived;
        }
        Report(state, seconds, qf::Navigation::searchCount() - searches0, arrived, smallest);
    }
    qf::ResetWorld();
}

void BM_EnginePhysics(benchmark::State& state) {
    EngineRun(state, false, qf::Avoidance::Low, 1);
}
BENCHMARK(BM_EnginePhysics)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The first argument is cast to Avoidance and the second is the crowd's step divider.
void BM_EngineCrowd(benchmark::State& state) {
    EngineRun(state, true, static_cast<qf::Avoidance>(state.range(0)), static_cast<int>(state.range(1)));
}
// Avoidance Low with every-step crowd (the default), then the knobs: no avoidance, and the step divider 2.
BENCHMARK(BM_EngineCrowd)->Args({1, 1})->Args({0, 1})->Args({1, 2})->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
