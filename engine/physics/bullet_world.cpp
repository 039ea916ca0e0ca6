// The Bullet side of the physics world: collision objects, the step, manifolds, broadphase candidates, sweeps and
// ragdoll joints. The only file (with its sibling bullet_*.cpp) that includes Bullet.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/physics/physics_world.h"

namespace qf::detail {

namespace {

// Mirrors the engine's collider and body records as Bullet objects, steps them and turns Bullet's
// results back into engine terms. A collider built on its own becomes a body without mass, while a
// dynamic body becomes one compound of its solid colliders. The user pointer of both leads to a
// BulletItem, which maps a hit back to ColliderRecs. KindOf decides which colliders meet, first in
// the broadphase filter and again for single contacts and sweep hits. Poses are pushed in before a
// step, and pairs, velocities and poses are read out after it.
btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 Qf(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion Qf(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
// btTransform takes the rotation first, the reverse of the argument order here.
btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(Bt(q), Bt(p));
}

// Bullet also keeps contact points for shapes that are slightly apart. Up to this gap a point
// counts as touching.
constexpr float kContactSlop = 1e-4f;
constexpr float kFarDistance = 1e4f;

}  // namespace

// Owns the Bullet objects it points to, and BtDestroy frees them; collider, body and children are
// links to records owned elsewhere. Either collider is set, or body together with children. The
// compound's parts are kept in a list because Bullet does not delete the children of a compound.
struct BulletItem {
    btRigidBody* rb = nullptr;
    btCollisionShape* shape = nullptr;
    std::vector<btCollisionShape*> parts;  // compound children
    btTriangleMesh* mesh = nullptr;
    btDefaultMotionState* motion = nullptr;
    ColliderRec* collider = nullptr;       // a collider's own object
    BodyRec* body = nullptr;               // a dynamic body's compound
    std::vector<ColliderRec*> children;    // compound child index → collider

    // A collider's own item ignores the index. For a compound the index is the child's position,
    // and where Bullet gives none (-1) the answer is clear with a single child only: one child
    // gives children[0], three give null.
    ColliderRec* At(int index) const {
        if (collider) return collider;
        if (index < 0 || static_cast<size_t>(index) >= children.size()) return children.size() == 1 ? children[0] : nullptr;
        return children[index];
    }
};

namespace {

BulletItem* ItemOf(const btCollisionObject* o) {
    return o ? static_cast<BulletItem*>(o->getUserPointer()) : nullptr;
}

template <class Fn>
void ForEachCollider(const BulletItem& it, Fn&& fn) {
    if (it.collider) {
        fn(*it.collider);
        return;
    }
    for (ColliderRec* r : it.children)
        if (r) fn(*r);
}

// Takes the place of Bullet's own group and mask test. A pair of objects passes when at least one
// collider of the first may meet one of the second, so a compound can pass on account of a single
// child. BtCollectPairs therefore asks KindOf again for the two colliders at a contact.
struct PairFilter : btOverlapFilterCallback {
    PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        BulletItem* a = ItemOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        BulletItem* b = ItemOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;  // a query's temporary object
        bool any = false;
        ForEachCollider(*a, [&](ColliderRec& ra) {
            if (any) return;
            ForEachCollider(*b, [&](ColliderRec& rb) {
                if (!any && world->KindOf(ra, rb) != PhysicsWorld::PairKind::None) any = true;
            });
        });
        return any;
    }
};

// The caller owns the returned shape. A mesh gives null, as it has no convex form here.
btCollisionShape* MakeConvex(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            Vector3 h = s.half;
            auto* box = new btBoxShape(Bt(h));
            // Bullet's usual margin of 0.04 is too thick for a thin box, so it is limited to a
            // quarter of the smallest half extent. Half extents of 0.5, 0.02 and 0.5 give 0.005.
            // The outer size of the box stays the same.
            float m = std::min({0.04f, h.x * 0.25f, h.y * 0.25f, h.z * 0.25f});
            box->setMargin(std::max(0.0f, m));
            return box;
        }
        case ShapeKind::Sphere:
            return new btSphereShape(s.radius);
        case ShapeKind::Capsule:
            // Without a middle segment the capsule is just a sphere.
            if (s.halfSegment <= 0) return new btSphereShape(s.radius);
            // Bullet's height leaves out the round caps. A half segment of 0.5 with radius 0.3 is
            // passed as height 1 and is 1.6 long overall.
            if (s.axis == 0) return new btCapsuleShapeX(s.radius, 2 * s.halfSegment);
            if (s.axis == 2) return new btCapsuleShapeZ(s.radius, 2 * s.halfSegment);
            return new btCapsuleShape(s.radius, 2 * s.halfSegment);
        case ShapeKind::Mesh:
            break;
    }
    return nullptr;
}

}  // namespace

