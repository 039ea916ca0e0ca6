/*
 * Launches bullets, reports what they hit and drives the small motions of bullets and effects.
 * Shoot either hands the bullet to its flight path or solves a ballistic launch velocity for its
 * rigid body. Physics contacts, triggers and path arrivals all end in HitEvent, whose handlers
 * decide what a hit means. Sticky and PointToVelocity change their state on contact, and it is
 * restored when the bullet is disabled or shot again. The remaining components move objects frame
 * by frame or step by step.
 */
#include "combat/projectile/flyable.h"

#include <algorithm>
#include <cmath>

#include "combat/projectile/explosive.h"
#include "combat/projectile/flight_path.h"
#include "combat/targeting/combat_context.h"
#include "combat/util/utils.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/frame/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/pool/pools.h"

using qf::Vector3;

// Searches from the back, so an owner that added two handlers loses the later one first. An
// unknown owner changes nothing.
void FlyableHitEvent::Remove(const void* owner) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        if (it->owner == owner) {
            // A reverse iterator's base() points one element further on, hence the std::next
            // before converting.
            handlers_.erase(std::next(it).base());
            return;
        }
    }
}

// The shared pointers keep each handler alive while it runs. A handler removed during the event is
// still called this time, and one added waits for the next event.
void FlyableHitEvent::Invoke(Flyable& bullet, qf::Object* hit) {
    std::vector<std::shared_ptr<Handler>> snapshot;
    snapshot.reserve(handlers_.size());
    for (auto& e : handlers_) snapshot.push_back(e.fn);
    for (auto& fn : snapshot) (*fn)(bullet, hit);
}

// ---- Flyable ----

float Flyable::sqrtG() {
    static const float value = std::sqrt(-qf::Physics::gravity().y);
    return value;
}

// A body set in the template is kept; otherwise the bullet's own is used. Calling sqrtG here fixes
// its value when the first bullet is created, so later gravity changes do not reach it.
void Flyable::OnCreate() {
    if (_rb.empty()) _rb = qf::Ref<qf::RigidBody>(object().Get<qf::RigidBody>());
    (void)sqrtG();
}

bool Flyable::Shoot(qf::Object& target, qf::Object& from) {
    // Checked before anything else so that a refused shot leaves the bullet unturned and unmoved.
    if (auto* e = explosive.tryGet()) {
        auto* context = from.FindInParents<CombatContext>(true);
        if (!context) {
            qf::Log::Error("需要来自ContextContext");
            return false;
        }
        e->SetCombatContext(context);
    }
    qf::Object& self = object();
    // The ballistic velocity is built in the bullet's own axes, so it must face the target before
    // GetParabolaVelocity runs.
    self.LookAt(target.position());
    ColliderIgnore::IgnoreColliders(self, from);
    // A bullet back from the pool faces its flight again even if a collision switched this off last time.
    if (auto* p = self.Get<PointToVelocity>()) p->SetEnabled(true);
    if (auto* path = flightPathExpression.tryGet()) {
        path->SetParams(target, self.position());
        path->Start();
        return true;
    }
    // Without settings the shot uses the defaults: no spread and 45 degrees.
    const FlyableSettings s = settings ? *settings : FlyableSettings{};
    Vector3 v = GetParabolaVelocity(target.position(), s.randomize, s.maxShootAngleDegree);
    // An unreachable target is only logged: the body gets zero velocity and the method still
    // returns true.
    if (v == Vector3::zero()) qf::Log::Error("射不到了");
    if (auto* rb = _rb.tryGet()) {
        // Clears any spin left in the body, which would otherwise carry into this flight.
        rb->SetAngularVelocity(Vector3::zero());
        rb->SetVelocity(v);
    }
    return true;
}

