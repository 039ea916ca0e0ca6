/*
 * Runs a skill from its trigger to its hits. Expression takes the damage from the stat provider,
 * starts the animation and sets canTriggerEvent; OnAnimatorEvent then turns clip events into calls
 * of virtual methods, which the derived classes fill with a single hit, an area hit, repeated hits
 * or a volley. ContextBehind and UnitOf lead from an area entry back to its unit, and the area
 * hits share HitArea. The self expressions act on the caster, while BeRepelledBySkillExpression
 * moves a victim and then clears its hit state. Expression sets m_Character and damageCount, so it
 * has to run before a hit.
 */
#include "combat/skill/skill_expression.h"

#include <cmath>
#include <string>

#include "combat/movement/move_strategy.h"
#include "combat/movement/third_person_controller.h"
#include "combat/projectile/flyable.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/state/state_behaviour.h"
#include "combat/stats/value_adjuster.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/pool/pools.h"
#include "engine/tween/ease.h"

namespace {
constexpr const char* kEffectPool = "Combat";

// The unit behind an area entry: the targeting context on the entry's parent (areas hold unit models).
CombatContext* ContextBehind(const qf::Object& o) {
    qf::Object* parent = o.parent();
    return parent ? parent->Get<CombatContext>() : nullptr;
}

// The context's own self wins; a Character on the same object serves when self is unset or gone.
Character* UnitOf(CombatContext& context) {
    if (Character* c = context.self.tryGet()) return c;
    return context.object().Get<Character>();
}
}  // namespace

ValueAdjusterBase* SkillStatProvider(const qf::Component& component) {
    if (auto* unit = component.object().Get<Character>())
        if (ValueAdjusterBase* own = unit->valueAdjuster.tryGet()) return own;
    return component.object().Get<ValueAdjusterBase>();
}

// ---------------------------------------------------------------- base

void ISkillExpression::Expression(Character& character) {
    m_Character = qf::Ref<Character>(&character);
    // The damage follows the unit: its attack value as it stands now, whichever side or level it has this life.
    ValueAdjusterBase* provider = SkillStatProvider(character);
    if (!provider)
        throw qf::InvalidOperationError("skill caster \"" + character.object().name() + "\" has no stat provider");
    damageCount = provider->GetAttack();
    canSetDamageCount = false;
    ThirdPersonController* controller = character.thirdPersonController.tryGet();
    CombatContext* context = character.combatContext.tryGet();
    if (controller && context)
        if (qf::Object* t = context->target.tryGet()) controller->LookAt(t->position());
    if (controller) controller->SkillAttack(id);
    canTriggerEvent = true;
    if (haveSkillStartSelfExpression)
        if (auto* self = skillStartSelfExpression.tryGet()) self->Expression(character);
}

void ISkillExpression::OnAnimatorEvent(std::string_view eventName) {
    // Events count only between Expression and SkillOff or a disable; a clip that goes on playing
    // afterwards is ignored.
    if (!canTriggerEvent) return;
    Character* caster = Caster();
    if (eventName == "SkillReading") {
        if (!beReadingEffect || !caster) return;
        qf::Object* model = caster->Model();
        // effectPos gives only the rotation here; the reading effect stands at the model, or at
        // the caster's object when there is no model.
        qf::Object* at = effectPos.tryGet();
        qf::Pools::Named(kEffectPool)
            .Take(beReadingEffect.get(), model ? model->position() : caster->object().position(),
                  at ? at->rotation() : object().rotation());
    } else if (eventName == "EffectOn") {
        if (!haveSkillEffect || !beHitEffect) return;
        qf::Object* at = effectPos.tryGet();
        if (!at) at = &object();
        qf::Object* effect = qf::Pools::Named(kEffectPool).Take(beHitEffect.get(), at->position(), at->rotation());
        // The word class is needed: inside ISkillExpression the method SkillTrajectoryEffect hides
        // the type of the same name.
        if (effect)
            if (auto* trajectory = effect->Get<class SkillTrajectoryEffect>()) SkillTrajectoryEffect(*trajectory);
    } else if (eventName == "SkillOn") {
        if (haveSkillDamageSelfExpression && caster)
            if (auto* self = skillDamageSelfExpression.tryGet()) self->Expression(*caster);
        SkillAttackEnemy();
    } else if (eventName == "SkillOff") {
        SkillOffBehaviour();
        canTriggerEvent = false;
    }
}

void ISkillExpression::OnDisabled() { canTriggerEvent = false; }

void ISkillExpression::PutIntoSkillHit(Character& victim) {
    if (!canHitFly) return;
    if (CombatContext* context = victim.combatContext.tryGet())
        context->SetBeHitFlyParam(Caster(), beSkillAttackEffectExpression.tryGet());
}