// The member order matters: the world is built from the addresses of the four members above it,
// and reverse destruction takes it down before them.
struct BulletState {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

PhysicsWorld::PhysicsWorld() {
    for (auto& m : matrix_) m = ~0u;
    BtInit();
}

PhysicsWorld::~PhysicsWorld() {
    // Components still registered (a reset between frames) lose their links; Bullet objects go with the state.
    for (JointRec* j : joints) {
        // Constraints refer to two rigid bodies, so they go before any body does.
        BtDestroyJoint(*j);
        // The component may outlive the world, and must not keep a pointer to the deleted record.
        if (j->joint) j->joint->rec_.p = nullptr;
        delete j;
    }
    // The joint records are gone by now, and BtDestroy would walk these pointers for a body's
    // item.
    for (BodyRec* b : bodies) b->joints.clear();
    for (ColliderRec* r : colliders) {
        BtDestroy(r->item);
        if (r->collider) r->collider->rec_.p = nullptr;
        delete r;
    }
    for (BodyRec* b : bodies) {
        BtDestroy(b->item);
        if (b->body) b->body->rec_.p = nullptr;
        delete b;
    }
    // Comes last, because BtDestroy removes its objects from the world held in this state.
    BtShutdown();
}

void PhysicsWorld::BtInit() {
    bt_ = std::make_unique<BulletState>();
    bt_->filter.world = this;
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    // Bullet then refreshes bounding boxes of active objects only during a step. A pose set by
    // hand on anything else needs updateSingleAabb, as BtPushCollider does.
    bt_->world.setForceUpdateAllAabbs(false);
    bt_->world.setGravity(Bt(gravity_));
}

void PhysicsWorld::BtShutdown() {
    bt_.reset();
}

void PhysicsWorld::BtSetGravity() {
    bt_->world.setGravity(Bt(gravity_));
    // Bullet keeps a gravity vector on each body, so bodies already built are given the new one.
    // Those without gravity keep their zero.
    for (BodyRec* b : bodies)
        if (b->item && b->body->useGravity()) b->item->rb->setGravity(Bt(gravity_));
}

// Safe to call with null, and leaves the caller's pointer null. The order is fixed by who refers
// to whom: constraints before the body, removal from the world before deletion, the compound's
// body before its shapes, and the mesh shape before the triangle data it reads. Joint records
// stay, so BtUpdateJoint can build their constraints again.
void PhysicsWorld::BtDestroy(BulletItem*& item) {
    if (!item) return;
    if (item->body)
        for (JointRec* j : item->body->joints) BtDestroyJoint(*j);
    bt_->world.removeRigidBody(item->rb);
    delete item->rb;
    delete item->motion;
    for (btCollisionShape* s : item->parts) delete s;
    delete item->shape;
    delete item->mesh;
    delete item;
    item = nullptr;
}

void PhysicsWorld::BtBuildCollider(ColliderRec& r) {
    BtDestroy(r.item);
    const WorldShape& s = r.shape;
    auto* it = new BulletItem();
    it->collider = &r;
    if (s.kind == ShapeKind::Mesh) {
        const MeshCollider* mc = r.collider->shapeSpec().mesh;
        const auto& v = mc->vertices();
        const auto& t = mc->triangles();
        // Fewer than three indices make no triangle. r.item is null after BtDestroy, and the other
        // methods take null as absent from the simulation.
        if (t.size() < 3) {
            delete it;
            return;
        }
        it->mesh = new btTriangleMesh();
        Vector3 c = r.collider->center();
        // Indices left over after the last full triangle are ignored: seven indices give triangles
        // at 0 and 3.
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // Offset and scale are baked into the vertices, the offset first: x = 1 with centre
            // 0.5 and scale 2 becomes 3. Pushing a pose does not update them, so a change of
            // either needs a rebuild.
            auto at = [&](int k) { return Bt(Vector3::Scale(s.meshScale, v[t[i + k]] + c)); };
            it->mesh->addTriangle(at(0), at(1), at(2));
        }
        it->shape = new btBvhTriangleMeshShape(it->mesh, true);
    } else {
        it->shape = MakeConvex(s);
    }
    BodyKind kind = r.body ? r.body->kind : BodyKind::Static;
    // A mesh keeps the object's origin; the other shapes sit at their centre.
    btTransform pose = s.kind == ShapeKind::Mesh ? Pose(r.objPos, r.objRot) : Pose(s.position, s.rotation);
    // Bullet reads the pose of a kinematic object from its motion state at each step, so moving
    // colliders need one. A static collider does without.
    if (kind != BodyKind::Static) it->motion = new btDefaultMotionState(pose);
    btRigidBody::btRigidBodyConstructionInfo info(0, it->motion, it->shape);
    it->rb = new btRigidBody(info);
    it->rb->setWorldTransform(pose);
    it->rb->setInterpolationWorldTransform(pose);
    int flags = it->rb->getCollisionFlags();
    // The kinematic case also covers a collider of a dynamic body that is built on its own: it
    // follows the poses pushed to it, and the solver does not move it.
    flags |= kind == BodyKind::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Contacts are still found, so the pair can be reported, but they push nothing.
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    it->rb->setCollisionFlags(flags);
    // Set before the body is added, since adding it can already ask the pair filter. With a null
    // pointer the filter would take it for a temporary query object and let the pair through.
    it->rb->setUserPointer(it);
    bt_->world.addRigidBody(it->rb);
    // An object that fell asleep would no longer have its pushed pose picked up by the step.
    if (kind != BodyKind::Static) it->rb->setActivationState(DISABLE_DEACTIVATION);
    r.item = it;
}

