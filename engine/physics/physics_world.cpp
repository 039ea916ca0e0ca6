// The physics world: registration of colliders and bodies, the sync between objects and the simulation, the step,
// the write-back of dynamic poses and the delivery of contact and trigger reports.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "engine/object/world.h"
#include "engine/object/object.h"
#include "engine/physics/physics_settings.h"

namespace qf {
namespace detail {

namespace {

// The slot is allocated once and not freed, so no static destructor runs on it at exit. The world
// inside it goes away only through Reset or Teardown.
std::unique_ptr<PhysicsWorld>& WorldSlot() {
    static auto* world = new std::unique_ptr<PhysicsWorld>();
    return *world;
}

// ComputeShape sets zeroScale as soon as one axis is below this in absolute value: a scale of (1,
// 0.00005, 1) counts as zero, (1, -1, 1) does not.
constexpr float kMinScale = 1e-4f;

bool TinyScale(Vector3 s) {
    return std::fabs(s.x) < kMinScale || std::fabs(s.y) < kMinScale || std::fabs(s.z) < kMinScale;
}

// Exact comparison with no tolerance, so the smallest change counts as a move. This works because
// the stored poses are read back from the object and not taken from the simulation.
bool SamePose(Vector3 a, Quaternion qa, Vector3 b, Quaternion qb) {
    return a == b && qa == qb;
}

// Removes every occurrence and keeps the order of the rest. A value that is not in the list leaves
// it unchanged.
template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

ColliderRec* RecOf(const Collider& c) {
    return PhysicsWorld::Rec(c);
}
BodyRec* RecOf(const RigidBody& b) {
    return PhysicsWorld::Rec(b);
}

// Builds the world on first use. Code that must not bring a world into being, such as the disable
// and destroy handlers, asks IfBuilt instead and gets null when there is none.
PhysicsWorld& PhysicsWorld::Get() {
    auto& w = WorldSlot();
    if (!w) w = std::make_unique<PhysicsWorld>();
    return *w;
}
PhysicsWorld* PhysicsWorld::IfBuilt() {
    return WorldSlot().get();
}
void PhysicsWorld::Reset() {
    WorldSlot().reset();
}
void PhysicsWorld::Teardown() {
    WorldSlot().reset();
}

// ---- registration ----

void PhysicsWorld::AssignId(Collider& c) {
    // Zero means "no id yet". An id is handed out once, so a collider keeps it when it is disabled
    // and enabled again, although its record is deleted and made anew.
    if (c.id_.value == 0) c.id_.value = nextId_++;
}

// Walks from the collider's own object up to the root and takes the first rigid body that has a
// record. A body without a record, such as a disabled one, is passed over, so the collider goes to
// the next body above it or, with null, becomes static.
BodyRec* PhysicsWorld::FindBodyFor(const Collider& c) const {
    for (const Object* o = &c.object(); o; o = o->parent()) {
        for (RigidBody* b : o->GetAll<RigidBody>())
            if (b->rec_.p) return b->rec_.p;
    }
    return nullptr;
}

// Turns the local shape into world space and also refreshes the cached scale, pose, layer, parent
// and stamp that Sync compares against. Calling it therefore tells Sync that the current transform
// has been seen.
void PhysicsWorld::ComputeShape(ColliderRec& r) {
    const Collider& c = *r.collider;
    const Object& o = c.object();
    ShapeSpec s = c.shapeSpec();
    Vector3 scale = o.lossyScale();
    Vector3 as{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    r.scale = scale;
    r.zeroScale = TinyScale(scale);
    r.objPos = o.position();
    r.objRot = o.rotation();
    r.layer = o.layer();
    r.parentSeen = o.parent();
    r.stamp = TransformStamp(o);
    WorldShape& w = r.shape;
    w.kind = s.kind;
    w.rotation = r.objRot;
    // The centre uses the signed scale, so mirroring moves it to the other side: centre (1,0,0)
    // under scale (-2,1,1) gives an offset of (-2,0,0) before rotation. The extents below use the
    // absolute scale, because a size must not turn negative.
    w.position = r.objPos + r.objRot * Vector3::Scale(scale, s.center);
    switch (s.kind) {
        case ShapeKind::Box:
            w.half = Vector3::Scale(as, Vector3(std::fabs(s.size.x), std::fabs(s.size.y), std::fabs(s.size.z))) * 0.5f;
            break;
        case ShapeKind::Sphere:
            // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5
            // under scale (1,3,2) becomes 1.5.
            w.radius = std::fabs(s.radius) * std::max({as.x, as.y, as.z});
            break;
        case ShapeKind::Capsule: {
            int axis = s.axis;
            // The height follows the scale along the capsule's axis, the radius the larger scale
            // of the two axes across it.
            float along = axis == 0 ? as.x : axis == 1 ? as.y : as.z;
            float cross = axis == 0 ? std::max(as.y, as.z) : axis == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y);
            w.radius = std::fabs(s.radius) * cross;
            float half = std::fabs(s.height) * along * 0.5f;
            // The height includes both caps, so the radius is taken off each half. Height 2 and
            // radius 0.5 leave a half segment of 0.5; height 0.5 and radius 0.5 would give -0.25,
            // which is clamped to 0 and leaves a sphere.
            w.halfSegment = std::max(0.0f, half - w.radius);
            w.axis = axis;
            break;
        }
        case ShapeKind::Mesh:
            w.meshScale = scale;
            break;
    }
}

// Does nothing for a collider that already has a record. The shape has to be computed before
// Attach, which reads its kind and builds the Bullet side from it.
void PhysicsWorld::AddCollider(Collider& c) {
    if (c.rec_.p) return;
    AssignId(c);
    auto* r = new ColliderRec();
    r->collider = &c;
    r->id = c.id_.value;
    r->inWorld = true;
    r->trigger = c.isTrigger();
    c.rec_.p = r;
    colliders.push_back(r);
    ComputeShape(*r);
    Attach(*r);
}

void PhysicsWorld::Attach(ColliderRec& r) {
    r.body = FindBodyFor(*r.collider);
    r.trigger = r.collider->isTrigger();
    // The collider joins the body's list before RebuildCollider runs, because RebuildBody gathers
    // the compound's parts from that list.
    if (r.body) r.body->colliders.push_back(&r);
    if (r.shape.kind == ShapeKind::Mesh && r.body) {
        Log::Warning("object \"" + r.collider->object().name() + "\": a mesh collider on a rigid body is ignored");
    }
    RebuildCollider(r);
}

// Takes the collider off its body but leaves it in the world's list. The body's compound is only
// marked dirty here; callers that want it rebuilt at once must read r.body and r.child beforehand,
// since both are cleared.
void PhysicsWorld::Detach(ColliderRec& r) {
    BtDestroy(r.item);
    if (r.body) {
        EraseValue(r.body->colliders, &r);
        if (r.child >= 0) r.body->compoundDirty = true;
    }
    r.child = -1;
    r.body = nullptr;
}

// Builds the Bullet side of one collider: its own object, or a part of its dynamic body's compound.
void PhysicsWorld::RebuildCollider(ColliderRec& r) {
    BtDestroy(r.item);
    bool wasChild = r.child >= 0;
    r.child = -1;
    r.trigger = r.collider->isTrigger();
    // A collider that is not simulated gets no Bullet object. If it was a compound part, the body
    // is only marked dirty, and the next Sync or velocity access rebuilds it.
    if (!r.simulated()) {
        if (wasChild && r.body) r.body->compoundDirty = true;
        return;
    }
    // Solid colliders of a dynamic body have no object of their own; the whole compound is built
    // again with this one in it. Triggers go on to the end and get their own object even on a
    // dynamic body.
    if (r.body && r.body->kind == BodyKind::Dynamic && !r.trigger) {
        if (r.shape.kind == ShapeKind::Mesh) return;  // not simulated on a body
        r.body->compoundDirty = true;
        RebuildBody(*r.body);
        return;
    }
    // The collider has just left the compound, for example by becoming a trigger, so the body is
    // rebuilt without it before the collider gets its own object.
    if (wasChild && r.body) RebuildBody(*r.body);
    if (r.shape.kind == ShapeKind::Mesh && r.body) return;
    BtBuildCollider(r);
}

// Rebuilds a dynamic body's compound from its solid colliders (or drops it for a kinematic body).
void PhysicsWorld::RebuildBody(BodyRec& b) {
    b.compoundDirty = false;
    // Colliders of a kinematic body keep separate Bullet objects, so such a body needs no item of
    // its own.
    if (b.kind != BodyKind::Dynamic) {
        Vector3 keep;
        BtDestroy(b.item);
        (void)keep;
        return;
    }
    const Object& bo = b.body->object();
    Vector3 bp = bo.position();
    Quaternion br = bo.rotation();
    // The rebuild uses the object's current pose, so its stamp is recorded too. Otherwise the next
    // Sync would examine the same pose again as a possible move.
    b.stamp = TransformStamp(bo);
    Quaternion inv = Quaternion::Inverse(br);
    for (ColliderRec* r : b.colliders) {
        r->child = -1;
        // Triggers, meshes and colliders that are not simulated go into the build with child at
        // -1, which marks them as outside the compound.
        if (!r->simulated() || r->trigger || r->shape.kind == ShapeKind::Mesh) continue;
        // The part's pose relative to the body, without scale, since the shape's extents already
        // include it. With an unrotated body at (5,0,0) and a part at (5,1,0) this is (0,1,0).
        // Sync later compares against these values to see whether the part has moved on its body.
        r->bodyLocalPos = inv * (r->shape.position - bp);
        r->bodyLocalRot = (inv * r->shape.rotation).normalized();
    }
    BtBuildBody(b);
    b.objPos = bp;
    b.objRot = br;
}

// A second call finds no record and returns, so being disabled and then destroyed is harmless.
void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderRec* r = c.rec_.p;
    if (!r) return;
    // Other records hold raw pointers to this one in their ignore lists, so they must let go
    // before it is deleted.
    DropIgnores(*r);
    // Both values are read before Detach, which clears them.
    BodyRec* body = r->body;
    bool child = r->child >= 0;
    Detach(*r);
    if (body && child && body->kind == BodyKind::Dynamic) RebuildBody(*body);
    EraseValue(colliders, r);
    c.rec_.p = nullptr;
    delete r;
}

// Called after a setting of the collider has changed. Without a record there is nothing to update:
// the new value is picked up from the component when it is next enabled.
void PhysicsWorld::ColliderChanged(Collider& c) {
    ColliderRec* r = c.rec_.p;
    if (!r) return;
    bool wasChild = r->child >= 0;
    ComputeShape(*r);
    // The part no longer belongs in a compound, for instance because it is a trigger now or its
    // scale has fallen to zero, so its body is rebuilt before the collider itself is.
    if (wasChild && !(r->simulated() && !c.isTrigger() && r->body && r->body->kind == BodyKind::Dynamic)) {
        r->child = -1;
        if (r->body) RebuildBody(*r->body);
    }
    RebuildCollider(*r);
}

void PhysicsWorld::DropIgnores(ColliderRec& r) {
    // The lists are symmetric: if this record lists another, the other lists this one. Following
    // our own list therefore reaches each record that points back here.
    for (ColliderRec* o : r.ignored) EraseValue(o->ignored, &r);
    r.ignored.clear();
}

// Registers the body and takes over the colliders that belong to it. The object's pose also serves
// as the first good pose, so CheckFinite has something to return to before the first step.
void PhysicsWorld::AddBody(RigidBody& b) {
    if (b.rec_.p) return;
    auto* rec = new BodyRec();
    rec->body = &b;
    rec->kind = b.kinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
    const Object& o = b.object();
    rec->objPos = rec->goodPos = o.position();
    rec->objRot = rec->goodRot = o.rotation();
    rec->layerSeen = o.layer();
    // The number of ancestors; WriteBack sorts by it to write parents before their children.
    for (const Object* p = o.parent(); p; p = p->parent()) ++rec->depth;
    // FindBodyFor sees only bodies with a record, so this has to be set before the colliders below
    // are looked at.
    b.rec_.p = rec;
    bodies.push_back(rec);
    // Colliders below that now have this body as their nearest one move over to it.
    for (Collider* c : o.FindAllInChildren<Collider>()) {
        ColliderRec* r = c->rec_.p;
        if (!r) continue;
        BodyRec* nearest = FindBodyFor(*c);
        // A collider under a deeper body still has that one as its nearest and stays there. Only
        // colliders that had this object's ancestors' body, or none, change hands.
        if (nearest == r->body) continue;
        BodyRec* old = r->body;
        // Read before Detach resets it; the former body is rebuilt only if the collider was part
        // of its compound.
        bool wasChild = r->child >= 0;
        Detach(*r);
        if (old && wasChild) RebuildBody(*old);
        Attach(*r);
    }
    // Runs even when no collider moved over, so a dynamic body without solid colliders is built as
    // well.
    if (rec->kind == BodyKind::Dynamic) RebuildBody(*rec);
    // A joint may have been enabled before this body. Joints on the same object and joints that
    // name this body as their connected one are resolved again.
    for (JointRec* j : joints)
        if (&j->joint->object() == &o || j->joint->connectedBody.tryGet() == &b) BtUpdateJoint(*j);
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    BodyRec* rec = b.rec_.p;
    if (!rec) return;
    // A copy, because LinkJoint removes entries from rec->joints during the loop. The joints stay
    // registered with this side set to null, and AddBody can connect them again.
    std::vector<JointRec*> linked = rec->joints;
    for (JointRec* j : linked) {
        BtDestroyJoint(*j);
        LinkJoint(*j, j->a == rec ? nullptr : j->a, j->b == rec ? nullptr : j->b);
    }
    // Cleared before the colliders are attached again; otherwise FindBodyFor would find this same
    // body. They now go to the next body up the tree or become static.
    b.rec_.p = nullptr;
    // Also a copy, since Detach shrinks the body's own list while this loop runs.
    std::vector<ColliderRec*> moved = rec->colliders;
    for (ColliderRec* r : moved) Detach(*r);
    BtDestroy(rec->item);
    EraseValue(bodies, rec);
    for (ColliderRec* r : moved) Attach(*r);
    delete rec;
}

// Handles two cases. A switch between kinematic and dynamic replaces all Bullet objects involved;
// any other change, such as mass or frozen axes, rebuilds a dynamic body and needs nothing for a
// kinematic one.
void PhysicsWorld::BodyChanged(RigidBody& b) {
    BodyRec* rec = b.rec_.p;
    if (!rec) return;
    BodyKind kind = b.kinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
    if (kind != rec->kind) {
        Vector3 vel = rec->kinematicVelocity;
        (void)vel;
        rec->kind = kind;
        rec->kinematicVelocity = Vector3::zero();
        const Object& o = b.object();
        // Step derives kinematic velocity from the distance to objPos. Starting from the present
        // pose keeps movement made while the body was dynamic out of the first kinematic velocity.
        rec->objPos = o.position();
        rec->objRot = o.rotation();
        BtDestroy(rec->item);
        // Every collider is first stripped of its old form, with its shape computed anew, since
        // the two kinds use different ones: separate objects when kinematic, a compound when
        // dynamic.
        for (ColliderRec* r : rec->colliders) {
            ComputeShape(*r);
            BtDestroy(r->item);
            r->child = -1;
        }
        // After a switch to kinematic each simulated collider except meshes gets its own object.
        // After a switch to dynamic only triggers do; the solid ones go into the compound that
        // RebuildBody makes next.
        for (ColliderRec* r : rec->colliders)
            if (!(kind == BodyKind::Dynamic && !r->trigger) && r->simulated() && r->shape.kind != ShapeKind::Mesh)
                BtBuildCollider(*r);
        if (kind == BodyKind::Dynamic) RebuildBody(*rec);
        // The Bullet objects the joints were tied to have been replaced, so each joint is updated.
        // The list is copied because an update may relink it.
        std::vector<JointRec*> linked = rec->joints;
        for (JointRec* j : linked) BtUpdateJoint(*j);
        return;
    }
    if (kind == BodyKind::Dynamic) RebuildBody(*rec);
}

void PhysicsWorld::AddJoint(ConeJoint& j) {
    if (j.rec_.p) return;
    auto* rec = new JointRec();
    rec->joint = &j;
    j.rec_.p = rec;
    joints.push_back(rec);
    BtUpdateJoint(*rec);
}

// Keeps the joint's two ends and the bodies' joint lists in agreement; KindOf and RemoveBody rely
// on these lists. Null is allowed for either end. If both ends are the same body, the joint is
// listed there once.
void PhysicsWorld::LinkJoint(JointRec& j, BodyRec* a, BodyRec* b) {
    if (j.a == a && j.b == b) return;
    if (j.a) EraseValue(j.a->joints, &j);
    if (j.b && j.b != j.a) EraseValue(j.b->joints, &j);
    j.a = a;
    j.b = b;
    if (a) a->joints.push_back(&j);
    if (b && b != a) b->joints.push_back(&j);
}

void PhysicsWorld::RemoveJoint(ConeJoint& j) {
    JointRec* rec = j.rec_.p;
    if (!rec) return;
    BtDestroyJoint(*rec);
    // Unlinking both ends first leaves no body with a pointer to the record deleted below.
    LinkJoint(*rec, nullptr, nullptr);
    EraseValue(joints, rec);
    j.rec_.p = nullptr;
    delete rec;
}

// ---- settings ----

void PhysicsWorld::SetGravity(Vector3 g) {
    // Stored before the call, which takes no argument and so has nothing else to carry the new
    // value.
    gravity_ = g;
    BtSetGravity();
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        throw ArgumentError("layers " + std::to_string(a) + " and " + std::to_string(b) + " must be in 0..31");
    auto set = [&](int x, int y) {
        if (collide)
            matrix_[x] |= 1u << y;
        else
            matrix_[x] &= ~(1u << y);
    };
    bool before = LayersCollide(a, b);
    set(a, b);
    set(b, a);
    // One direction is enough to tell whether anything changed, as the matrix is symmetric. The
    // walk over all Bullet objects below is then saved.
    if (before == collide) return;
    for (ColliderRec* r : colliders)
        if (r->item && (r->layer == a || r->layer == b)) BtRefilter(r->item);
    // Bodies are refiltered whatever their layer; only colliders with their own object are picked
    // by layer.
    for (BodyRec* b2 : bodies)
        if (b2->item) BtRefilter(b2->item);
}

// Both colliders must be registered, otherwise the call has no effect. The entries live in the
// records, so disabling either collider drops them, and the pair collides again after it is
// enabled.
void PhysicsWorld::IgnorePair(Collider& a, Collider& b, bool ignore) {
    ColliderRec* ra = a.rec_.p;
    ColliderRec* rb = b.rec_.p;
    if (!ra || !rb || ra == rb) return;
    bool has = std::find(ra->ignored.begin(), ra->ignored.end(), rb) != ra->ignored.end();
    if (has == ignore) return;
    if (ignore) {
        ra->ignored.push_back(rb);
        rb->ignored.push_back(ra);
    } else {
        EraseValue(ra->ignored, rb);
        EraseValue(rb->ignored, ra);
    }
    // A compound part has no object of its own, so its body's object is refiltered in its place.
    BulletItem* ia = ra->item ? ra->item : (ra->body ? ra->body->item : nullptr);
    if (ia) BtRefilter(ia);
    BulletItem* ib = rb->item ? rb->item : (rb->body ? rb->body->item : nullptr);
    if (ib && !ignore) BtRefilter(ib);
}

bool PhysicsWorld::IsPairIgnored(const Collider& a, const Collider& b) const {
    ColliderRec* ra = a.rec_.p;
    ColliderRec* rb = b.rec_.p;
    if (!ra || !rb) return false;
    // Searching one list is enough because IgnorePair writes both.
    return std::find(ra->ignored.begin(), ra->ignored.end(), rb) != ra->ignored.end();
}

// The single decision on what two colliders do to each other: nothing, a trigger report or a
// contact. Exclusions come first, so neither a trigger nor a contact arises within one body,
// between layers switched off, for an ignored pair or between jointed bodies.
PhysicsWorld::PairKind PhysicsWorld::KindOf(const ColliderRec& a, const ColliderRec& b) const {
    if (&a == &b) return PairKind::None;
    // The null test matters: two static colliders both have a null body and must not count as
    // parts of the same one.
    if (a.body && a.body == b.body) return PairKind::None;
    // A dynamic body's solid parts collide as one object under the body object's layer.
    int la = a.child >= 0 && a.body ? a.body->layerSeen : a.layer;
    int lb = b.child >= 0 && b.body ? b.body->layerSeen : b.layer;
    if (!LayersCollide(la, lb)) return PairKind::None;
    for (const ColliderRec* x : a.ignored)
        if (x == &b) return PairKind::None;
    // Bodies linked directly by a joint do not collide, whichever of them is the joint's first
    // end. Searching one body's list is enough, since LinkJoint enters the joint with both.
    if (a.body && b.body)
        for (const JointRec* j : a.body->joints)
            if ((j->a == a.body && j->b == b.body) || (j->a == b.body && j->b == a.body)) return PairKind::None;
    BodyKind ka = a.body ? a.body->kind : BodyKind::Static;
    BodyKind kb = b.body ? b.body->kind : BodyKind::Static;
    // A trigger needs a body on at least one side: kinematic against static reports, static
    // against static does not.
    if (a.trigger || b.trigger)
        return (ka == BodyKind::Static && kb == BodyKind::Static) ? PairKind::None : PairKind::Trigger;
    // A solid contact needs a dynamic side. Kinematic against static, or against another kinematic
    // body, gives nothing.
    return (ka == BodyKind::Dynamic || kb == BodyKind::Dynamic) ? PairKind::Contact : PairKind::None;
}

// ---- bodies ----

Vector3 PhysicsWorld::Velocity(const RigidBody& b) {
    BodyRec* rec = b.rec_.p;
    // Without a record, a kinematic body answers with the velocity last stored by SetVelocity and
    // a dynamic one with zero.
    if (!rec) return b.kinematic() ? b.storedVelocity_ : Vector3::zero();
    if (rec->kind == BodyKind::Kinematic) return rec->kinematicVelocity;
    // A dirty compound means the Bullet body is out of date, so it is rebuilt before its state is
    // read.
    if (rec->compoundDirty) RebuildBody(*rec);
    Vector3 p, v, w;
    Quaternion q;
    BtReadBody(*rec, p, q, v, w);
    return v;
}

Vector3 PhysicsWorld::AngularVelocity(const RigidBody& b) {
    BodyRec* rec = b.rec_.p;
    if (!rec || rec->kind == BodyKind::Kinematic) return Vector3::zero();
    if (rec->compoundDirty) RebuildBody(*rec);
    Vector3 p, v, w;
    Quaternion q;
    BtReadBody(*rec, p, q, v, w);
    return w;
}

// Bullet's state is read and written back with only the linear velocity replaced, so pose and spin
// stay as they were. Kinematic and unregistered bodies are left alone.
void PhysicsWorld::SetVelocity(RigidBody& b, Vector3 v) {
    BodyRec* rec = b.rec_.p;
    if (!rec || rec->kind != BodyKind::Dynamic) return;
    if (rec->compoundDirty) RebuildBody(*rec);
    Vector3 p, old, w;
    Quaternion q;
    BtReadBody(*rec, p, q, old, w);
    BtSetBodyState(*rec, p, q, v, w);
}

void PhysicsWorld::SetAngularVelocity(RigidBody& b, Vector3 w) {
    BodyRec* rec = b.rec_.p;
    if (!rec || rec->kind != BodyKind::Dynamic) return;
    if (rec->compoundDirty) RebuildBody(*rec);
    Vector3 p, v, old;
    Quaternion q;
    BtReadBody(*rec, p, q, v, old);
    BtSetBodyState(*rec, p, q, v, w);
}

// Only notes the target; the next Sync moves the object. Of several calls before that, the last
// one wins.
void PhysicsWorld::MoveTo(RigidBody& b, Vector3 p) {
    BodyRec* rec = b.rec_.p;
    if (!rec) return;
    rec->hasMove = true;
    rec->movePos = p;
}

void PhysicsWorld::TurnTo(RigidBody& b, Quaternion q) {
    BodyRec* rec = b.rec_.p;
    if (!rec) return;
    rec->hasTurn = true;
    rec->turnRot = q.normalized();
}

// ---- sync ----

void PhysicsWorld::Sync() {
    // Pending moves become object poses; the pass below pushes them.
    for (BodyRec* b : bodies) {
        // Moves are applied to the objects first, which changes their stamps, so the loops below
        // treat them like any other transform change.
        Object& o = b->body->object();
        if (b->hasMove) o.SetPosition(b->movePos);
        if (b->hasTurn) o.SetRotation(b->turnRot);
        b->hasMove = b->hasTurn = false;
    }
    // Re-attachment after SetParent, scale and layer changes, moved static and kinematic colliders.
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRec& r = *colliders[i];
        const Object& o = r.collider->object();
        // Nothing up the chain changed since the last push: no pose, scale, layer or parent to look at.
        uint64_t stamp = TransformStamp(o);
        if (stamp == r.stamp) continue;
        r.stamp = stamp;
        if (o.parent() != r.parentSeen) {
            r.parentSeen = o.parent();
            // A new parent matters only if it leads to another body. Then the collider changes
            // bodies here; otherwise it goes on to the scale, layer and pose checks.
            if (FindBodyFor(*r.collider) != r.body) {
                BodyRec* old = r.body;
                // Taken before Detach clears it. The shape must also be computed again before
                // Attach, since the new parent can change scale and pose.
                bool wasChild = r.child >= 0;
                Detach(r);
                if (old && wasChild) RebuildBody(*old);
                ComputeShape(r);
                Attach(r);
                continue;
            }
        }
        Vector3 scale = o.lossyScale();
        // A new scale changes the shape itself, so the Bullet side is rebuilt; a new pose alone
        // can be pushed to the existing object.
        if (scale != r.scale) {
            bool wasChild = r.child >= 0;
            ComputeShape(r);
            if (wasChild && r.body) r.body->compoundDirty = true;
            RebuildCollider(r);
            continue;
        }
        int layer = o.layer();
        if (layer != r.layer) {
            r.layer = layer;
            // A compound part has no item here; its body's layer is compared in the last loop.
            if (r.item) BtRefilter(r.item);
        }
        // A collider that is not simulated has nothing in Bullet to move, but its parent, scale
        // and layer above are still followed.
        if (!r.simulated()) continue;
        Vector3 p = o.position();
        Quaternion q = o.rotation();
        if (SamePose(p, q, r.objPos, r.objRot)) continue;
        ComputeShape(r);
        if (r.child >= 0) {
            // A compound part moved relative to its body: rebuild the compound.
            const Object& bo = r.body->body->object();
            // A collider on the body's own object moves together with the body, so only colliders
            // on child objects can shift relative to it.
            if (&bo != &o) {
                Quaternion inv = Quaternion::Inverse(bo.rotation());
                Vector3 lp = inv * (r.shape.position - bo.position());
                Quaternion lr = inv * r.shape.rotation;
                // When the body moves and carries the part along, the local pose stays the same
                // apart from rounding, and no rebuild is wanted. The squared limit of 1e-10 allows
                // a drift of 0.00001 units.
                if ((lp - r.bodyLocalPos).sqrMagnitude() > 1e-10f || Quaternion::Angle(lr, r.bodyLocalRot) > 1e-3f)
                    r.body->compoundDirty = true;
            }
        } else if (r.item) {
            BtPushCollider(r);
        }
    }
    for (BodyRec* b : bodies) {
        if (b->kind != BodyKind::Dynamic) continue;
        // RebuildBody reads the current pose and stamp itself, so nothing is left to push for this
        // body.
        if (b->compoundDirty) {
            RebuildBody(*b);
            continue;
        }
        const Object& o = b->body->object();
        uint64_t stamp = TransformStamp(o);
        if (stamp == b->stamp) continue;
        b->stamp = stamp;
        Vector3 p = o.position();
        Quaternion q = o.rotation();
        if (SamePose(p, q, b->objPos, b->objRot)) continue;
        b->objPos = p;
        b->objRot = q;
        // Reached only if the object was moved from outside the simulation, since WriteBack
        // records the poses it writes itself.
        BtPushBody(*b);
    }
    for (BodyRec* b : bodies) {
        if (b->kind != BodyKind::Dynamic || !b->item) continue;
        int layer = b->body->object().layer();
        // Solid parts collide under the layer of the body's object, so a change there is applied
        // to the whole compound.
        if (layer != b->layerSeen) {
            b->layerSeen = layer;
            BtRefilter(b->item);
        }
    }
}

// ---- step ----

void PhysicsWorld::Step() {
    const float dt = Time::fixedStep();
    // Kinematic velocities come from the poses between two steps.
    Sync();
    for (BodyRec* b : bodies) {
        if (b->kind != BodyKind::Kinematic) continue;
        const Object& o = b->body->object();
        Vector3 p = o.position();
        // Distance covered since the previous step over the step time: from x = 0 to x = 0.1 in
        // 0.02 s gives 5 units per second. The Sync above has already applied pending MoveTo
        // targets, so they count too.
        b->kinematicVelocity = dt > 0 ? (p - b->objPos) / dt : Vector3::zero();
        b->objPos = p;
        b->objRot = o.rotation();
    }
    // Drag, then the simulation.
    for (BodyRec* b : bodies) {
        if (b->kind != BodyKind::Dynamic || !b->item) continue;
        const RigidBody& rb = *b->body;
        // Without drag the velocities would not change, so the body is not read and written back.
        if (rb.drag() == 0 && rb.angularDrag() == 0) continue;
        Vector3 p, v, w;
        Quaternion q;
        BtReadBody(*b, p, q, v, w);
        // Each step keeps the share 1 - drag * dt: drag 2 at 0.02 s keeps 0.96 of the velocity. At
        // drag 60 the factor would be -0.2 and reverse the motion, so it stops at 0.
        v *= std::max(0.0f, 1.0f - rb.drag() * dt);
        w *= std::max(0.0f, 1.0f - rb.angularDrag() * dt);
        BtSetBodyState(*b, p, q, v, w);
    }
    // WriteBack overwrites the shape poses, so the ones from before the step are kept here for use
    // after it.
    for (ColliderRec* r : colliders) {
        r->prevPos = r->shape.position;
        r->prevRot = r->shape.rotation;
    }
    BtStepSimulation(dt);
    ++steps;
    if (steps % 500 == 0) {
        // Forget the receiver lists of objects that are gone.
        for (auto it = receivers.begin(); it != receivers.end();)
            it = it->second.object.alive() ? std::next(it) : receivers.erase(it);
    }
    // The order matters from here on. Non-finite states are repaired before WriteBack copies poses
    // to the objects, and the callbacks in Deliver come last because they may change the world.
    CheckFinite();
    WriteBack();
    std::vector<PairRec> current;
    BtCollectPairs(current);
    BtSweepContinuous(current);
    Deliver(current);
}

// Remembers the pose of each dynamic body while all of its state is finite. If one value is not,
// the body returns to the last such pose and stands still, even if only a velocity was bad.
void PhysicsWorld::CheckFinite() {
    for (BodyRec* b : bodies) {
        if (b->kind != BodyKind::Dynamic || !b->item) continue;
        Vector3 p, v, w;
        Quaternion q;
        BtReadBody(*b, p, q, v, w);
        if (p.IsFinite() && q.IsFinite() && v.IsFinite() && w.IsFinite()) {
            b->goodPos = p;
            b->goodRot = q;
            continue;
        }
        // The warning appears once per record, the reset each time it is needed.
        if (!b->nanLogged) {
            b->nanLogged = true;
            Log::Warning("object \"" + b->body->object().name() +
                         "\": non-finite rigid-body state reset to its last good pose");
        }
        BtSetBodyState(*b, b->goodPos, b->goodRot, Vector3::zero(), Vector3::zero());
    }
}

// Copies the simulated poses to the objects. All bodies are written first and their colliders
// refreshed afterwards, because a collider's world pose depends on the objects above it.
void PhysicsWorld::WriteBack() {
    std::vector<BodyRec*> order;
    for (BodyRec* b : bodies)
        if (b->kind == BodyKind::Dynamic && b->item) order.push_back(b);
    // Parents first, so a child's write is not displaced by its parent's.
    std::stable_sort(order.begin(), order.end(), [](BodyRec* a, BodyRec* b) { return a->depth < b->depth; });
    for (BodyRec* b : order) {
        Vector3 p, v, w;
        Quaternion q;
        BtReadBody(*b, p, q, v, w);
        Object& o = b->body->object();
        o.SetPosition(p);
        o.SetRotation(q);
        // Read back from the object and not copied from p and q: going through a parent's
        // transform can round the values, and the exact test in SamePose would then see a move.
        b->objPos = o.position();
        b->objRot = o.rotation();
        // Its own write is not a move.
        b->stamp = TransformStamp(o);
        BtRefreshAabb(b->item);
    }
    for (BodyRec* b : order) {
        for (ColliderRec* r : b->colliders) {
            if (!r->simulated()) continue;
            // Also renews the collider's stamp, so the next Sync does not take the step's own
            // result for a move. Compound parts need no push, as they move with the body; triggers
            // have their own object and do.
            ComputeShape(*r);
            if (r->item) BtPushCollider(*r);
        }
    }
    // Kinematic children of dynamic bodies follow at the next sync.
}

// ---- delivery ----

namespace {

// Asked for each side of a pair right before delivery, since an earlier callback may have
// destroyed or deactivated the object.
bool Receives(const Collider& c) {
    if (c.destroyed()) return false;
    const Object& o = c.object();
    return !o.destroyed() && o.activeInTree() && !o.pendingDestroy();
}

template <class Iface>
constexpr int SlotOf() {
    // These numbers must match the order in which ReceiversOf fills its lists. The last value, 5,
    // stands for ITriggerEnd.
    if constexpr (std::is_same_v<Iface, IContactBegin>) return 0;
    if constexpr (std::is_same_v<Iface, IContactStay>) return 1;
    if constexpr (std::is_same_v<Iface, IContactEnd>) return 2;
    if constexpr (std::is_same_v<Iface, ITriggerBegin>) return 3;
    if constexpr (std::is_same_v<Iface, ITriggerStay>) return 4;
    return 5;
}

template <class Iface>
void AddReceivers(Object& t, std::vector<Ref<Component>>& out) {
    // The interface pointer is cast across to the component it belongs to and held as a Ref, so a
    // receiver destroyed later can be noticed.
    for (Iface* i : t.GetAll<Iface>()) out.emplace_back(dynamic_cast<Component*>(i));
}

// The object's receivers of one kind, rebuilt only when its component list changed.
template <class Iface>
std::vector<Ref<Component>> ReceiversOf(Object& t) {
    auto& cache = PhysicsWorld::Get().receivers;
    // The index fills the upper half and the generation the lower: index 5, generation 2 gives
    // 0x0000000500000002. An object that reuses an index under a new generation therefore gets its
    // own entry.
    uint64_t key = (uint64_t(t.handleIndex()) << 32) | t.handleGeneration();
    auto& e = cache[key];
    uint64_t stamp = ComponentStamp(t);
    // All six lists share one stamp, so they are rebuilt together whichever interface was asked
    // for.
    if (!e.object.alive() || e.stamp != stamp) {
        e.object = Ref<Object>(&t);
        e.stamp = stamp;
        for (auto& l : e.lists) l.clear();
        AddReceivers<IContactBegin>(t, e.lists[0]);
        AddReceivers<IContactStay>(t, e.lists[1]);
        AddReceivers<IContactEnd>(t, e.lists[2]);
        AddReceivers<ITriggerBegin>(t, e.lists[3]);
        AddReceivers<ITriggerStay>(t, e.lists[4]);
        AddReceivers<ITriggerEnd>(t, e.lists[5]);
    }
    return e.lists[SlotOf<Iface>()];
}

template <class Iface, class Fn>
void DeliverTo(Collider& c, Fn&& fn) {
    // Reports go to the collider's own object and then to its body's object if that is another
    // one. A collider on a child thus reaches scripts on both, and one on the body itself is not
    // reported twice.
    Object& o = c.object();
    Object* targets[2] = {&o, nullptr};
    if (ColliderRec* r = RecOf(c); r && r->body && &r->body->body->object() != &o)
        targets[1] = &r->body->body->object();
    auto& world = World::Get();
    for (Object* t : targets) {
        if (!t) continue;
        Ref<Object> keep(t);
        // A copy of the cached list, so a callback that adds or removes components does not
        // disturb this loop.
        std::vector<Ref<Component>> receivers = ReceiversOf<Iface>(*t);
        for (auto& ref : receivers) {
            Component* comp = ref.tryGet();
            // Checked before each call, because the receiver before this one may have removed the
            // component or the object. The object test comes before t is used on the next line.
            if (!comp || comp->pendingDestroy() || !keep.alive()) continue;
            // An inactive or dying object ends delivery to all its remaining receivers; the other
            // target is still tried.
            if (!t->activeInTree() || t->pendingDestroy()) break;
            world.Guard(*comp, [&] { fn(*dynamic_cast<Iface*>(comp)); });
        }
    }
}

enum class Event { Begin, Stay, End };

// Tells both colliders about the pair, each from its own point of view. The receiving side must
// still exist, but the other may be gone, notably at an end, so receivers have to check the
// references they get.
void DeliverPair(const PairRec& p, Event ev) {
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider>& self = side == 0 ? p.a : p.b;
        const Ref<Collider>& other = side == 0 ? p.b : p.a;
        Collider* c = self.tryGet();
        if (!c || !Receives(*c)) continue;
        if (p.trigger) {
            TriggerContact t{self, other, side == 0 ? p.objB : p.objA};
            if (ev == Event::Begin)
                DeliverTo<ITriggerBegin>(*c, [&](ITriggerBegin& r) { r.OnTriggerBegin(t); });
            else if (ev == Event::Stay)
                DeliverTo<ITriggerStay>(*c, [&](ITriggerStay& r) { r.OnTriggerStay(t); });
            else
                DeliverTo<ITriggerEnd>(*c, [&](ITriggerEnd& r) { r.OnTriggerEnd(t); });
            continue;
        }
        std::vector<ContactPoint> pts;
        if (ev != Event::End) {
            pts = p.points;
            // The normals are stored as seen from the first collider, so the second gets them
            // reversed: (0,1,0) becomes (0,-1,0).
            if (side == 1)
                for (auto& pt : pts) pt.normal = -pt.normal;
        }
        Contact k;
        k.collider = self;
        k.other = other;
        k.otherObject = side == 0 ? p.objB : p.objA;
        k.otherBody = side == 0 ? p.bodyB : p.bodyA;
        if (ev != Event::End) {
            k.impulse = side == 0 ? p.impulseA : p.impulseB;
            // The other side's velocity minus one's own: with A at 2 and B at -1 along x, A is
            // told -3 and B is told 3. An end has no such values, nor points or an impulse.
            k.relativeVelocity = side == 0 ? p.velB - p.velA : p.velA - p.velB;
        }
        k.points = pts;
        if (ev == Event::Begin)
            DeliverTo<IContactBegin>(*c, [&](IContactBegin& r) { r.OnContactBegin(k); });
        else if (ev == Event::Stay)
            DeliverTo<IContactStay>(*c, [&](IContactStay& r) { r.OnContactStay(k); });
        else
            DeliverTo<IContactEnd>(*c, [&](IContactEnd& r) { r.OnContactEnd(k); });
    }
}

// Two records with neither less than the other describe the same pair, and sorting, merging and
// the comparison with the previous step all rely on this one order. For the same two ids, contact
// comes before trigger.
bool KeyLess(const PairRec& a, const PairRec& b) {
    if (a.lo != b.lo) return a.lo < b.lo;
    if (a.hi != b.hi) return a.hi < b.hi;
    return a.trigger < b.trigger;
}

}  // namespace