// The time to the apex follows from requiring the curve at this angle to pass through (dz, dy);
// multiplied by gravity it gives the upward speed. For dy = 0, dz = 10, 45 degrees and gravity
// −9.81 the time is about 0.71 s and both speeds about 7. When no angle works the result keeps its
// zero defaults, so check reachable.
Flyable::Ballistic Flyable::SolveBallistic(float dy, float dz, float baseAngle, float g2, float gravityY) {
    Ballistic out;
    // Straight above or below the launch point: no angle reaches it, and the formula would divide by zero.
    if (!(dz > 0)) return out;
    auto apexTime = [&](float degrees) {
        const float tanTheta = std::tan(degrees * qf::Mathf::Deg2Rad);
        return dz * tanTheta / (g2 * 1.414f * std::sqrt(dz * tanTheta - dy));
    };
    // A high target starts from a steeper angle: dy = 12, dz = 10 and base 45 give 54 degrees.
    float theta = qf::Mathf::Max(dy * baseAngle / dz, baseAngle);
    float t = apexTime(theta);
    // The root is NaN while the launch line passes below the target, so the angle rises by one
    // degree at a time. With dy = 8, dz = 10 and base 30 it stops at 39, where 10·tan 39° ≈ 8.1
    // first exceeds 8.
    while (std::isnan(t) && theta < 180) {
        theta += 1;
        t = apexTime(theta);
    }
    // An infinite time means the target lies exactly on the launch line, which no finite speed can
    // reach.
    if (!(theta < 90) || !std::isfinite(t)) return out;
    out.angle = theta;
    out.up = -t * gravityY;
    out.forward = -t * gravityY / std::tan(theta * qf::Mathf::Deg2Rad);
    out.reachable = true;
    return out;
}

Vector3 Flyable::GetParabolaVelocity(Vector3 target, float randomize, float maxShootAngleDegree) {
    const Vector3 p = object().position();
    const float dy = std::fabs(target.y - p.y);
    const float dz = std::fabs(target.z - p.z);
    const float r = qf::Random::Range(-randomize, randomize);
    // A randomize of 0.1 spreads 45 degrees over 40.5 to 49.5. The cap keeps the start below the
    // vertical, where the tangent breaks down.
    const float baseAngle = std::min((1 + r) * maxShootAngleDegree, 89.0f);
    const Ballistic b = SolveBallistic(dy, dz, baseAngle, sqrtG(), qf::Physics::gravity().y);
    if (!b.reachable) return Vector3::zero();
    return object().rotation() * Vector3(0, b.up, b.forward);
}

// Entry point for computed flight paths, which arrive without a physics contact; target may be
// null.
void Flyable::OnHit(qf::Object* target) { HitEvent.Invoke(*this, target); }

void Flyable::CreateEffects() {
    for (auto& t : trailEffects)
        if (auto* trail = t.tryGet()) trail->Clear();
}

void Flyable::OnContactBegin(const qf::Contact& contact) { HitEvent.Invoke(*this, contact.otherObject.tryGet()); }
void Flyable::OnTriggerBegin(const qf::TriggerContact& contact) {
    HitEvent.Invoke(*this, contact.otherObject.tryGet());
}

// ---- Sticky ----

void Sticky::OnContactBegin(const qf::Contact& contact) {
    qf::Object* o = contact.otherObject.tryGet();
    if (o && qf::Layers::Contains(collisionLayer, o->layer())) StickTo(*o);
}

void Sticky::OnTriggerBegin(const qf::TriggerContact& contact) {
    qf::Object* o = contact.otherObject.tryGet();
    if (o && qf::Layers::Contains(collisionLayer, o->layer())) StickTo(*o);
}