void PhysicsWorld::BtBuildBody(BodyRec& b) {
    // Keep the motion across a rebuild.
    btVector3 vel(0, 0, 0), ang(0, 0, 0);
    bool had = b.item != nullptr;
    if (had) {
        vel = b.item->rb->getLinearVelocity();
        ang = b.item->rb->getAngularVelocity();
    }
    BtDestroy(b.item);
    const RigidBody& rb = *b.body;
    const Object& o = rb.object();
    auto* it = new BulletItem();
    it->body = &b;
    auto* compound = new btCompoundShape(true);
    it->shape = compound;
    // Collects the smallest half extent among the parts. If it is still 1e9 after the loop, there
    // was no part to measure.
    float smallest = 1e9f;
    for (ColliderRec* r : b.colliders) {
        // Triggers and meshes do not join the compound, so a child index is not the collider's
        // index in b.colliders.
        if (!r->simulated() || r->trigger || r->shape.kind == ShapeKind::Mesh) continue;
        btCollisionShape* part = MakeConvex(r->shape);
        if (!part) continue;
        // parts, children and the compound grow in step. At relies on this to turn Bullet's child
        // index back into a collider.
        r->child = static_cast<int>(it->children.size());
        it->parts.push_back(part);
        it->children.push_back(r);
        compound->addChildShape(Pose(r->bodyLocalPos, r->bodyLocalRot), part);
        btVector3 lo, hi;
        part->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = (hi - lo) * 0.5f;
        smallest = std::min({smallest, ext.x(), ext.y(), ext.z()});
    }
    float mass = rb.mass();
    // With no solid collider there is no shape to derive the inertia from, so a tenth of the mass
    // serves on each axis: mass 2 gives 0.2.
    btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);
    if (!it->children.empty()) compound->calculateLocalInertia(mass, inertia);
    // No motion state is needed, because BtReadBody takes the pose straight from the rigid body.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound, inertia);
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    it->rb = new btRigidBody(info);
    btTransform pose = Pose(o.position(), o.rotation());
    it->rb->setWorldTransform(pose);
    it->rb->setInterpolationWorldTransform(pose);
    it->rb->setUserPointer(it);
    // Bullet multiplies linear motion by this factor per world axis. Freezing Y alone gives (1, 0,
    // 1), which lets no force or impulse move the body up or down.
    it->rb->setLinearFactor(btVector3(rb.freezePositionX() ? 0 : 1, rb.freezePositionY() ? 0 : 1,
                                      rb.freezePositionZ() ? 0 : 1));
    it->rb->setAngularFactor(btVector3(rb.freezeRotationX() ? 0 : 1, rb.freezeRotationY() ? 0 : 1,
                                       rb.freezeRotationZ() ? 0 : 1));
    // Must be set before addRigidBody, which otherwise gives the body the gravity of the world.
    if (!rb.useGravity()) it->rb->setFlags(it->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet's continuous test starts once a body moves further in a step than the threshold. With
    // a smallest half extent of 0.1, both the threshold and the swept sphere are 0.05, so the
    // sphere fits inside the thinnest part.
    if (rb.continuous() && smallest < 1e9f) {
        it->rb->setCcdMotionThreshold(smallest * 0.5f);
        it->rb->setCcdSweptSphereRadius(smallest * 0.5f);
    }
    bt_->world.addRigidBody(it->rb);
    if (!rb.useGravity()) it->rb->setGravity(btVector3(0, 0, 0));
    it->rb->setActivationState(DISABLE_DEACTIVATION);
    // Puts back the velocities read before the old body was deleted; on a first build they are
    // zero.
    it->rb->setLinearVelocity(vel);
    it->rb->setAngularVelocity(ang);
    b.item = it;
    // BtDestroy removed the constraints along with the old body, so they are built again now that
    // b.item points to the new one. The list is copied because BtUpdateJoint relinks the joint,
    // which may alter b.joints.
    std::vector<JointRec*> linked = b.joints;
    for (JointRec* j : linked) BtUpdateJoint(*j);
}