// Compares this step's pairs with those of the step before to find what began, continued and
// ended.
void PhysicsWorld::Deliver(std::vector<PairRec>& current) {
    std::sort(current.begin(), current.end(), KeyLess);
    // Several manifolds of one collider pair merge into one report.
    std::vector<PairRec> merged;
    merged.reserve(current.size());
    for (auto& p : current) {
        if (!merged.empty() && !KeyLess(merged.back(), p) && !KeyLess(p, merged.back())) {
            PairRec& m = merged.back();
            // At most four points are kept and further ones dropped, while the impulses are added
            // up in full. Velocities remain those of the first record.
            for (auto& pt : p.points)
                if (m.points.size() < 4) m.points.push_back(pt);
            m.impulseA += p.impulseA;
            m.impulseB += p.impulseB;
            continue;
        }
        merged.push_back(std::move(p));
    }
    std::vector<const PairRec*> ends, begins, stays;
    size_t i = 0, j = 0;
    // Both lists are sorted, so one pass over them is enough. With previous pairs (1,2), (1,3) and
    // current pairs (1,3), (2,4), it finds that (1,2) ended, (1,3) stayed and (2,4) began.
    while (i < previous_.size() || j < merged.size()) {
        if (j == merged.size() || (i < previous_.size() && KeyLess(previous_[i], merged[j]))) {
            ends.push_back(&previous_[i++]);
        } else if (i == previous_.size() || KeyLess(merged[j], previous_[i])) {
            begins.push_back(&merged[j++]);
        } else {
            // The other object is the one captured when the pair began.
            merged[j].objA = previous_[i].objA;
            merged[j].objB = previous_[i].objB;
            stays.push_back(&merged[j]);
            ++i;
            ++j;
        }
    }
    // Hand the new table over before any callback runs: callbacks may change the world.
    std::vector<PairRec> old = std::move(previous_);
    // Moving a vector hands over its buffer, so the pointers gathered above still point at the
    // same elements.
    previous_ = std::move(merged);
    // `ends` point into `old`, begins and stays into previous_, which no callback touches.
    for (const PairRec* p : ends) DeliverPair(*p, Event::End);
    // Ends have gone out by now, so a receiver that counts its contacts has let go of old ones
    // before it hears of new ones.
    for (const PairRec* p : begins) DeliverPair(*p, Event::Begin);
    for (const PairRec* p : stays) DeliverPair(*p, Event::Stay);
}

}  // namespace detail

