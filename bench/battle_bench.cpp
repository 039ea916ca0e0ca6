// A full battle on the shipped templates: 150 units a side, fifteen of each soldier kind, over 20 s of game time once
// both rows stand, against the floor of a bare Bullet world holding the same colliders (same shapes, poses, layers,
// triggers, kinematic or static) stepped the same number of physics steps, its unit colliders moved as the rows
// close in.
//
//   BM_Battle150v150     the battle; counters floor_ratio (battle wall time / bare step wall time, same steps) and
//                        realtime_factor (simulated seconds per wall second)
//   BM_BareStep150v150   the bare step alone
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/templates/template_field.h"
#include "combat/unit/character.h"
#include "engine/base/log.h"
#include "engine/frame/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kBattleSeconds = 20;
const char* const kKinds[] = {"Infantry", "Archer", "Calvary",  "Catapult",  "Suicide",
                              "IronFist", "Rocket", "Pirate",   "Berserker", "FireDragon"};

// One collider of the engine's world, as the bare world rebuilds it.
struct ColliderSpec {
    enum Kind { Box, Sphere, Capsule } kind = Box;
    qf::Vector3 size;  // box: full size; sphere: radius in x; capsule: radius in x, full height in y, axis in z
    qf::Vector3 position;
    qf::Quaternion rotation;
    bool trigger = false;
    bool moving = false;  // on a body (a unit's), so it moves with its unit
    int side = -1;
    int layer = 0;
};

// Both rows: five lines of thirty a side, each kind fifteen times, facing each other; the rows stand first.
void SpawnRows() {
    for (int side : {0, 1}) {
        int n = 0;
        for (int repeat = 0; repeat < 15; ++repeat) {
            for (const char* kind : kKinds) {
                const int line = n / 30, column = n % 30;
                const float x = -26.1f + 1.8f * static_cast<float>(column);
                const float z = (side == 0 ? -1.0f : 1.0f) * (12.0f + 2.0f * static_cast<float>(line));
                TemplateField::Spawn(std::string("Units/") + kind, side, {x, 0, z});
                ++n;
            }
        }
    }
    qf::RunFrames(30, kFrame);
}

TemplateField::Options BigField() { return TemplateField::Options{.ground = true, .bases = true, .width = 64, .length = 120}; }

std::vector<ColliderSpec> CaptureColliders() {
    std::vector<ColliderSpec> out;
    for (qf::Collider* c : qf::FindAll<qf::Collider>()) {
        qf::Object& o = c->object();
        if (!c->enabled() || !o.activeInTree()) continue;
        ColliderSpec s;
        const qf::Vector3 scale = o.lossyScale();
        if (auto* b = dynamic_cast<qf::BoxCollider*>(c)) {
            s.kind = ColliderSpec::Box;
            s.size = {b->size().x * scale.x, b->size().y * scale.y, b->size().z * scale.z};
        } else if (auto* sp = dynamic_cast<qf::SphereCollider*>(c)) {
            s.kind = ColliderSpec::Sphere;
            s.size = {sp->radius() * std::fmax(scale.x, std::fmax(scale.y, scale.z)), 0, 0};
        } else if (auto* cap = dynamic_cast<qf::CapsuleCollider*>(c)) {
            s.kind = ColliderSpec::Capsule;
            s.size = {cap->radius() * std::fmax(scale.x, scale.z), cap->height() * scale.y,
                      static_cast<float>(cap->axis())};
        } else {
            continue;
        }
        s.rotation = o.rotation();
        s.position = o.position() + o.rotation() * qf::Vector3(c->center().x * scale.x, c->center().y * scale.y,
                                                              c->center().z * scale.z);
        s.trigger = c->isTrigger();
        s.moving = c->body() != nullptr;
        if (Character* unit = o.FindInParents<Character>(true)) s.side = CharacterUtils::IsBase(*unit) ? -1 : unit->group;
        s.layer = o.layer();
        out.push_back(s);
    }
    return out;
}