// collisionLayer decides which contacts count, stickLayer what the bullet may attach to. If the
// touched object is not in stickLayer, a ray along the bullet's forward axis looks for one that
// is. Finding none leaves the bullet free, and a later contact may try again.
void Sticky::StickTo(qf::Object& target) {
    // A second pass would overwrite the saved collider list and body flags with the stuck state.
    if (stuck_) return;
    qf::Object& self = object();
    qf::Object* into = &target;
    if (!qf::Layers::Contains(stickLayer, target.layer())) {
        qf::RayHit hit;
        if (!qf::Physics::CastRay(qf::Ray(self.position(), self.forward()), hit, 1000, stickLayer)) return;
        into = hit.object.tryGet();
        if (!into) return;
        self.SetPosition(hit.point);
    }
    self.SetParent(into, true);
    ColliderIgnore::IgnoreColliders(self, *into);
    disabled_.clear();
    for (auto* c : self.FindAllInChildren<qf::Collider>(true)) {
        // Colliders that were already off are not recorded, so OnDisabled does not switch them on.
        if (!c->enabled()) continue;
        c->SetEnabled(false);
        disabled_.emplace_back(c);
    }
    if (auto* rb = self.Get<qf::RigidBody>()) {
        wasKinematic_ = rb->kinematic();
        hadGravity_ = rb->useGravity();
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
    }
    stuck_ = true;
}

void Sticky::OnDisabled() {
    if (!stuck_) return;
    stuck_ = false;
    for (auto& c : disabled_)
        if (auto* col = c.tryGet()) col->SetEnabled(true);
    disabled_.clear();
    if (auto* rb = object().Get<qf::RigidBody>()) {
        rb->SetKinematic(wasKinematic_);
        rb->SetUseGravity(hadGravity_);
    }
}

// ---- PointToVelocity ----

void PointToVelocity::OnStart() {
    if (_rb.empty()) _rb = qf::Ref<qf::RigidBody>(object().Get<qf::RigidBody>());
}

// Below a speed of 0.01 the direction is mostly noise, so the last facing is kept.
void PointToVelocity::OnFixedStep() {
    auto* rb = _rb.tryGet();
    if (!rb) return;
    const Vector3 v = rb->velocity();
    if (v.magnitude() < 0.01f) return;
    object().LookAt(object().position() + v);
}

// After a collision the bullet stops following its velocity, so a bounce does not turn it;
// Flyable::Shoot switches this on again.
void PointToVelocity::OnContactBegin(const qf::Contact& /*contact*/) {
    if (enabled()) SetEnabled(false);
}

// ---- UniformLinearMotion ----

void UniformLinearMotion::Play() {
    playing = true;
    _timing = Distance / speed;
}

void UniformLinearMotion::OnUpdate() {
    if (!playing) return;
    // Written as a negation so that a NaN time also ends the effect.
    if (!(_timing > 0)) {
        qf::Pools::Named("Combat").Return(object());
        return;
    }
    const float s = sizeCoefficient * Size;
    object().SetLocalScale(Vector3(s, s, s));
    object().Translate(Vector3::forward() * (speed * qf::Time::delta()), qf::Space::Self);
    _timing -= qf::Time::delta();
}

// ---- FollowTarget ----

void FollowTarget::OnCreate() {
    if (auto* t = target.tryGet()) lastTargetPos = t->position();
}

void FollowTarget::OnFixedStep() {
    auto* t = target.tryGet();
    if (!t) return;
    const Vector3 now = t->position();
    const Vector3 d = now - lastTargetPos;
    Vector3 p = object().position();
    if (followX) p.x += d.x;
    if (followY) p.y += d.y;
    if (followZ) p.z += d.z;
    object().SetPosition(p);
    // Stored for all axes, so switching an axis on later does not add the movement it missed.
    lastTargetPos = now;
}

// ---- AutoRotateAround ----

void AutoRotateAround::OnUpdate() {
    auto* obj = rotateObj.tryGet();
    auto* centre = rotateAroundCenter.tryGet();
    if (!obj || !centre) return;
    obj->RotateAround(centre->position(), centre->forward(), speed * qf::Time::delta());
    if (haveVelocity) {
        const Vector3 here = obj->position();
        // 2·here − lastPos is the current position plus the last movement: from x = 1 to x = 3 it
        // looks at x = 5, along the motion.
        obj->LookAt(2.0f * here - lastPos);
        lastPos = here;
    }
}
