/*
 * Sets off a one-time blast when something on a trigger layer touches the object. The contact
 * handlers lead to Perform, which finds colliders in the radius, damages the units they belong to,
 * spares the owner's side if it is known, and pushes or smashes the units hit. It then destroys
 * its own object, so an instance explodes only once.
 */
#include "combat/projectile/explosive.h"

#include <cmath>
#include <limits>
#include <span>

#include "combat/ragdoll/rag_doll.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "engine/base/math.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"

void Explosive::OnCreate() {
    if (!buf) buf = std::make_unique<std::array<qf::Ref<qf::Collider>, kBufferSize>>();
}

void Explosive::OnContactBegin(const qf::Contact& contact) { TryPerform(contact.otherObject.tryGet()); }
void Explosive::OnTriggerBegin(const qf::TriggerContact& contact) { TryPerform(contact.otherObject.tryGet()); }

void Explosive::TryPerform(qf::Object* other) {
    // Several contacts can arrive before the destroyed object is gone; after the first blast the
    // component is disabled and they stop here.
    if (!enabled() || pendingDestroy() || object().pendingDestroy()) return;
    if (!other || !qf::Layers::Contains(hitTriggerLayer, other->layer())) return;
    Perform();
}

// Damage falls linearly with distance, never below a fifth of the power, and is rounded up. Power
// 50 at distance 3 of radius 4 gives 12.5, so 13. The distance may exceed the radius, being
// measured to the model and not to the collider that was hit.
int64_t Explosive::DamageAt(float power, float d, float radius) {
    const float factor = qf::Mathf::Max(1.0f - d / radius, 0.2f);
    const float amount = std::ceil(power * factor);
    // Infinite damage becomes the largest integer; negative infinity and NaN become 0.
    if (!std::isfinite(amount)) return amount > 0 ? std::numeric_limits<int64_t>::max() : 0;
    // Casting a float outside the int64_t range is undefined, so values near the limit, about
    // 9.22e18, are clamped first.
    if (amount >= 9.2e18f) return std::numeric_limits<int64_t>::max();
    if (amount <= -9.2e18f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(amount);
}

void Explosive::Perform() {
    // Disabled before damage is dealt, so a contact arriving during the blast cannot start
    // another.
    SetEnabled(false);
    if (!buf) OnCreate();
    const qf::Vector3 P = object().position();
    Character* owner = nullptr;
    if (auto* context = _combatContext.tryGet()) owner = context->self.tryGet();
    const bool knowsSide = owner != nullptr;
    const int32_t side = owner ? owner->group : -1;

    // The buffer size limits how many colliders one blast can reach.
    const int n = qf::Physics::OverlapSphere(P, radius, std::span(*buf), affectLayer, qf::QueryTriggers::Skip);
    for (int i = 0; i < n; ++i) {
        qf::Collider* c = (*buf)[static_cast<size_t>(i)].tryGet();
        if (!c) continue;
        auto* unit = c->object().FindInParents<Character>(true);
        if (!unit) continue;
        if (knowsSide && unit->group == side) continue;
        qf::Object* model = unit->Model();
        const float d = qf::Vector3::Distance(P, model ? model->position() : unit->object().position());
        unit->TakeDamage(DamageAt(power, d, radius));
        // Checked after the damage: a unit killed by it goes to its ragdoll if the model has a
        // Smashable, and a survivor's body is pushed.
        if (unit->Blood() <= 0) {
            if (auto* smashable = model ? model->Get<Smashable>() : nullptr) {
                unit->BeingSmash = true;
                SmashByExplosion(smashable->ragDoll.tryGet(), P, radius, forcePower);
            }
        } else if (auto* rb = unit->rigidbody.tryGet()) {
            rb->ApplyExplosion(forcePower, P, radius);
        }
    }
    for (auto& r : *buf) r.reset();

    if (vfxPrefabPlayer) {
        const auto& vfx = side == 0 ? vfxPrefabPlayer : vfxPrefabEnemy;
        if (vfx) qf::Instantiate(*vfx, P, qf::Quaternion::identity());
    }
    qf::Destroy(object());
}

void Explosive::SmashByExplosion(RagDoll* ragDoll, qf::Vector3 explosionPosition, float radius, float power) {
    if (!ragDoll) return;
    // The ragdoll is prepared and enabled before the force is applied to its parts.
    ragDoll->Perform();
    ragDoll->SetRagDollEnable(true);
    for (auto& part : ragDoll->Parts())
        if (auto* rb = part.tryGet()) rb->ApplyExplosion(power, explosionPosition, radius);
}