// ======================= components =======================

using detail::PhysicsWorld;

// ---- Collider ----

Collider::~Collider() = default;

// The id is given at creation and not on enabling, so colliders that start disabled have one too.
void Collider::OnCreate() {
    PhysicsWorld::Get().AssignId(*this);
}
void Collider::OnEnabled() {
    PhysicsWorld::Get().AddCollider(*this);
}
void Collider::OnDisabled() {
    if (auto* w = PhysicsWorld::IfBuilt()) w->RemoveCollider(*this);
}
// Usually the record is already gone through OnDisabled, and the second removal then does nothing.
// IfBuilt keeps a late destruction from building a new world.
void Collider::OnDestroyed() {
    if (auto* w = PhysicsWorld::IfBuilt()) w->RemoveCollider(*this);
}

void Collider::SetTrigger(bool value) {
    CheckAlive();
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 c) {
    CheckAlive();
    if (!c.IsFinite()) {
        Log::Warning("object \"" + object().name() + "\": non-finite collider center ignored");
        return;
    }
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (auto* w = PhysicsWorld::IfBuilt()) w->ColliderChanged(*this);
}

// Null for a static collider and also for a disabled one, which has no record.
RigidBody* Collider::body() const {
    CheckAlive();
    auto* r = rec_.p;
    return r && r->body ? r->body->body : nullptr;
}