void ISkillExpression::HitArea(const std::vector<qf::Object*>& objects) {
    // Handles: a hit may take other entries out of the world.
    std::vector<qf::Ref<qf::Object>> entries(objects.begin(), objects.end());
    for (const auto& entry : entries) {
        // Asked again for each entry: a hit can also take the caster out of the world, and the
        // rest of the area is then spared.
        Character* caster = Caster();
        if (!caster) return;
        qf::Object* o = entry.tryGet();
        if (!o) continue;
        qf::Object* casterModel = caster->Model();
        // Objects tagged like the caster's model are spared. An object that is listed twice is not
        // merged: with damageCount 30 its unit gets TakeDamage(30) twice.
        if (casterModel && o->tag() == casterModel->tag()) continue;
        CombatContext* context = ContextBehind(*o);
        if (!context) continue;
        if (canHitFly) context->SetBeHitFlyParam(caster, beSkillAttackEffectExpression.tryGet());
        if (Character* victim = UnitOf(*context)) victim->TakeDamage(damageCount);
    }
}

// ---------------------------------------------------------------- single

void SkillAttackSingleExpression::SkillAttackEnemy() {
    Character* caster = Caster();
    CombatContext* context = caster ? caster->combatContext.tryGet() : nullptr;
    Character* victim = context ? context->CharacterTarget() : nullptr;
    if (!victim) return;
    PutIntoSkillHit(*victim);
    victim->TakeDamage(damageCount);
}

// ---------------------------------------------------------------- area

void SkillAttackRangeExpression::SkillAttackEnemy() {
    if (SkillAttackRange* range = skillAttackRange.tryGet()) HitArea(range->GetInRangeTargets());
}

void SkillAttackRangeExpression::SkillTrajectoryEffect(class SkillTrajectoryEffect& effect) {
    if (SkillAttackRange* range = skillAttackRange.tryGet())
        if (auto* box = range->object().Get<qf::BoxCollider>()) {
            effect.Distance = box->size().z;
            effect.Size = box->size().x;
        }
    effect.Play();
}

// ---------------------------------------------------------------- period

void SkillAttackRangePeriodDamageExpression::SetStick(bool on) {
    if (StickWith* s = stickWith.tryGet()) s->SetEnabled(on);
}

void SkillAttackRangePeriodDamageExpression::SkillAttackEnemy() {
    periodRoutine_ = StartRoutine(PeriodHits(), "period hits");
}

qf::Routine SkillAttackRangePeriodDamageExpression::PeriodHits() {
    if (triggerStay) {
        SetStick(false);
        holding_ = true;
    }
    const float ratio = period > 0 ? allTime / period : 0.0f;
    // With allTime 1 and period 0.3 the ratio is 3.33 and n is 3: hits at about 0.3, 0.6 and 0.9
    // seconds. A period of 0 or less gives no hits, and the cap at 1e9 keeps the cast in range.
    const int64_t n = std::isfinite(ratio) && ratio > 0 ? static_cast<int64_t>(std::floor(std::fmin(ratio, 1e9f))) : 0;
    for (int64_t i = 0; i < n; ++i) {
        // The wait comes first, so nothing is hit at the moment of SkillOn; the area is read
        // afresh after each wait.
        co_await qf::WaitSeconds(period);
        if (SkillAttackRange* range = skillAttackRange.tryGet()) HitArea(range->GetInRangeTargets());
    }
    if (holding_) {
        SetStick(true);
        holding_ = false;
    }
}

// A despawn during the hits gives the area back to what it follows, so the next life's area is where it belongs.
void SkillAttackRangePeriodDamageExpression::OnDisabled() {
    ISkillExpression::OnDisabled();
    // A stopped routine does not reach its own closing lines, so the follower is switched on again
    // below.
    StopRoutine(periodRoutine_);
    if (holding_) {
        SetStick(true);
        holding_ = false;
    }
}

// ---------------------------------------------------------------- volley

const std::string& SkillLongRangeAttackFixedAmountExpression::PoolName() const {
    // A static string, because the method returns a reference that must outlive the call.
    static const std::string kCombat = kEffectPool;
    return pool.empty() ? kCombat : pool;
}

