#pragma once
// Engine-internal: the physics world's bookkeeping. Bullet types stay in bullet_world.cpp.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/contacts.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"

namespace qf::detail {

struct BulletItem;  // one Bullet collision object (bullet_world.cpp)
struct BulletState;

enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };

// A collider's shape in world space as of the last sync.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 position;
    Quaternion rotation;
    Vector3 half;            // box half size
    float radius = 0;        // sphere, capsule
    float halfSegment = 0;   // capsule: half the distance between the cap centres
    int axis = 1;            // capsule axis in the shape's rotation
    Vector3 meshScale{1, 1, 1};
};

struct BodyRec;
struct JointRec;

struct ColliderRec {
    Collider* collider = nullptr;
    int64_t id = 0;
    BodyRec* body = nullptr;      // the body it belongs to; null: static
    BulletItem* item = nullptr;   // its own Bullet object (static, kinematic, a dynamic body's trigger)
    int child = -1;               // its index in the dynamic body's compound
    bool inWorld = false;         // registered (enabled on an active object)
    bool zeroScale = false;       // an axis below 1e-4: out of the simulation
    int layer = 0;                // as of the last sync
    bool trigger = false;         // as of the last build
    Vector3 scale{1, 1, 1};       // lossy scale as of the last sync
    Vector3 objPos;               // object pose as of the last push
    Quaternion objRot;
    const Object* parentSeen = nullptr;  // parent as of the last sync (re-attachment after SetParent)
    uint64_t stamp = 0;           // the object's chain transform stamp as of the last sync
    WorldShape shape;
    Vector3 bodyLocalPos;         // compound child pose relative to the body's object
    Quaternion bodyLocalRot;
    Vector3 prevPos;              // continuous bodies: the pose before the step
    Quaternion prevRot;
    std::vector<ColliderRec*> ignored;
    bool simulated() const { return inWorld && !zeroScale; }
};

struct BodyRec {
    RigidBody* body = nullptr;
    BulletItem* item = nullptr;   // dynamic: the Bullet rigid body (compound of its solid colliders)
    std::vector<ColliderRec*> colliders;
    BodyKind kind = BodyKind::Dynamic;
    Vector3 objPos;               // object pose as of the last push or write-back
    Quaternion objRot;
    uint64_t stamp = 0;           // the object's chain transform stamp as of the last push or write-back
    Vector3 kinematicVelocity;    // kinematic: velocity of the last move
    bool hasMove = false, hasTurn = false;
    Vector3 movePos;
    Quaternion turnRot;
    Vector3 goodPos;              // last finite pose
    Quaternion goodRot;
    bool nanLogged = false;
    bool compoundDirty = false;
    int layerSeen = 0;            // the object's layer as of the last sync
    std::vector<JointRec*> joints;  // joints with this body on either side
    int depth = 0;
};

struct JointRec {
    ConeJoint* joint = nullptr;
    void* constraint = nullptr;   // Bullet constraint while both bodies are dynamic
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
};

// One reportable overlapping pair of a step; `a` is the lower collider id.
struct PairRec {
    int64_t lo = 0, hi = 0;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Object> objA, objB;
    Ref<RigidBody> bodyA, bodyB;
    std::vector<ContactPoint> points;  // normals toward a
    Vector3 impulseA, impulseB;
    Vector3 velA, velB;
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    static PhysicsWorld* IfBuilt();
    static void Reset();
    static void Teardown();

    PhysicsWorld();
    ~PhysicsWorld();
    static ColliderRec* Rec(const Collider& c) { return c.rec_.p; }
    static BodyRec* Rec(const RigidBody& b) { return b.rec_.p; }

