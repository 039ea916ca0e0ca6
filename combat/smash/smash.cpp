/*
 * A contact on a Smashable looks for a Smash on the other object and lets it strike the
 * Smashable's character. The Smash charges its striker stamina, subtracts the victim's defence and
 * deals the damage. If the victim is dead afterwards, the Smasher beside the Smash throws its
 * ragdoll. Each stage can end the chain by returning early, so stamina is settled before any
 * damage is dealt.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "combat/movement/move_strategy.h"
#include "combat/movement/third_person_controller.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/smash/smasher.h"
#include "combat/state/state_behaviour.h"
#include "combat/unit/character.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/rigid_body.h"

using qf::Vector3;

void Smashable::OnContactBegin(const qf::Contact& contact) { TrySmash(contact.otherObject.tryGet(), &contact); }
// Trigger contacts carry no impulse, so null is passed on and the Collision smash type has nothing
// to push with.
void Smashable::OnTriggerBegin(const qf::TriggerContact& contact) { TrySmash(contact.otherObject.tryGet(), nullptr); }

void Smashable::TrySmash(qf::Object* go, const qf::Contact* collision) {
    Character* self = character.tryGet();
    if (!self || self->Dead() || !go) return;
    // Only an object belonging to a character is filtered by death and group; one without a
    // character, such as a bullet, goes straight to the Smash lookup.
    if (auto* other = go->FindInParents<Character>(true)) {
        if (other->Dead() || other->group == self->group) return;
    }
    if (auto* smash = go->FindInParents<Smash>(true)) smash->OnSmash(*this, collision);
}

void Smash::OnSmash(Smashable& smashable, const qf::Contact* collision) {
    // A Smash without a character disables itself after its first hit, so this check turns away
    // further contacts until it is enabled again.
    if (!enabled()) return;
    Character* victim = smashable.character.tryGet();
    if (!victim || victim->Dead()) return;
    // A striking character pays stamina equal to the victim's mass, and a refused payment cancels
    // the whole hit. A victim whose model has FixPosition costs the largest float instead, and one
    // without a body costs 0.
    if (Character* striker = character.tryGet()) {
        qf::Object* model = victim->Model();
        float cost = 0;
        if (model && model->Get<FixPosition>())
            cost = std::numeric_limits<float>::max();
        else if (auto* rb = victim->rigidbody.tryGet())
            cost = rb->mass();
        if (!striker->ConsumeStamina(cost, true)) return;
    }
    int64_t damage = smashAttack;
    // The victim's own Smash doubles as its guard: attack 50 against defence 30 deals 20, and
    // without a guard the full 50 lands.
    if (auto* guard = victim->object().Get<Smash>()) {
        // A defence as high as the attack blocks it; it never turns the hit into healing.
        damage = smashAttack > guard->smashDefence ? smashAttack - guard->smashDefence : 0;
    }
    victim->TakeDamage(damage);
    // A bullet's smash hits once per launch, whichever contact handler reaches it first.
    if (character.empty()) SetEnabled(false);
    if (_smasher.empty()) _smasher = qf::Ref<Smasher>(object().Get<Smasher>());
    // The victim was alive on entry, so the ragdoll is thrown only by the hit that kills.
    // BeingSmash is set after TakeDamage, so anything that call runs directly does not see it yet.
    if (victim->Dead()) {
        Smasher* smasher = _smasher.tryGet();
        if (smasher && smasher->Smash(smashable.ragDoll.tryGet(), collision)) victim->BeingSmash = true;
    }
}

namespace {

// Every part receives the same impulse rather than a share of it, so lighter parts gain more
// speed.
void PushParts(RagDoll& ragDoll, Vector3 impulse) {
    for (auto& part : ragDoll.Parts())
        if (auto* rb = part.tryGet()) rb->ApplyForce(impulse, qf::ForceKind::Impulse);
}

}  // namespace

bool Smasher::Smash(RagDoll* ragDoll, const qf::Contact* collision) {
    ThirdPersonController* c = controller.tryGet();
    if (!enabled() || !c || !ragDoll) return false;
    ragDoll->Perform();
    // A move strategy's own velocity takes precedence over the body's; without a body the result
    // is zero, and so is the push.
    auto velocity = [&] {
        qf::RigidBody* body = c->rigidBody.tryGet();
        MoveStrategy* strategy = c->moveStrategy.tryGet();
        if (!body) return Vector3::zero();
        return strategy ? strategy->GetVelocity(*body) : body->velocity();
    };
    auto mass = [&] {
        qf::RigidBody* body = c->rigidBody.tryGet();
        return body ? body->mass() : 0.0f;
    };
    switch (smashType) {
        case SmashType::Collision:
            if (collision) {
                ragDoll->SetRagDollEnable(true);
                PushParts(*ragDoll, collision->impulse);
            } else {
                qf::Log::Error("SmashType.Collision需要collision参数");
            }
            break;
        case SmashType::Arrow: {
            ragDoll->SetRagDollEnable(true);
            const Vector3 v = velocity();
            // Follows the striker's direction of travel: speed 10 and mass 2 give each part an
            // impulse of 10 * 0.2 * 2 = 4.
            PushParts(*ragDoll, v * 0.2f * mass());
            break;
        }
        // Uses only the striker's speed; the direction is upward plus away from this object. Speed
        // 10, mass 50, a = 0.02 and b = 0.012 give 20 up and 6 away.
        case SmashType::Up: {
            const Vector3 v = velocity();
            const float s = v.magnitude();
            ragDoll->SetRagDollEnable(true);
            const Vector3 delta = ragDoll->object().position() - object().position();
            // At identical positions there is no direction to normalize, so only the upward part
            // remains.
            const Vector3 dir = delta.sqrMagnitude() > 0 ? delta.normalized() : Vector3::zero();
            const float a = qf::Random::Range(0.015f, 0.04f);
            const float b = qf::Random::Range(0.01f, 0.016f);
            PushParts(*ragDoll, s * (2 * a * Vector3::up() + b * dir) * mass());
            break;
        }
        default:
            throw qf::ArgumentError("smashType out of range: " + std::to_string(static_cast<int32_t>(smashType)));
    }
    return true;
}