void SkillLongRangeAttackFixedAmountExpression::SkillAttackEnemy() {
    counter = 0;
    Character* caster = Caster();
    SkillAttackRange* range = skillAttackRange.tryGet();
    if (!caster || !range) return;
    qf::Object* casterModel = caster->Model();
    // Handles, since a launch may take candidates out of the world before a later draw picks them.
    std::vector<qf::Ref<qf::Object>> candidates;
    for (qf::Object* o : range->GetInRangeTargets())
        if (!casterModel || o->tag() != casterModel->tag()) candidates.emplace_back(o);
    if (candidates.empty() || !shootPrefab) return;
    qf::Object* from = shootPoint.tryGet();
    if (!from) from = &object();
    qf::Pool& bullets = qf::Pools::Named(PoolName());
    const std::string poolName = PoolName();
    for (int32_t i = 0; i < maxAmount; ++i) {
        // Draws are with replacement: with maxAmount 5 and two candidates, one of them is drawn at
        // least three times. A draw that yields no model is used up, not repeated, so fewer
        // bullets than maxAmount may fly.
        const auto index = static_cast<size_t>(qf::Random::Range(0, static_cast<int32_t>(candidates.size())));
        qf::Object* candidate = candidates[index].tryGet();
        CombatContext* context = candidate ? ContextBehind(*candidate) : nullptr;
        Character* victim = context ? UnitOf(*context) : nullptr;
        qf::Object* model = victim ? victim->Model() : nullptr;
        if (!model) continue;
        if (canHitFly) context->SetBeHitFlyParam(caster, beSkillAttackEffectExpression.tryGet());
        qf::Object* o = bullets.Take(shootPrefab.get(), from->position(), qf::Quaternion::identity());
        if (!o) continue;
        auto* bullet = o->Get<Flyable>();
        if (!bullet) {
            qf::Log::Error("bullet template carries no Flyable: " + o->name());
            bullets.Return(*o);
            continue;
        }
        o->LookAt(model->position());
        bullet->settings = settings.p;
        // The handler is filed under this, the key Remove uses below, and holds its own copy of
        // the pool name, so it does not read the expression's pool field when the bullet hits.
        bullet->HitEvent.Add(this, [owner = static_cast<const void*>(this), poolName](Flyable& b, qf::Object* hit) {
            RangeAttack::BulletOnHitEvent(owner, poolName, b, hit);
        });
        if (auto* smash = o->Get<Smash>()) {
            smash->smashAttack = damageCount;
            smash->SetEnabled(true);
        }
        if (!bullet->Shoot(*model, *from)) {
            // Removed before the bullet goes back, so that no handler of this failed launch enters
            // the pool with it.
            bullet->HitEvent.Remove(this);
            bullets.Return(*o);
            continue;
        }
        ++counter;
    }
}

// ---------------------------------------------------------------- self expressions

void SkillAttackDamageSelfDamageExpression::Expression(Character& character) {
    if (isKillSelf)
        character.OnFalling();
    else
        character.TakeDamage(selfDmage);
}

void JumpSkillAttackSelfExpression::OnStart() {
    if (qf::Object* o = obj.tryGet()) initPosY = o->localPosition().y;
    started_ = true;
}

void JumpSkillAttackSelfExpression::Expression(Character&) {
    qf::Object* o = obj.tryGet();
    if (!o) return;
    // A jump may come before OnStart has run; without the recorded height initPosY would still be
    // 0 and obj would land there.
    if (!started_) OnStart();
    // A sequence locks once it has begun: every jump is a sequence of its own.
    sequence.Kill();
    sequence = qf::Tweens::Sequence();
    // Both heights count from initPosY, not from where obj is now: with initPosY 0.5 and high 1 it
    // rises to 1.5 and lands at 0.5, so a jump that interrupts another does not climb higher.
    sequence.Then(qf::Tweens::LocalMoveY(*o, initPosY + high, upTime).Ease(qf::Ease::OutCirc))
        .Then(qf::Tweens::LocalMoveY(*o, initPosY, downTime).Ease(qf::Ease::InCirc));
}

// ---------------------------------------------------------------- repel

void BeRepelledBySkillExpression::Expression(Character& character) {
    // A handle, because finish may run m_Time seconds later, when the victim may be gone.
    qf::Ref<Character> victim(&character);
    BeSkillAttackEffectState* state = character.beSkillAttackEffectState.tryGet();
    auto finish = [victim] {
        Character* c = victim.tryGet();
        if (!c) return;
        if (CombatContext* context = c->combatContext.tryGet()) context->beHitFly = false;
        if (BeSkillAttackEffectState* s = c->beSkillAttackEffectState.tryGet()) s->CloseQScale();
    };
    CombatContext* context = character.combatContext.tryGet();
    Character* attacker = context ? context->attacker.tryGet() : nullptr;
    qf::Object* model = character.Model();
    qf::Object* attackerModel = attacker ? attacker->Model() : nullptr;
    if (!model || !attackerModel) {
        // Nothing to push from: the hit ends at once.
        finish();
        return;
    }
    const qf::Vector3 direction = (model->position() - attackerModel->position()).normalized();
    // With the attacker at x 0, the victim at x 3 and m_Distance 4, the push ends at x 7: the
    // distance is added to where the victim stands, not measured from the attacker.
    qf::Tween move = qf::Tweens::Move(*model, model->position() + direction * m_Distance, m_Time)
                         .Ease(qf::Ease::OutCirc)
                         .OnDone(finish);
    if (state) state->m_Tween = move;
}
