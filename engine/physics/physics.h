#pragma once
// Physics queries and world settings: ray and box casts, sphere and box overlaps, the layer collision matrix and
// ignored collider pairs. The simulation itself runs once per fixed step (see engine/README.md, "Physics").
#include <cstdint>
#include <limits>
#include <span>

#include "engine/base/math.h"
#include "engine/object/ref.h"

namespace qf {

class Object;
class Collider;
class RigidBody;

enum class ForceKind : uint8_t { Force, Acceleration, Impulse, VelocityChange };
// Whether a query sees trigger colliders: Default follows the settings' `queriesHitTriggers` (true).
enum class QueryTriggers : uint8_t { Default, Skip, Include };

// Every layer but 2.
constexpr uint32_t kDefaultQueryLayers = ~(1u << 2);
constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

// One query hit; all zero and empty when nothing was hit.
struct RayHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<RigidBody> body;
    Ref<Object> object;
};

class Physics {
public:
    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    // The closest hit along the ray within maxDistance. A ray that starts inside a solid box, sphere or capsule does
    // not hit that collider; one that starts on its surface hits it at distance 0.
    static bool CastRay(const Ray& ray, RayHit& hit, float maxDistance = kUnlimitedDistance,
                        uint32_t layers = kDefaultQueryLayers, QueryTriggers triggers = QueryTriggers::Default);
    // Sweeps a box; colliders it overlaps at the start count at distance 0 (normal = -direction, point zero).
    // Hits by distance, ties by collider id, at most out.size(); the count written is returned.
    static int CastBox(Vector3 center, Vector3 halfExtents, Vector3 direction, std::span<RayHit> out,
                       Quaternion orientation = Quaternion::identity(), float maxDistance = kUnlimitedDistance,
                       uint32_t layers = kDefaultQueryLayers, QueryTriggers triggers = QueryTriggers::Default);
    // Colliders whose shape touches the sphere / box, in ascending collider id, at most out.size().
    static int OverlapSphere(Vector3 center, float radius, std::span<Ref<Collider>> out,
                             uint32_t layers = kDefaultQueryLayers, QueryTriggers triggers = QueryTriggers::Default);
    static int OverlapBox(Vector3 center, Vector3 halfExtents, std::span<Ref<Collider>> out,
                          Quaternion orientation = Quaternion::identity(), uint32_t layers = kDefaultQueryLayers,
                          QueryTriggers triggers = QueryTriggers::Default);

    // Symmetric; covers contacts and triggers; dropped when either collider leaves the world. A collider that is
    // not in the world is ignored.
    static void IgnorePair(Collider& a, Collider& b, bool ignore = true);
    static bool IsPairIgnored(const Collider& a, const Collider& b);
    // The collision matrix (contacts and triggers only; queries take the caller's mask). Default: all collide.
    static void SetLayersCollide(int a, int b, bool collide);
    static bool LayersCollide(int a, int b);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Pushes every moved transform to the simulation now (normally done at each step).
    static void SyncTransforms();
    // Simulation steps run since the last reset.
    static int64_t stepCount();
};

}  // namespace qf