void PhysicsWorld::BtPushCollider(ColliderRec& r) {
    BulletItem* it = r.item;
    if (!it) return;
    btTransform pose = r.shape.kind == ShapeKind::Mesh ? Pose(r.objPos, r.objRot) : Pose(r.shape.position, r.shape.rotation);
    // A kinematic object gets the pose in its motion state as well, or the next step would read
    // the old one back.
    if (it->motion) it->motion->setWorldTransform(pose);
    it->rb->setWorldTransform(pose);
    // Left alone for kinematic objects: Bullet derives their velocity from the distance between
    // this older pose and the new one.
    if (!it->motion) it->rb->setInterpolationWorldTransform(pose);
    bt_->world.updateSingleAabb(it->rb);
}

void PhysicsWorld::BtPushBody(BodyRec& b) {
    if (!b.item) return;
    btTransform pose = Pose(b.objPos, b.objRot);
    b.item->rb->setWorldTransform(pose);
    b.item->rb->setInterpolationWorldTransform(pose);
    bt_->world.updateSingleAabb(b.item->rb);
    // The compound moves its children inside Bullet, but the records hold world poses of their
    // own. With the body at (1, 0, 0), unrotated, a child at local (0, 2, 0) gets (1, 2, 0).
    for (ColliderRec* r : b.colliders) {
        if (r->child < 0 || !r->simulated()) continue;
        r->shape.position = b.objPos + b.objRot * r->bodyLocalPos;
        // Normalized so that rounding in the product does not pile up in the rotation.
        r->shape.rotation = (b.objRot * r->bodyLocalRot).normalized();
    }
}

void PhysicsWorld::BtRefilter(BulletItem* item) {
    // The pair filter is asked when a pair forms, not at each step. A fresh proxy drops the old
    // pairs and has them judged again after a change that affects KindOf.
    if (item) bt_->world.refreshBroadphaseProxy(item->rb);
}

void PhysicsWorld::BtRefreshAabb(BulletItem* item) {
    if (item) bt_->world.updateSingleAabb(item->rb);
}

void PhysicsWorld::BtStepSimulation(float dt) {
    // Zero substeps makes Bullet take one step of exactly dt, with no time saved up and no
    // interpolation between steps. The caller therefore has to choose the step length. A dt of
    // practically zero makes no step.
    bt_->world.stepSimulation(dt, 0, dt);
}