// The bare world: the same colliders with the engine's layer matrix as Bullet's collision filter; unit colliders
// kinematic, moved each step toward the middle of the field at a marching speed until their rows meet.
double BareStep(const std::vector<ColliderSpec>& specs, int steps, float dt) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> objects;
    std::vector<const ColliderSpec*> movers;
    std::vector<btRigidBody*> moving;
    for (const ColliderSpec& s : specs) {
        switch (s.kind) {
            case ColliderSpec::Box:
                shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.size.x / 2, s.size.y / 2, s.size.z / 2)));
                break;
            case ColliderSpec::Sphere: shapes.push_back(std::make_unique<btSphereShape>(s.size.x)); break;
            case ColliderSpec::Capsule: {
                const float cylinder = std::fmax(s.size.y - 2 * s.size.x, 0.0f);
                const int axis = static_cast<int>(s.size.z);
                if (axis == 0) shapes.push_back(std::make_unique<btCapsuleShapeX>(s.size.x, cylinder));
                else if (axis == 2) shapes.push_back(std::make_unique<btCapsuleShapeZ>(s.size.x, cylinder));
                else shapes.push_back(std::make_unique<btCapsuleShape>(s.size.x, cylinder));
                break;
            }
        }
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        objects.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& b = *objects.back();
        b.setWorldTransform(btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                                        btVector3(s.position.x, s.position.y, s.position.z)));
        int flags = b.getCollisionFlags();
        if (s.moving) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.setCollisionFlags(flags);
        b.setActivationState(DISABLE_DEACTIVATION);
        int mask = 0;
        for (int l = 0; l < 32; ++l)
            if (qf::Physics::LayersCollide(s.layer, l)) mask |= 1 << l;
        world.addRigidBody(&b, 1 << s.layer, mask);
        if (s.moving && s.side >= 0) {
            movers.push_back(&s);
            moving.push_back(&b);
        }
    }
    constexpr float kSpeed = 3.0f;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        for (size_t k = 0; k < moving.size(); ++k) {
            btTransform tr = moving[k]->getWorldTransform();
            const float stop = movers[k]->side == 0 ? -1.0f : 1.0f;
            const float z = tr.getOrigin().z();
            const float dz = movers[k]->side == 0 ? std::fmin(kSpeed * dt, std::fmax(stop - z, 0.0f))
                                                  : -std::fmin(kSpeed * dt, std::fmax(z - stop, 0.0f));
            tr.getOrigin().setZ(z + dz);
            moving[k]->setWorldTransform(tr);
        }
        world.stepSimulation(dt, 0, dt);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (auto& o : objects) world.removeRigidBody(o.get());
    return seconds;
}

int StepsOf(double seconds) { return static_cast<int>(std::lround(seconds / qf::Time::fixedStep())); }

void BM_Battle150v150(benchmark::State& state) {
    for (auto _ : state) {
        qf::ScopedLogCapture quiet;
        TemplateField field(BigField());
        TemplateField::AddAiMode(CombatMode::Normal);
        SpawnRows();
        const std::vector<ColliderSpec> specs = CaptureColliders();
        for (Character* c : qf::FindAll<Character>())
            if (!CharacterUtils::IsBase(*c)) c->GiveCommand("MoveForward");
        const int frames = static_cast<int>(std::lround(kBattleSeconds / kFrame));
        auto t0 = std::chrono::steady_clock::now();
        qf::RunFrames(frames, kFrame);
        const double battle = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double bare = BareStep(specs, StepsOf(kBattleSeconds), qf::Time::fixedStep());
        state.SetIterationTime(battle);
        state.counters["floor_ratio"] = battle / bare;
        state.counters["realtime_factor"] = kBattleSeconds / battle;
        state.counters["wall_ms_per_sim_s"] = battle * 1000.0 / kBattleSeconds;
        state.counters["bare_ms_per_sim_s"] = bare * 1000.0 / kBattleSeconds;
        state.counters["colliders"] = static_cast<double>(specs.size());
    }
}
BENCHMARK(BM_Battle150v150)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(false);

void BM_BareStep150v150(benchmark::State& state) {
    for (auto _ : state) {
        qf::ScopedLogCapture quiet;
        TemplateField field(BigField());
        TemplateField::AddAiMode(CombatMode::Normal);
        SpawnRows();
        const std::vector<ColliderSpec> specs = CaptureColliders();
        const double bare = BareStep(specs, StepsOf(kBattleSeconds), qf::Time::fixedStep());
        state.SetIterationTime(bare);
        state.counters["bare_ms_per_sim_s"] = bare * 1000.0 / kBattleSeconds;
        state.counters["colliders"] = static_cast<double>(specs.size());
    }
}
BENCHMARK(BM_BareStep150v150)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
