/*
 * Collects the bodies and colliders under the object once, drops the excluded ones and those on
 * the object itself, and then switches or pushes the rest as a group. The operations reach the
 * parts through handles, so one that is gone is passed over. Before the gathering the lists are
 * empty: AddForce and SetSpeed do nothing and TotalMass is 0.
 */
#include "combat/ragdoll/rag_doll.h"

#include <algorithm>

#include "engine/object/object.h"

void RagDoll::Perform() {
    if (gathered_) return;
    gathered_ = true;
    _parts.clear();
    _colliders.clear();
    for (auto* b : object().FindAllInChildren<qf::RigidBody>()) _parts.emplace_back(b);
    for (auto* c : object().FindAllInChildren<qf::Collider>()) _colliders.emplace_back(c);
    auto excluded = [](const auto& list, const auto* p) {
        return std::any_of(list.begin(), list.end(), [p](const auto& r) { return r.tryGet() == p; });
    };
    std::erase_if(_parts, [&](const qf::Ref<qf::RigidBody>& b) {
        return excluded(excludeRigidBodies, b.tryGet()) || &b->object() == &object();
    });
    std::erase_if(_colliders, [&](const qf::Ref<qf::Collider>& c) {
        return excluded(excludeColliders, c.tryGet()) || &c->object() == &object();
    });
    // Takes effect because _ragDollEnabled starts true. gathered_ is already set, so
    // SetRagDollEnable does not call back into Perform.
    SetRagDollEnable(false);
}

void RagDoll::SetRagDollEnable(bool enable) {
    if (!gathered_) Perform();
    if (enable == _ragDollEnabled) return;
    _ragDollEnabled = enable;
    for (auto& p : _parts)
        if (auto* b = p.tryGet()) b->SetKinematic(!enable);
    for (auto& c : _colliders)
        if (auto* col = c.tryGet()) col->SetTrigger(!enable);
    if (auto* a = animator.tryGet()) a->SetEnabled(!enable);
}

void RagDoll::AddForce(qf::Vector3 force, qf::ForceKind mode) {
    for (auto& p : _parts)
        if (auto* b = p.tryGet()) b->ApplyForce(force, mode);
}

void RagDoll::SetSpeed(qf::Vector3 velocity) {
    for (auto& p : _parts)
        if (auto* b = p.tryGet()) b->SetVelocity(velocity);
}

float RagDoll::TotalMass() const {
    float m = 0;
    for (auto& p : _parts)
        if (auto* b = p.tryGet()) m += b->mass();
    return m;
}