void PhysicsWorld::BtReadBody(BodyRec& b, Vector3& pos, Quaternion& rot, Vector3& vel, Vector3& ang) const {
    // A body that has not been built reports its recorded pose and stands still.
    if (!b.item) {
        pos = b.objPos;
        rot = b.objRot;
        vel = ang = Vector3::zero();
        return;
    }
    const btRigidBody* rb = b.item->rb;
    pos = Qf(rb->getWorldTransform().getOrigin());
    rot = Qf(rb->getWorldTransform().getRotation());
    vel = Qf(rb->getLinearVelocity());
    ang = Qf(rb->getAngularVelocity());
}

// The interpolation values are replaced too, so nothing of the former motion remains in them.
// Unlike BtPushBody, this does not refresh the bounding box; BtRefreshAabb does that.
void PhysicsWorld::BtSetBodyState(BodyRec& b, Vector3 pos, Quaternion rot, Vector3 vel, Vector3 ang) {
    if (!b.item) return;
    btRigidBody* rb = b.item->rb;
    btTransform pose = Pose(pos, rot);
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    rb->setLinearVelocity(Bt(vel));
    rb->setAngularVelocity(Bt(ang));
    rb->setInterpolationLinearVelocity(Bt(vel));
    rb->setInterpolationAngularVelocity(Bt(ang));
}

void PhysicsWorld::ApplyForce(RigidBody& body, Vector3 f, ForceKind kind) {
    BodyRec* b = RecOf(body);
    if (!b || b->kind != BodyKind::Dynamic) return;
    // The rebuild comes before the force. Velocities survive it, but a force already gathered on
    // the old body would be lost.
    if (b->compoundDirty || !b->item) RebuildBody(*b);
    if (!b->item) return;
    btRigidBody* rb = b->item->rb;
    float mass = body.mass();
    switch (kind) {
        case ForceKind::Force:
            rb->applyCentralForce(Bt(f));
            break;
        case ForceKind::Acceleration:
            // Bullet divides by the mass, so multiplying first cancels it: acceleration 3 on mass
            // 2 is force 6, which comes out as 3 again. VelocityChange does the same with an
            // impulse.
            rb->applyCentralForce(Bt(f * mass));
            break;
        case ForceKind::Impulse:
            rb->applyCentralImpulse(Bt(f));
            break;
        case ForceKind::VelocityChange:
            rb->applyCentralImpulse(Bt(f * mass));
            break;
    }
}

// ---- pairs ----

namespace {

Vector3 VelocityOf(const ColliderRec& r) {
    if (!r.body) return Vector3::zero();
    // A kinematic velocity comes from the engine's record, that of a dynamic body from Bullet. A
    // collider with no body, or one not built yet, counts as at rest.
    if (r.body->kind == BodyKind::Kinematic) return r.body->kinematicVelocity;
    if (!r.body->item) return Vector3::zero();
    return Qf(r.body->item->rb->getLinearVelocity());
}

// Colliders marked for destruction, by themselves or with their object, give no more pairs even
// while Bullet still holds them.
bool Reportable(const ColliderRec& r) {
    const Collider& c = *r.collider;
    return r.simulated() && !c.pendingDestroy() && !c.object().pendingDestroy();
}

// The callers pass the collider with the lower id as a, so a pair is written in one way only.
// Velocities are copied at this moment, so later changes to the bodies do not alter the record.
void FillPair(PairRec& p, ColliderRec& a, ColliderRec& b, bool trigger) {
    p.lo = a.id;
    p.hi = b.id;
    p.trigger = trigger;
    p.a = Ref<Collider>(a.collider);
    p.b = Ref<Collider>(b.collider);
    p.objA = Ref<Object>(&a.collider->object());
    p.objB = Ref<Object>(&b.collider->object());
    if (a.body) p.bodyA = Ref<RigidBody>(a.body->body);
    if (b.body) p.bodyB = Ref<RigidBody>(b.body->body);
    p.velA = VelocityOf(a);
    p.velB = VelocityOf(b);
}

}  // namespace

