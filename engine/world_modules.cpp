/*
 * Plugs the world facilities into the engine through the same few registries: component types,
 * settings types, per-frame hooks and the callbacks of an engine module. InstallWorldModules is
 * the single entry and calls the installers in turn; navigation, physics, and camera with pools
 * have theirs here, the rest come from their own headers. Hook order is set by the number given to
 * AddHook, so physics can be installed before navigation and still step after it.
 */
#include "engine/world_modules.h"

#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/frame/engine.h"
#include "engine/ai/sensor.h"
#include "engine/ai/behaviour_tree.h"
#include "engine/animation/animator.h"
#include "engine/frame/modules.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_data.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/pool/pools.h"
#include "engine/render/camera.h"
#include "engine/render/drag_camera.h"
#include "engine/render/effects.h"
#include "engine/ui/ui.h"
#include "engine/tween/tween.h"

namespace qf {

namespace {

void InstallNavigation() {
    Components::Register<NavAgent>();
    Components::Register<NavObstacle>();
    Resources::RegisterSettings<NavMeshData>("NavMeshData");
    Engine::AddHook(
        FrameHook::Physics,
        [] {
            // The step runs only when IfBuilt finds a navigation world, so a scene without
            // navigation costs a pointer test here.
            if (auto* w = detail::NavWorld::IfBuilt()) w->Step();
        },
        -100);
    RegisterEngineModule("navigation", [] { detail::NavWorld::Reset(); }, [] { detail::NavWorld::Reset(); });
}

void InstallPhysics() {
    Components::Register<BoxCollider>();
    Components::Register<SphereCollider>();
    Components::Register<CapsuleCollider>();
    Components::Register<MeshCollider>();
    Components::Register<RigidBody>();
    Components::Register<ConeJoint>();
    Resources::RegisterSettings<PhysicsSettings>("PhysicsSettings");
    Engine::AddHook(FrameHook::Physics, [] { detail::PhysicsWorld::Get().Step(); }, 0);
    // Unlike navigation, which passes Reset for both callbacks, physics has a separate Teardown
    // for the second one.
    RegisterEngineModule("physics", [] { detail::PhysicsWorld::Reset(); }, [] { detail::PhysicsWorld::Teardown(); });
}

void InstallCameraAndPools() {
    Components::Register<Camera>();
    Components::Register<DragCamera>();
    InstallPoolModule();
}

}  // namespace

void InstallWorldModules() {
    // The flag outlives a world reset, so a later call adds no second copy of the hooks; with two
    // physics hooks the world would step twice per fixed step.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Within a fixed step hooks run by order: navigation -100, physics 0, sensors +100.
    InstallPhysics();
    InstallSensorModule();
    InstallNavigation();
    InstallCameraAndPools();
    // The tween phase, then behaviour trees (ticked by game code only).
    InstallTweenModule();
    InstallBehaviourTreeModule();
    // The animation phase: animators first, then particles and trails; image effects in the render phase.
    InstallAnimation();
    InstallRenderData();
    RegisterUIComponents();
}

}  // namespace qf
