#pragma once
// Rigid bodies: dynamic (simulated) or kinematic (moved by code, pushes dynamic bodies). A body is in the world while
// it is enabled on an active object; its colliders are those on its object and below that have no nearer body.
// The centre of mass is the object's origin. Bodies never sleep.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace qf {

class RigidBody : public Component {
public:
    ~RigidBody() override;

    float mass() const { return mass_; }
    // Non-finite or not positive: refused with a warning.
    void SetMass(float m);
    bool kinematic() const { return kinematic_; }
    // Applies at once; no velocity is carried into the kinematic state.
    void SetKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    // v ← v · max(0, 1 − drag · dt) each step.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    // Continuous collision detection for solids and a swept test of trigger pairs, for fast bodies.
    bool continuous() const { return continuous_; }
    void SetContinuous(bool value);

    // Dynamic: the simulated velocity. Kinematic: the velocity of its last move; a set value is kept but moves
    // nothing. Non-finite values are refused with one warning per body.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    // World space (the object's origin).
    Vector3 centerOfMass() const;

    // Frozen axes (world space) are not changed by the simulation.
    bool freezePositionX() const { return freezePos_[0]; }
    bool freezePositionY() const { return freezePos_[1]; }
    bool freezePositionZ() const { return freezePos_[2]; }
    bool freezeRotationX() const { return freezeRot_[0]; }
    bool freezeRotationY() const { return freezeRot_[1]; }
    bool freezeRotationZ() const { return freezeRot_[2]; }
    void SetFreezePosition(bool x, bool y, bool z);
    void SetFreezeRotation(bool x, bool y, bool z);

    // The pose of the next step (kinematic: moved there with the matching velocity; dynamic: placed there); the
    // object follows after the step.
    void MoveTo(Vector3 position);
    void TurnTo(Quaternion rotation);

    // Force and Acceleration act over the next step; Impulse and VelocityChange change the velocity at once.
    // Ignored on kinematic bodies.
    void ApplyForce(Vector3 force, ForceKind kind = ForceKind::Force);
    // F · (1 − d / radius) away from `center` (straight up at d = 0), d measured to the centre of mass; nothing
    // beyond the radius; a radius ≤ 0 applies F at any distance.
    void ApplyExplosion(float force, Vector3 center, float radius, ForceKind kind = ForceKind::Force);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    template <class V>
    void Describe(V& v) {
        v("mass", mass_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        v("useGravity", useGravity_);
        v("kinematic", kinematic_);
        v("continuous", continuous_);
        v("freezePosX", freezePos_[0]);
        v("freezePosY", freezePos_[1]);
        v("freezePosZ", freezePos_[2]);
        v("freezeRotX", freezeRot_[0]);
        v("freezeRotY", freezeRot_[1]);
        v("freezeRotZ", freezeRot_[2]);
    }

private:
    friend class detail::PhysicsWorld;
    bool Refuse(bool finite, const char* what);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = false;
    bool freezePos_[3] = {false, false, false};
    bool freezeRot_[3] = {false, false, false};
    Vector3 storedVelocity_;  // kinematic: a set velocity is kept here
    bool warnedNonFinite_ = false;
    detail::RuntimeLink<detail::BodyRec> rec_;
};

}  // namespace qf