void PhysicsWorld::BtCollectPairs(std::vector<PairRec>& out) {
    btCollisionDispatcher& d = bt_->dispatcher;
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        BulletItem* i0 = ItemOf(m->getBody0());
        BulletItem* i1 = ItemOf(m->getBody1());
        // Objects without an item belong to no collider and cannot be reported.
        if (!i0 || !i1) continue;
        const int points = m->getNumContacts();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kContactSlop) continue;
            ColliderRec* c0 = i0->At(pt.m_index0);
            ColliderRec* c1 = i1->At(pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !Reportable(*c0) || !Reportable(*c1)) continue;
            // Asked per collider, since the filter lets two compounds through for the sake of one
            // matching pair of children.
            PairKind kind = KindOf(*c0, *c1);
            if (kind == PairKind::None) continue;
            bool swap = c1->id < c0->id;
            ColliderRec& a = swap ? *c1 : *c0;
            ColliderRec& b = swap ? *c0 : *c1;
            // Points of one manifold usually belong to one collider pair: extend the last record.
            PairRec* rec = nullptr;
            // Only the last record is compared. Points that come in the order A-B, A-C, A-B give
            // three records.
            if (!out.empty() && out.back().lo == a.id && out.back().hi == b.id &&
                out.back().trigger == (kind == PairKind::Trigger))
                rec = &out.back();
            if (!rec) {
                out.emplace_back();
                rec = &out.back();
                FillPair(*rec, a, b, kind == PairKind::Trigger);
            }
            // Trigger pairs carry no points and no impulses.
            if (kind == PairKind::Trigger) continue;
            Vector3 normal = Qf(pt.m_normalWorldOnB);  // toward body 0
            // After the swap the record's first collider is Bullet's second, so the normal is
            // turned to point toward it again.
            if (swap) normal = -normal;
            // At most four points are stored per record, while the impulses below are summed over
            // all of them.
            if (rec->points.size() < 4)
                rec->points.push_back({Qf(pt.getPositionWorldOnB()), normal, pt.getDistance()});
            // The normal points toward a, so a is pushed along it and b the other way: normal (0,
            // 1, 0) with impulse 3 adds (0, 3, 0) to a and (0, -3, 0) to b.
            Vector3 impulse = normal * pt.getAppliedImpulse();
            rec->impulseA += impulse;
            rec->impulseB -= impulse;
        }
    }
}

namespace {

// Gathers triggers alone. The same collider may be listed more than once, and the caller sorts
// that out.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world = nullptr;
    const ColliderRec* self = nullptr;
    std::vector<ColliderRec*> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        BulletItem* it = ItemOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!it) return false;
        bool any = false;
        ForEachCollider(*it, [&](ColliderRec& r) {
            if (!any && world->KindOf(*self, r) == PhysicsWorld::PairKind::Trigger) any = true;
        });
        return any;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        BulletItem* it = ItemOf(result.m_hitCollisionObject);
        if (!it) return 1;
        // For a compound Bullet passes the child's index in m_triangleIndex. Without shape info -1
        // goes to At, which then answers only if the collider is certain.
        int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* r = it->At(index);
        if (r && world->KindOf(*self, *r) == PhysicsWorld::PairKind::Trigger) hits.push_back(r);
        return 1;  // keep every hit along the sweep
    }
};

}  // namespace

// A fast body can pass a thin trigger between two steps: sweep its colliders from the last pose.
void PhysicsWorld::BtSweepContinuous(std::vector<PairRec>& out) {
    for (BodyRec* b : bodies) {
        if (b->kind != BodyKind::Dynamic || !b->body->continuous()) continue;
        for (ColliderRec* r : b->colliders) {
            if (!Reportable(*r) || r->shape.kind == ShapeKind::Mesh) continue;
            std::unique_ptr<btCollisionShape> shape(MakeConvex(r->shape));
            auto* convex = dynamic_cast<btConvexShape*>(shape.get());
            if (!convex) continue;
            // Moves shorter than 1e-6 are not swept (the limit is squared), nor is a turn on the
            // spot.
            if ((r->shape.position - r->prevPos).sqrMagnitude() < 1e-12f) continue;
            SweepCollector cb;
            cb.world = this;
            cb.self = r;
            bt_->world.convexSweepTest(convex, Pose(r->prevPos, r->prevRot), Pose(r->shape.position, r->shape.rotation),
                                       cb);
            for (ColliderRec* h : cb.hits) {
                if (!Reportable(*h)) continue;
                bool swap = h->id < r->id;
                ColliderRec& a = swap ? *h : *r;
                ColliderRec& c = swap ? *r : *h;
                // The contact points may already have yielded this trigger, or an earlier hit of
                // this sweep did, so the whole list is searched before a record is added.
                bool present = std::any_of(out.begin(), out.end(), [&](const PairRec& p) {
                    return p.lo == a.id && p.hi == c.id && p.trigger;
                });
                if (present) continue;
                out.emplace_back();
                FillPair(out.back(), a, c, true);
            }
        }
    }
}