// Computed from the object's current transform and not from the record, so it is right even before
// the next Sync. A disabled or inactive collider gives empty bounds.
Bounds Collider::bounds() const {
    CheckAlive();
    const Object& o = object();
    if (!enabled() || !o.activeInTree()) return Bounds();
    detail::ShapeSpec s = shapeSpec();
    Vector3 scale = o.lossyScale();
    Vector3 as{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    Quaternion q = o.rotation();
    Vector3 c = o.position() + q * Vector3::Scale(scale, s.center);
    // Half extents of the shape in its own axes, then the box around them rotated.
    Vector3 half;
    switch (s.kind) {
        case detail::ShapeKind::Box:
            half = Vector3::Scale(as, Vector3(std::fabs(s.size.x), std::fabs(s.size.y), std::fabs(s.size.z))) * 0.5f;
            break;
        case detail::ShapeKind::Sphere: {
            float r = std::fabs(s.radius) * std::max({as.x, as.y, as.z});
            // Bounds takes the full size, hence twice the radius. Rotation does not matter for a
            // sphere.
            return Bounds(c, Vector3(2 * r, 2 * r, 2 * r));
        }
        case detail::ShapeKind::Capsule: {
            float along = s.axis == 0 ? as.x : s.axis == 1 ? as.y : as.z;
            float cross = s.axis == 0 ? std::max(as.y, as.z) : s.axis == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y);
            float r = std::fabs(s.radius) * cross;
            // A capsule shorter than its own diameter is a sphere, so the half height is at least
            // the radius, as in ComputeShape.
            float h = std::max(std::fabs(s.height) * along * 0.5f, r);
            half = Vector3(r, r, r);
            (s.axis == 0 ? half.x : s.axis == 1 ? half.y : half.z) = h;
            break;
        }
        case detail::ShapeKind::Mesh: {
            if (s.mesh->vertices().empty()) return Bounds(o.position(), Vector3::zero());
            // Starts from the first vertex and not from an empty box, so the origin is not drawn
            // in by mistake.
            Bounds b(o.TransformPoint(s.mesh->vertices()[0]), Vector3::zero());
            for (Vector3 v : s.mesh->vertices()) b.Encapsulate(o.TransformPoint(v));
            return b;
        }
    }
    Vector3 ax = q * Vector3(half.x, 0, 0), ay = q * Vector3(0, half.y, 0), az = q * Vector3(0, 0, half.z);
    // The box around a rotated box: on each world axis the absolute parts of the three rotated
    // half axes add up. Half extents (2,1,1) turned 45 degrees about z reach 1.414 + 0.707 = 2.121
    // along x.
    Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return Bounds(c, e * 2.0f);
}

