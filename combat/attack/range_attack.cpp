/*
 * Splits a shot over time: Perform starts the cooldown and the animation and remembers the aim,
 * and the "AttackOn" event later takes a bullet from the pool, arms it and launches it. The hit
 * comes back through a handler on the bullet, which strikes the victim's model and returns the
 * bullet to its pool. Perform must come before the event, because Shoot relies on the target and
 * the marker position it stored.
 */
#include "combat/attack/range_attack.h"

#include "combat/movement/third_person_controller.h"
#include "combat/projectile/explosive.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "engine/base/log.h"
#include "engine/frame/time.h"
#include "engine/pool/pools.h"

std::optional<std::string> RangeAttack::Validate() const {
    if (bulletPrefabs.empty()) return std::string("bulletPrefabs不能为空");
    return std::nullopt;
}

// The fallback covers calls made before OnStarted has filled in the name; it is static so that a
// reference to it can be returned.
const std::string& RangeAttack::PoolName() const {
    static const std::string kCombat = "Combat";
    return pool.empty() ? kCombat : pool;
}

void RangeAttack::OnStarted() {
    if (!trajectoryOrigin.alive()) trajectoryOrigin = qf::Ref<qf::Object>(&qf::Object::Create("target"));
    if (pool.empty()) pool = "Combat";
    // An empty bullet list is only logged here; the attack still runs, and Shoot leaves early
    // without a bullet.
    if (auto problem = Validate()) qf::Log::Error(*problem);
}

void RangeAttack::OnDestroyed() {
    if (auto* origin = trajectoryOrigin.tryGet()) qf::Destroy(*origin);
    AttackBehaviour::OnDestroyed();
}

// The value keeps falling below zero, and the attack is ready from zero down. With cd 1 and steps
// of 0.02 s that takes about 50 steps.
void RangeAttack::OnFixedStep() { _cd -= qf::Time::delta(); }

void RangeAttack::Perform() {
    _cd = cd;
    CombatContext* c = _combatContext.tryGet();
    qf::Object* target = c ? c->target.tryGet() : nullptr;
    Character* unit = Unit();
    ThirdPersonController* controller = unit ? unit->thirdPersonController.tryGet() : nullptr;
    if (controller && target) controller->LookAt(target->position());
    if (controller) controller->RangeAttack();
    trajectoryTarget = qf::Ref<qf::Object>(target);
    if (!trajectoryOrigin.alive()) trajectoryOrigin = qf::Ref<qf::Object>(&qf::Object::Create("target"));
    // The marker stays where the target stood at this moment, while trajectoryTarget follows the
    // live object. Without a target the marker keeps its last position.
    if (target) trajectoryOrigin->SetPosition(target->position());
}

void RangeAttack::OnAnimatorEvent(std::string_view eventName) {
    if (eventName == "AttackOn") {
        Shoot();
    } else if (eventName == "EffectOn") {
        if (!shootPointEffect) return;
        qf::Object* at = shootPoint.tryGet();
        if (!at) at = &object();
        qf::Instantiate(*shootPointEffect, at->position(), qf::Quaternion::identity(), at);
    }
}

void RangeAttack::Shoot() {
    qf::Object* aim = trajectoryTarget.tryGet();
    // InRange asks about the context's current target, while aim is the one stored by Perform. If
    // either check fails, the bullet flies to the marker instead.
    if (!InRange() || !aim || aim->pendingDestroy()) {
        trajectoryTarget = trajectoryOrigin;
        aim = trajectoryTarget.tryGet();
    }
    if (!aim || bulletPrefabs.empty()) return;
    Character* unit = Unit();
    const int32_t side = unit ? unit->group : 0;
    // With two templates, side 1 takes the second; side 3 or -1 falls back to the last. The list
    // must not be empty here, which the check above ensures.
    const auto& templ = side >= 0 && static_cast<size_t>(side) < bulletPrefabs.size()
                            ? bulletPrefabs[static_cast<size_t>(side)]
                            : bulletPrefabs.back();
    if (!templ) return;
    qf::Object* at = shootPoint.tryGet();
    if (!at) at = &object();
    qf::Pool& bullets = qf::Pools::Named(PoolName());
    qf::Object* o = bullets.Take(templ.get(), at->position(), qf::Quaternion::identity());
    if (!o) return;
    auto* bullet = o->Get<Flyable>();
    if (!bullet) {
        qf::Log::Error("bullet template carries no Flyable: " + o->name());
        bullets.Return(*o);
        return;
    }
    o->LookAt(aim->position());
    bullet->settings = settings.p;
    const std::string poolName = PoolName();
    // The handler holds copies of the pool name and the owner pointer, and the pointer serves only
    // as a key for Remove. A bullet can therefore still land after its shooter is destroyed.
    bullet->HitEvent.Add(this, [owner = static_cast<const void*>(this), poolName](Flyable& b, qf::Object* hit) {
        BulletOnHitEvent(owner, poolName, b, hit);
    });
    // The hit handler disables Smash after a strike, so a reused bullet has to be enabled again at
    // launch.
    if (auto* smash = o->Get<Smash>()) {
        smash->smashAttack = damage;
        smash->SetEnabled(true);
    }
    if (auto* e = bullet->explosive.tryGet()) e->power = static_cast<float>(damage);
    qf::Object* from = unit ? unit->Model() : nullptr;
    if (!from) from = &object();
    if (!bullet->Shoot(*aim, *from)) {
        // Nothing was launched: the bullet goes back instead of hanging at the shoot point.
        bullet->HitEvent.Remove(this);
        bullets.Return(*o);
        return;
    }
    bullet->CreateEffects();
}

void RangeAttack::BulletOnHitEvent(const void* owner, const std::string& poolName, Flyable& bullet,
                                   qf::Object* hit) {
    bullet.HitEvent.Remove(owner);
    qf::Object& b = bullet.object();
    if (hit && !hit->pendingDestroy()) {
        // The bullet may touch any part of the unit, so the search climbs to its Character and
        // then goes to the model, which carries the Smashable.
        auto* victim = hit->FindInParents<Character>(true);
        qf::Object* model = victim ? victim->Model() : nullptr;
        auto* smashable = model ? model->Get<Smashable>() : nullptr;
        auto* smash = b.Get<Smash>();
        if (smashable && smash) {
            smash->OnSmash(*smashable, nullptr);
            smash->SetEnabled(false);
        }
    }
    // A bullet that is already being destroyed or is inactive is not returned here.
    if (bullet.DestroyOnHit() && !b.pendingDestroy() && b.activeInTree()) qf::Pools::Named(poolName).Return(b);
}