    // ---- lifecycle of components ----
    void AssignId(Collider& c);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);  // trigger flag or shape size
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void BodyChanged(RigidBody& b);     // kinematic flag, mass, gravity, freeze flags, continuous
    void AddJoint(ConeJoint& j);
    void RemoveJoint(ConeJoint& j);

    // ---- body access ----
    Vector3 Velocity(const RigidBody& b);
    void SetVelocity(RigidBody& b, Vector3 v);
    Vector3 AngularVelocity(const RigidBody& b);
    void SetAngularVelocity(RigidBody& b, Vector3 w);
    void ApplyForce(RigidBody& b, Vector3 f, ForceKind kind);
    void MoveTo(RigidBody& b, Vector3 p);
    void TurnTo(RigidBody& b, Quaternion q);

    // ---- step ----
    void Step();
    void Sync();

    // ---- settings ----
    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);
    bool LayersCollide(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    bool queriesHitTriggers = true;
    void IgnorePair(Collider& a, Collider& b, bool ignore);
    bool IsPairIgnored(const Collider& a, const Collider& b) const;
    int64_t steps = 0;

    // ---- queries (physics_queries.cpp) ----
    bool CastRay(const Ray& ray, RayHit& hit, float maxDistance, uint32_t layers, QueryTriggers t);
    int CastBox(Vector3 center, Vector3 half, Vector3 dir, std::span<RayHit> out, Quaternion rot, float maxDistance,
                uint32_t layers, QueryTriggers t);
    // Every collider touching the sphere / box, ascending id.
    void OverlapSphereAll(Vector3 center, float radius, uint32_t layers, QueryTriggers t,
                          std::vector<Collider*>& out);
    void OverlapBoxAll(Vector3 center, Vector3 half, Quaternion rot, uint32_t layers, QueryTriggers t,
                       std::vector<Collider*>& out);
    // Exact shape test of one collider against a sphere (as of the last sync).
    bool TouchesSphere(const ColliderRec& r, Vector3 center, float radius) const;
    bool TouchesBox(const ColliderRec& r, Vector3 center, Vector3 half, Quaternion rot) const;
    bool Queryable(const ColliderRec& r, uint32_t layers, QueryTriggers t) const;

    // ---- pair rules ----
    // Whether two colliders' overlap is reported, and as which kind.
    enum class PairKind { None, Contact, Trigger };
    PairKind KindOf(const ColliderRec& a, const ColliderRec& b) const;

    // Contact receivers per object (by handle), rebuilt when the object's component list changes.
    struct ReceiverLists {
        Ref<Object> object;
        uint64_t stamp = 0;
        std::vector<Ref<Component>> lists[6];
    };
    std::unordered_map<uint64_t, ReceiverLists> receivers;

    std::vector<ColliderRec*> colliders;  // registered, creation order
    std::vector<BodyRec*> bodies;
    std::vector<JointRec*> joints;

private:
    friend struct BulletState;
    // bullet_world.cpp
    void BtInit();
    void BtShutdown();
    void BtBuildCollider(ColliderRec& r);   // its own object (static, kinematic, trigger of a dynamic body)
    void BtBuildBody(BodyRec& b);           // the compound of a dynamic body
    void BtDestroy(BulletItem*& item);
    void BtPushCollider(ColliderRec& r);    // pose of its own object
    void BtPushBody(BodyRec& b);            // teleport a dynamic body
    void BtRefilter(BulletItem* item);
    void BtRefreshAabb(BulletItem* item);
    void BtStepSimulation(float dt);
    void BtCollectPairs(std::vector<PairRec>& out);
    void BtSweepContinuous(std::vector<PairRec>& out);
    void BtReadBody(BodyRec& b, Vector3& pos, Quaternion& rot, Vector3& vel, Vector3& ang) const;
    void BtSetBodyState(BodyRec& b, Vector3 pos, Quaternion rot, Vector3 vel, Vector3 ang);
    void BtUpdateJoint(JointRec& j);
    void LinkJoint(JointRec& j, BodyRec* a, BodyRec* b);
    void BtDestroyJoint(JointRec& j);
    void BtSetGravity();
    void BtCandidatesAabb(Vector3 lo, Vector3 hi, std::vector<ColliderRec*>& out) const;
    void BtCandidatesRay(Vector3 from, Vector3 to, std::vector<ColliderRec*>& out) const;
    bool BtMeshRay(const ColliderRec& r, Vector3 from, Vector3 to, float& fraction, Vector3& normal) const;
    bool BtMeshTouches(const ColliderRec& r, ShapeKind kind, Vector3 pos, Quaternion rot, Vector3 half,
                       float radius) const;
    bool BtSweepBox(const ColliderRec& r, Vector3 half, Quaternion rot, Vector3 from, Vector3 to, float& fraction,
                    Vector3& point, Vector3& normal) const;

    // physics_world.cpp
    void Attach(ColliderRec& r);
    void Detach(ColliderRec& r);
    void RebuildCollider(ColliderRec& r);
    void RebuildBody(BodyRec& b);
    void ComputeShape(ColliderRec& r);
    void DropIgnores(ColliderRec& r);
    void Deliver(std::vector<PairRec>& current);
    void CheckFinite();
    void WriteBack();
    BodyRec* FindBodyFor(const Collider& c) const;

    std::unique_ptr<BulletState> bt_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    uint32_t matrix_[32];
    int64_t nextId_ = 1;
    std::vector<PairRec> previous_;
};

ColliderRec* RecOf(const Collider& c);
BodyRec* RecOf(const RigidBody& b);

}  // namespace qf::detail
