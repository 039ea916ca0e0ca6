#pragma once
// The model's ragdoll: bone bodies that hang kinematic with trigger colliders while the animation drives them, and
// take over the body (free bodies, solid colliders, no animation) when switched on.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/contacts.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"

class Character;
class ThirdPersonController;

class RagDoll : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "RagDoll";
    std::vector<qf::Ref<qf::RigidBody>> _parts;
    std::vector<qf::Ref<qf::Collider>> _colliders;
    qf::Ref<qf::Animator> animator;
    std::vector<qf::Ref<qf::RigidBody>> excludeRigidBodies;
    std::vector<qf::Ref<qf::Collider>> excludeColliders;
    qf::Ref<qf::Object> root;
    qf::Ref<qf::Object> bodyRoot;
    bool _ragDollEnabled = true;

    template <class V>
    void Describe(V& v) {
        v("animator", animator);
        v("excludeRigidBodies", excludeRigidBodies);
        v("excludeColliders", excludeColliders);
        v("root", root);
        v("bodyRoot", bodyRoot);
    }

    void SetRagDollEnable(bool enable);
    // Runs the first-run gathering now when it has not run yet (a unit can die before its model's first frame).
    void Perform();
    void AddForce(qf::Vector3 force, qf::ForceKind mode);
    void SetSpeed(qf::Vector3 velocity);
    float TotalMass() const;
    const std::vector<qf::Ref<qf::RigidBody>>& Parts() const { return _parts; }
    bool gathered() const { return gathered_; }

    void OnStart() override { Perform(); }

private:
    bool gathered_ = false;
};

// On the model of a unit that can be knocked over.
class Smashable : public qf::Component, public qf::IContactBegin, public qf::ITriggerBegin {
public:
    static constexpr std::string_view kTypeName = "Smashable";
    qf::Ref<Character> character;
    qf::Ref<RagDoll> ragDoll;
    template <class V>
    void Describe(V& v) {
        v("character", character);
        v("ragDoll", ragDoll);
    }
    // Contact handling (combat/smash/smash.cpp): a striker's Smash that touches this unit smashes it.
    void TrySmash(qf::Object* go, const qf::Contact* collision);
    void OnContactBegin(const qf::Contact& contact) override;
    void OnTriggerBegin(const qf::TriggerContact& contact) override;
};

class Smasher;

// On a striker: a rushing unit's root or a bullet.
class Smash : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "Smash";
    qf::Ref<Character> character;
    qf::Ref<Smasher> _smasher;
    int64_t smashAttack = 0;
    int64_t smashDefence = 0;
    template <class V>
    void Describe(V& v) {
        v("character", character);
        v("smashAttack", smashAttack);
        v("smashDefence", smashDefence);
    }
    // The smash itself (combat/smash/smash.cpp); `collision` is null for trigger contacts and bullet hits.
    void OnSmash(Smashable& smashable, const qf::Contact* collision);
};