// ---- joints ----

void PhysicsWorld::BtDestroyJoint(JointRec& j) {
    if (!j.constraint) return;
    auto* c = static_cast<btTypedConstraint*>(j.constraint);
    // Taken out of the world before deletion, or the next step would use a dangling constraint.
    bt_->world.removeConstraint(c);
    delete c;
    j.constraint = nullptr;
}

// Brings the constraint in line with the joint's present bodies and can be called at any time. A
// constraint that still fits is kept.
void PhysicsWorld::BtUpdateJoint(JointRec& j) {
    ConeJoint& joint = *j.joint;
    RigidBody* own = joint.object().Get<RigidBody>();
    RigidBody* other = joint.connectedBody.tryGet();
    BodyRec* a = own ? RecOf(*own) : nullptr;
    BodyRec* b = other ? RecOf(*other) : nullptr;
    // A rebuilt body has the same record but a new item. Comparing the user pointers with the
    // current items shows whether the constraint still refers to the live rigid bodies.
    if (j.constraint && (a != j.a || b != j.b || !a || !b || !a->item || !b->item ||
                         static_cast<btTypedConstraint*>(j.constraint)->getRigidBodyA().getUserPointer() != a->item ||
                         static_cast<btTypedConstraint*>(j.constraint)->getRigidBodyB().getUserPointer() != b->item))
        BtDestroyJoint(j);
    LinkJoint(j, a, b);
    // The link is recorded even when nothing can be built yet; BtBuildBody calls this again once
    // the missing body has its item. A body is not joined to itself.
    if (j.constraint || !a || !b || a == b || !a->item || !b->item) return;
    btRigidBody* ra = a->item->rb;
    btRigidBody* rb = b->item->rb;
    const Object& o = joint.object();
    // The joint object's current pose is the pivot, expressed in the space of each body. With a
    // body at x = 2 and the pivot at x = 3, both unrotated, the local frame sits at x = 1. The
    // relative pose at build time thereby becomes the rest pose of the joint.
    btTransform pivot = Pose(o.position(), o.rotation());
    btTransform fa = ra->getWorldTransform().inverse() * pivot;
    btTransform fb = rb->getWorldTransform().inverse() * pivot;
    auto* c = new btConeTwistConstraint(*ra, *rb, fa, fb);
    c->setLimit(joint.swing1 * Mathf::Deg2Rad, joint.swing2 * Mathf::Deg2Rad, joint.twist * Mathf::Deg2Rad);
    // The second argument turns off collisions between the two linked bodies.
    bt_->world.addConstraint(c, true);
    j.constraint = c;
}

// ---- queries ----

namespace {

// Collects rough candidates: overlapping boxes do not prove a touch, and a compound hands over all
// its colliders. Callers need an exact test afterwards. Returning true keeps the search going.
struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<ColliderRec*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        BulletItem* it = ItemOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (it) ForEachCollider(*it, [&](ColliderRec& r) { out->push_back(&r); });
        return true;
    }
};

struct RayCollector : btBroadphaseRayCallback {
    std::vector<ColliderRec*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        BulletItem* it = ItemOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (it) ForEachCollider(*it, [&](ColliderRec& r) { out->push_back(&r); });
        return true;
    }
};

}  // namespace

void PhysicsWorld::BtCandidatesAabb(Vector3 lo, Vector3 hi, std::vector<ColliderRec*>& out) const {
    AabbCollector cb;
    cb.out = &out;
    bt_->broadphase.aabbTest(Bt(lo), Bt(hi), cb);
}

