/*
 * Runs a unit's attacks in two halves: Perform starts a swing or a skill, and the animator's
 * events later deal the damage and end the busy time. Before that, OnCreate finds the context and
 * subscribes to the unit's data refresh, and OnStart pulls the adjusted values and the clip
 * length. AttackAnimationBehaviour turns that length into a playback speed. Without a value
 * adjuster on the unit, damage, range and frequency stay as they were set.
 */
#include "combat/attack/attack_behaviour.h"

#include <algorithm>

#include "combat/expression/expression.h"
#include "combat/movement/third_person_controller.h"
#include "combat/skill/skill_manager.h"
#include "combat/stats/value_adjuster.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"

float AttackRange::Radius() const {
    qf::RangeSensor* s = Sensor();
    return s ? s->radius() : 0.0f;
}

void AttackRange::SetRadius(float r) {
    if (qf::RangeSensor* s = Sensor()) s->SetRadius(r);
}

bool AttackRange::InRange(const qf::Object& o) const {
    qf::RangeSensor* s = Sensor();
    return s && s->IsDetected(o);
}

std::vector<qf::Ref<qf::Object>> AttackRange::GetInRangeTargets() const {
    qf::RangeSensor* s = Sensor();
    return s ? s->Detected() : std::vector<qf::Ref<qf::Object>>{};
}

// The context's self comes before a Character on this object, so the attack can act for a unit
// that sits on another object.
Character* AttackBehaviour::Unit() const {
    CombatContext* c = _combatContext.tryGet();
    if (c && c->self.tryGet()) return c->self.tryGet();
    return object().Get<Character>();
}

bool AttackBehaviour::InRange() {
    CombatContext* c = _combatContext.tryGet();
    qf::Object* t = c ? c->target.tryGet() : nullptr;
    if (!t) return false;
    AttackRange* r = attackRange.tryGet();
    return r && r->InRange(*t);
}

void AttackBehaviour::CauseDamage(Character& character) { character.TakeDamage(damage); }

void AttackBehaviour::RefreshData() {
    Character* unit = Unit();
    ValueAdjusterBase* adjuster = unit ? unit->valueAdjuster.tryGet() : nullptr;
    if (!adjuster) return;
    damage = adjuster->GetAttack();
    if (AttackRange* r = attackRange.tryGet()) r->SetRadius(adjuster->GetAttackRange(r->Radius()));
    attackFrequency = adjuster->GetAttackFrequency(attackFrequency);
}

void AttackBehaviour::OnCreate() {
    if (!_combatContext.tryGet()) _combatContext = qf::Ref<CombatContext>(object().Get<CombatContext>());
    if (Character* unit = object().Get<Character>()) {
        qf::Ref<AttackBehaviour> self(this);
        unit->onRefreshData.push_back([self] {
            if (AttackBehaviour* a = self.tryGet()) a->RefreshData();
        });
    }
}

void AttackBehaviour::OnDestroyed() {
    // The subscription checks liveness itself: a destroyed behaviour's entry does nothing.
}

void AttackBehaviour::OnStart() {
    if (Character* unit = Unit(); unit && unit->valueAdjuster.tryGet()) RefreshData();
    // A clip that is already set is kept; otherwise the first clip named "Attack" in the
    // animator's graph is taken.
    if (!attackClip) {
        Character* unit = Unit();
        ThirdPersonController* controller = unit ? unit->thirdPersonController.tryGet() : nullptr;
        qf::Animator* animator = controller ? controller->animator.tryGet() : nullptr;
        if (animator && animator->graph()) {
            for (auto& clip : animator->graph()->clips())
                if (clip && clip->name() == "Attack") {
                    attackClip = clip;
                    break;
                }
        }
    }
    // Without a clip the length counts as 1 s, which makes the speed multiplier equal to
    // attackFrequency.
    animationTime = attackClip ? attackClip->length() : 1.0f;
    OnStarted();
}

void MeleeAttack::Perform() {
    // Busy is set before the skill check because both outcomes need it: a fired skill ends it with
    // "SkillOff", a plain swing with "AttackOff". ClearState ends it without an event.
    _animating = true;
    CombatContext* c = _combatContext.tryGet();
    Character* unit = Unit();
    ThirdPersonController* controller = unit ? unit->thirdPersonController.tryGet() : nullptr;
    if (c && controller)
        if (qf::Object* t = c->target.tryGet()) controller->LookAt(t->position());
    // A skill that fires takes the swing's place.
    if (SkillManager* skills = m_SkillManager.tryGet(); skills && skills->autoSkill && skills->TryExcutedSkill())
        return;
    if (controller) controller->MeleeAttack();
}

void MeleeAttack::OnAnimatorEvent(std::string_view eventName) {
    if (eventName == "AttackOn") {
        // The target is read at this moment and not in Perform, so if it changed during the swing,
        // the new one takes the damage.
        CombatContext* c = _combatContext.tryGet();
        if (Character* victim = c ? c->CharacterTarget() : nullptr) victim->TakeDamage(*this);
        Character* unit = Unit();
        if (!unit) return;
        // A copy, so an effect that changes the list does not disturb the loop.
        auto effects = attackOnEffects;
        for (auto& e : effects)
            if (IExpression* p = e.tryGet()) p->Expression(*unit);
    } else if (eventName == "AttackOff" || eventName == "SkillOff") {
        _animating = false;
    }
}

void SkillAttack::Perform() {
    if (SkillManager* skills = m_SkillManager.tryGet(); skills && skills->autoSkill && skills->TryExcutedSkill())
        _animating = true;
}

void SkillAttack::OnAnimatorEvent(std::string_view eventName) {
    if (eventName == "SkillOff") _animating = false;
}

const int32_t AttackAnimationBehaviour::AttackSpeedMultiplier = qf::Animator::ParamId("AttackSpeedMultiplier");

void AttackAnimationBehaviour::OnAnimStateEntered(qf::Animator& animator, const qf::AnimStateInfo&) {
    AttackBehaviour* a = attackBehaviour.tryGet();
    if (!a) {
        // The walk starts at the animator's own object and takes the nearest AttackBehaviour
        // upward. The result is cached and looked up again only when that behaviour is gone.
        for (qf::Object* o = &animator.object(); o && !a; o = o->parent()) a = o->Get<AttackBehaviour>();
        attackBehaviour = qf::Ref<AttackBehaviour>(a);
    }
    // With attackFrequency 2 and a clip of 1.5 s the multiplier is 3, so the clip plays in 0.5 s,
    // two attacks a second.
    if (a) animator.SetFloat(AttackSpeedMultiplier, a->attackFrequency * a->animationTime);
}