void BoxCollider::SetSize(Vector3 s) {
    CheckAlive();
    if (!s.IsFinite()) {
        Log::Warning("object \"" + object().name() + "\": non-finite box size ignored");
        return;
    }
    size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    ShapeChanged();
}
detail::ShapeSpec BoxCollider::shapeSpec() const {
    detail::ShapeSpec s;
    s.kind = detail::ShapeKind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void SphereCollider::SetRadius(float r) {
    CheckAlive();
    if (!std::isfinite(r)) {
        Log::Warning("object \"" + object().name() + "\": non-finite sphere radius ignored");
        return;
    }
    radius_ = std::fabs(r);
    ShapeChanged();
}
detail::ShapeSpec SphereCollider::shapeSpec() const {
    detail::ShapeSpec s;
    s.kind = detail::ShapeKind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void CapsuleCollider::SetRadius(float r) {
    CheckAlive();
    if (!std::isfinite(r)) {
        Log::Warning("object \"" + object().name() + "\": non-finite capsule radius ignored");
        return;
    }
    radius_ = std::fabs(r);
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    CheckAlive();
    if (!std::isfinite(h)) {
        Log::Warning("object \"" + object().name() + "\": non-finite capsule height ignored");
        return;
    }
    height_ = std::fabs(h);
    ShapeChanged();
}
// Unlike a non-finite number, which is logged and ignored, a wrong axis throws and leaves the
// capsule as it was.
void CapsuleCollider::SetAxis(int axis) {
    CheckAlive();
    if (axis < 0 || axis > 2) throw ArgumentError("capsule axis " + std::to_string(axis) + " is not 0, 1 or 2");
    axis_ = axis;
    ShapeChanged();
}
detail::ShapeSpec CapsuleCollider::shapeSpec() const {
    detail::ShapeSpec s;
    s.kind = detail::ShapeKind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    // An axis_ outside 0..2 falls back to 1, the y axis, so the code that reads the spec can count
    // on a valid one.
    s.axis = axis_ < 0 || axis_ > 2 ? 1 : axis_;
    return s;
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles) {
    CheckAlive();
    // Everything is checked before anything is stored, so a failed call leaves the old mesh in
    // place. With four vertices the indices 0 to 3 are accepted; two empty lists pass as well.
    if (triangles.size() % 3 != 0) throw ArgumentError("mesh triangle list length is not a multiple of 3");
    for (int32_t i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size())
            throw ArgumentError("mesh triangle index " + std::to_string(i) + " is outside the vertex list");
    for (Vector3 v : vertices)
        if (!v.IsFinite()) throw ArgumentError("mesh vertex is not finite");
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}
detail::ShapeSpec MeshCollider::shapeSpec() const {
    detail::ShapeSpec s;
    s.kind = detail::ShapeKind::Mesh;
    s.center = center_;
    // The spec points at this collider and does not copy the vertices, so it must not outlive the
    // component.
    s.mesh = this;
    return s;
}

// ---- RigidBody ----

RigidBody::~RigidBody() = default;

void RigidBody::OnEnabled() {
    PhysicsWorld::Get().AddBody(*this);
}
void RigidBody::OnDisabled() {
    if (auto* w = PhysicsWorld::IfBuilt()) w->RemoveBody(*this);
}
void RigidBody::OnDestroyed() {
    if (auto* w = PhysicsWorld::IfBuilt()) w->RemoveBody(*this);
}

// Returns true if the caller has to drop the value. One flag serves all kinds of input, so a body
// logs only its first non-finite value, whichever setter received it.
bool RigidBody::Refuse(bool finite, const char* what) {
    if (finite) return false;
    if (!warnedNonFinite_) {
        warnedNonFinite_ = true;
        Log::Warning("object \"" + object().name() + "\": non-finite rigid-body " + what + " ignored");
    }
    return true;
}

void RigidBody::SetMass(float m) {
    CheckAlive();
    if (Refuse(std::isfinite(m), "mass")) return;
    if (m <= 0) {
        Log::Warning("object \"" + object().name() + "\": rigid-body mass must be positive");
        return;
    }
    mass_ = m;
    if (auto* w = PhysicsWorld::IfBuilt()) w->BodyChanged(*this);
}
void RigidBody::SetKinematic(bool value) {
    CheckAlive();
    if (kinematic_ == value) return;
    kinematic_ = value;
    if (auto* w = PhysicsWorld::IfBuilt()) w->BodyChanged(*this);
}
void RigidBody::SetUseGravity(bool value) {
    CheckAlive();
    if (useGravity_ == value) return;
    useGravity_ = value;
    if (auto* w = PhysicsWorld::IfBuilt()) w->BodyChanged(*this);
}
void RigidBody::SetDrag(float d) {
    CheckAlive();
    if (Refuse(std::isfinite(d), "drag")) return;
    // Negative drag becomes 0. The world need not be told, since Step reads both drags anew each
    // time.
    drag_ = std::max(0.0f, d);
}
void RigidBody::SetAngularDrag(float d) {
    CheckAlive();
    if (Refuse(std::isfinite(d), "angular drag")) return;
    angularDrag_ = std::max(0.0f, d);
}
void RigidBody::SetContinuous(bool value) {
    CheckAlive();
    if (continuous_ == value) return;
    continuous_ = value;
    if (auto* w = PhysicsWorld::IfBuilt()) w->BodyChanged(*this);
}
void RigidBody::SetFreezePosition(bool x, bool y, bool z) {
    CheckAlive();
    freezePos_[0] = x;
    freezePos_[1] = y;
    freezePos_[2] = z;
    if (auto* w = PhysicsWorld::IfBuilt()) w->BodyChanged(*this);
}
void RigidBody::SetFreezeRotation(bool x, bool y, bool z) {
    CheckAlive();
    freezeRot_[0] = x;
    freezeRot_[1] = y;
    freezeRot_[2] = z;
    if (auto* w = PhysicsWorld::IfBuilt()) w->BodyChanged(*this);
}

Vector3 RigidBody::velocity() const {
    CheckAlive();
    if (kinematic_) {
        auto* r = rec_.p;
        // While registered, a kinematic body reports the speed at which its object really moved
        // between steps; the stored value answers only without a record.
        return r ? r->kinematicVelocity : storedVelocity_;
    }
    return PhysicsWorld::Get().Velocity(*this);
}
void RigidBody::SetVelocity(Vector3 v) {
    CheckAlive();
    if (Refuse(v.IsFinite(), "velocity")) return;
    if (kinematic_) {
        // The value is only remembered. It does not move a kinematic body, which follows its
        // object's pose or MoveTo.
        storedVelocity_ = v;
        return;
    }
    PhysicsWorld::Get().SetVelocity(*this, v);
}
Vector3 RigidBody::angularVelocity() const {
    CheckAlive();
    return PhysicsWorld::Get().AngularVelocity(*this);
}
void RigidBody::SetAngularVelocity(Vector3 w) {
    CheckAlive();
    if (Refuse(w.IsFinite(), "angular velocity")) return;
    PhysicsWorld::Get().SetAngularVelocity(*this, w);
}
Vector3 RigidBody::centerOfMass() const {
    CheckAlive();
    // The object's position stands for the centre of mass, whatever colliders the body has.
    // ApplyExplosion measures its distance from here.
    return object().position();
}
void RigidBody::MoveTo(Vector3 p) {
    CheckAlive();
    if (Refuse(p.IsFinite(), "position")) return;
    PhysicsWorld::Get().MoveTo(*this, p);
}
void RigidBody::TurnTo(Quaternion q) {
    CheckAlive();
    if (Refuse(q.IsFinite(), "rotation")) return;
    PhysicsWorld::Get().TurnTo(*this, q);
}
void RigidBody::ApplyForce(Vector3 f, ForceKind kind) {
    CheckAlive();
    if (Refuse(f.IsFinite(), "force")) return;
    if (kinematic_) return;
    PhysicsWorld::Get().ApplyForce(*this, f, kind);
}
void RigidBody::ApplyExplosion(float force, Vector3 center, float radius, ForceKind kind) {
    CheckAlive();
    if (Refuse(std::isfinite(force) && center.IsFinite() && std::isfinite(radius), "explosion")) return;
    if (kinematic_) return;
    Vector3 com = centerOfMass();
    Vector3 d = com - center;
    float dist = d.magnitude();
    float magnitude = force;
    // The force falls off linearly: 100 with radius 10 gives 60 at distance 4 and 0 at the edge. A
    // radius of zero or less means no limit and no falloff.
    if (radius > 0) {
        if (dist > radius) return;
        magnitude = force * (1.0f - dist / radius);
    }
    // Exactly at the centre there is no direction, and dividing by the distance would fail, so the
    // push goes straight up.
    Vector3 dir = dist > 0 ? d / dist : Vector3::up();
    ApplyForce(dir * magnitude, kind);
}

// ---- ConeJoint ----

ConeJoint::~ConeJoint() = default;
void ConeJoint::OnEnabled() {
    PhysicsWorld::Get().AddJoint(*this);
}
void ConeJoint::OnDisabled() {
    if (auto* w = PhysicsWorld::IfBuilt()) w->RemoveJoint(*this);
}

// ---- settings ----

void PhysicsSettings::Apply() const {
    auto& w = PhysicsWorld::Get();
    // Every pair is first made to collide, so pairs switched off earlier, by other settings or by
    // code, do not linger. Starting b at a is enough because SetLayersCollide writes both
    // directions.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) w.SetLayersCollide(a, b, true);
    for (auto& [number, name] : layers.Rows()) {
        int layer = -1;
        try {
            size_t used = 0;
            layer = std::stoi(number, &used);
            // std::stoi stops at the first character it cannot use: "20abc" yields 20 with two
            // characters used out of five and is refused. Empty or too large text throws and is
            // caught below.
            if (used != number.size()) layer = -1;
        } catch (const std::exception&) {
            layer = -1;
        }
        if (layer < 0 || layer > 31) {
            Log::Error("physics settings \"" + path() + "\": layer \"" + number + "\" is not in 0..31");
            continue;
        }
        // Names are set before the pairs are read, because resolve looks them up.
        Layers::SetName(layer, name);
    }
    auto resolve = [&](const std::string& s) {
        int l = Layers::NameToLayer(s);
        // Names take precedence over numbers: if some layer is called "5", then "5" means that
        // layer and not number 5.
        if (l >= 0) return l;
        try {
            size_t used = 0;
            int n = std::stoi(s, &used);
            if (used == s.size() && n >= 0 && n < 32) return n;
        } catch (const std::exception&) {
        }
        return -1;
    };
    for (auto& pair : ignoredLayerPairs) {
        if (pair.size() != 2) {
            Log::Error("physics settings \"" + path() + "\": an ignored layer pair needs two layers");
            continue;
        }
        int a = resolve(pair[0]), b = resolve(pair[1]);
        if (a < 0 || b < 0) {
            Log::Error("physics settings \"" + path() + "\": unknown layer in [\"" + pair[0] + "\", \"" + pair[1] +
                       "\"]");
            continue;
        }
        w.SetLayersCollide(a, b, false);
    }
    // Non-finite gravity leaves the world's present value in force, while the other settings still
    // apply.
    if (gravity.IsFinite())
        w.SetGravity(gravity);
    else
        Log::Error("physics settings \"" + path() + "\": gravity is not finite");
    w.queriesHitTriggers = queriesHitTriggers;
}

// ---- the facade ----

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}
void Physics::SetGravity(Vector3 g) {
    if (!g.IsFinite()) {
        Log::Warning("non-finite gravity ignored");
        return;
    }
    PhysicsWorld::Get().SetGravity(g);
}
void Physics::IgnorePair(Collider& a, Collider& b, bool ignore) {
    a.CheckAlive();
    b.CheckAlive();
    PhysicsWorld::Get().IgnorePair(a, b, ignore);
}
bool Physics::IsPairIgnored(const Collider& a, const Collider& b) {
    a.CheckAlive();
    b.CheckAlive();
    return PhysicsWorld::Get().IsPairIgnored(a, b);
}
void Physics::SetLayersCollide(int a, int b, bool collide) {
    PhysicsWorld::Get().SetLayersCollide(a, b, collide);
}
bool Physics::LayersCollide(int a, int b) {
    // Checked here before the world is asked; SetLayersCollide above leaves the same check to the
    // world.
    if (a < 0 || a > 31 || b < 0 || b > 31)
        throw ArgumentError("layers " + std::to_string(a) + " and " + std::to_string(b) + " must be in 0..31");
    return PhysicsWorld::Get().LayersCollide(a, b);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsWorld::Get().queriesHitTriggers = value;
}
void Physics::SyncTransforms() {
    // Lets moved objects take effect without waiting for the next step, and carries out pending
    // MoveTo and TurnTo calls as well. Kinematic velocities are not affected, because only Step
    // updates the pose they are measured from.
    PhysicsWorld::Get().Sync();
}
int64_t Physics::stepCount() {
    auto* w = PhysicsWorld::IfBuilt();
    // Asking for the count does not build a world; without one it is 0.
    return w ? w->steps : 0;
}

}  // namespace qf