void PhysicsWorld::BtCandidatesRay(Vector3 from, Vector3 to, std::vector<ColliderRec*>& out) const {
    RayCollector cb;
    cb.out = &out;
    btVector3 dir = Bt(to - from);
    float len = dir.length();
    // A ray without length has no direction to normalize and yields no candidates.
    if (len <= 0) return;
    dir /= len;
    for (int i = 0; i < 3; ++i) {
        // A zero component would divide by zero, so a huge number stands for its inverse. The
        // direction (0, 0, -1) gives the inverse (huge, huge, -1), and the sign is set for the
        // last axis alone.
        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    // The direction has unit length, so the limit along the ray is the distance itself.
    cb.m_lambda_max = len;
    bt_->broadphase.rayTest(Bt(from), Bt(to), cb);
}

// Tests this one collider without the broadphase. fraction runs from 0 at from to 1 at to; on a
// miss both outputs keep their old values.
bool PhysicsWorld::BtMeshRay(const ColliderRec& r, Vector3 from, Vector3 to, float& fraction, Vector3& normal) const {
    if (!r.item) return false;
    btCollisionWorld::ClosestRayResultCallback cb(Bt(from), Bt(to));
    btCollisionWorld::rayTestSingle(Pose(from, Quaternion::identity()), Pose(to, Quaternion::identity()), r.item->rb,
                                    r.item->shape, r.item->rb->getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    fraction = cb.m_closestHitFraction;
    normal = Qf(cb.m_hitNormalWorld);
    return true;
}

namespace {
struct TouchCollector : btCollisionWorld::ContactResultCallback {
    bool touched = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= kContactSlop) touched = true;
        return 0;
    }
};
}  // namespace

bool PhysicsWorld::BtMeshTouches(const ColliderRec& r, ShapeKind kind, Vector3 pos, Quaternion rot, Vector3 half,
                                 float radius) const {
    if (!r.item) return false;
    // Only kind, half and radius are filled in, which is enough for a box or a sphere.
    WorldShape s;
    s.kind = kind;
    s.half = half;
    s.radius = radius;
    std::unique_ptr<btCollisionShape> shape(MakeConvex(s));
    // The probe is never added to the world. It is declared after its shape, so it is destroyed
    // before the shape is.
    btCollisionObject probe;
    probe.setCollisionShape(shape.get());
    probe.setWorldTransform(Pose(pos, rot));
    TouchCollector cb;
    bt_->world.contactPairTest(&probe, r.item->rb, cb);
    return cb.touched;
}

namespace {
struct SingleSweep : btCollisionWorld::ConvexResultCallback {
    bool hit = false;
    float fraction = 1;
    Vector3 point, normal;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        // Keeps the nearest hit, and the earlier one on a tie. Testing hit as well lets a first
        // hit at fraction 1 count, which would otherwise lose to the starting value.
        if (result.m_hitFraction >= fraction && hit) return fraction;
        hit = true;
        fraction = result.m_hitFraction;
        point = Qf(result.m_hitPointLocal);
        normal = Qf(result.m_hitNormalLocal);
        (void)normalInWorld;
        return fraction;
    }
};
}  // namespace

bool PhysicsWorld::BtSweepBox(const ColliderRec& r, Vector3 half, Quaternion rot, Vector3 from, Vector3 to,
                              float& fraction, Vector3& point, Vector3& normal) const {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.half = half;
    std::unique_ptr<btCollisionShape> cast(MakeConvex(s));
    btCollisionObject* target = nullptr;
    const btCollisionShape* shape = nullptr;
    btTransform pose;
    std::unique_ptr<btCollisionShape> own;
    if (r.item) {
        target = r.item->rb;
        shape = r.item->shape;
        pose = r.item->rb->getWorldTransform();
    } else if (r.child >= 0 && r.body && r.body->item) {
        target = r.body->item->rb;
        // A child of a compound is tested with a shape of its own at its recorded world pose.
        // Using the compound's shape would let the sweep hit the neighbouring children.
        own.reset(MakeConvex(r.shape));
        shape = own.get();
        pose = Pose(r.shape.position, r.shape.rotation);
    } else {
        return false;
    }
    SingleSweep cb;
    btCollisionWorld::objectQuerySingle(static_cast<btConvexShape*>(cast.get()), Pose(from, rot), Pose(to, rot), target,
                                        shape, pose, cb, 0);
    // The outputs are written on a hit only.
    if (!cb.hit) return false;
    fraction = cb.fraction;
    point = cb.point;
    normal = cb.normal;
    return true;
}

}  // namespace qf::detail
