/*
 * Entering, leaving and per-step behaviour of a unit's combat states. On entry a state enables
 * itself and sets up the unit's movement controller; while it runs, its fixed step reads the
 * target or march point and sends one order for that step, and exits undo what entry changed on
 * the body. The target, the pending skill hit and the choice of attack live in the CombatContext,
 * which the states share. Death runs on a routine that plays an expression, returns the unit to
 * its pool and then restores the body for its next life.
 */
#include <string>

#include "combat/attack/attack_behaviour.h"
#include "combat/expression/expression.h"
#include "combat/movement/move_strategy.h"
#include "combat/movement/third_person_controller.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/state/state_behaviour.h"
#include "combat/stats/q_resilience.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "combat/util/utils.h"
#include "engine/base/log.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/pool/pools.h"

// A self set on the context wins; otherwise the Character on the state's own object is used. The
// result is null when neither exists, so callers check it.
Character* StateBehaviour::Self() const {
    CombatContext* c = Context();
    if (c && c->self.tryGet()) return c->self.tryGet();
    return object().Get<Character>();
}

ThirdPersonController* StateBehaviour::Controller() const {
    Character* self = Self();
    return self ? self->thirdPersonController.tryGet() : nullptr;
}

void StateBehaviour::OnCreate() { _combatContext = qf::Ref<CombatContext>(object().Get<CombatContext>()); }

// ---- AttackState ----

void AttackState::OnEnterState() {
    SetEnabled(true);
    if (auto* c = Controller()) c->EndMove();
}

void AttackState::OnExitState() {
    SetEnabled(false);
    // Cancels the attack under way and clears every attack behaviour found on the object, so that
    // none of them carries half-finished state into the next state.
    if (auto* c = Controller()) c->CancelAttack();
    for (auto* a : object().GetAll<AttackBehaviour>()) a->ClearState();
}

void AttackState::OnFixedStep() {
    CombatContext* context = Context();
    if (!context || !context->target.tryGet()) return;
    // The list order of the behaviours is their priority: only the first one that is enabled and
    // in range is considered. While it cools down nothing is performed, even if a later one is
    // ready.
    AttackBehaviour* attack = context->FirstInRangeBehaviour();
    if (attack && !attack->InCoolDown()) attack->Perform();
}

// ---- ChaseState ----

void ChaseState::OnEnterState() {
    SetEnabled(true);
    if (auto* c = Controller()) {
        c->EnableAvoidance();
        c->BeginMove();
    }
}

void ChaseState::OnFixedStep() {
    CombatContext* context = Context();
    // CharacterTarget reads the unit from the target object's parent, so a target without a unit
    // there gives no chase. A dead or falling target gets no new move order in this step, but
    // stays the target.
    Character* t = context ? context->CharacterTarget() : nullptr;
    if (!t || t->Dead() || t->Falling()) return;
    qf::Object* targetObject = context->target.tryGet();
    auto* c = Controller();
    if (c && targetObject) c->MoveToward(targetObject->position(), c->maxSpeed);
}

// ---- DeadState ----

void DeadState::OnEnterState() {
    SetEnabled(true);
    Character* self = Self();
    if (!self) return;
    qf::Object& root = self->object();
    // The suffix marks the root while the unit is dead. "Guard" becomes "Guard(Dead)" here, and
    // OnExitState strips it again.
    root.SetName(root.name() + "(Dead)");
    if (auto* s = smashable.tryGet())
        if (auto* r = s->ragDoll.tryGet()) r->SetRagDollEnable(true);
    qf::Object* model = self->Model();
    if (model)
        for (auto* c : model->GetAll<qf::Collider>()) c->SetEnabled(false);
    ThirdPersonController* controller = Controller();
    if (controller) controller->SetObstacle(false);
    int layer = LayerMaskUtils::GetValue(deadLayer);
    // Emptied first because the layers are appended below; otherwise a second death would add its
    // layers behind those of the first.
    _lifeLayers.clear();
    if (model) {
        std::vector<const qf::Object*> tree;
        qf::detail::CollectTree(*model, false, tree);
        for (const qf::Object* o : tree) {
            // The layer is saved before it is overwritten, as this list is the only record of what
            // the object had in life.
            _lifeLayers.push_back(o->layer());
            const_cast<qf::Object*>(o)->SetLayer(layer);
        }
    }
    if (controller) controller->EndMove();
    if (auto* bridge = self->characterModelBridge.tryGet())
        if (auto* shadow = bridge->shadow.tryGet()) shadow->SetActive(false);
    // Last, so that a routine that ends at once restores a body whose entry is complete.
    _deadRoutine = StartRoutine(SetLayer(), "SetLayer");
}

qf::Routine DeadState::SetLayer() {
    Character* self = Self();
    if (!self) co_return;
    // The body stays out of the pool until the death expression has finished. Without an
    // expression the routine goes straight on to the return.
    if (IExpression* e = deadExpression.tryGet()) co_await e->Perform(*self);
    // Returning the root may take this component with it, so a reference is made beforehand and
    // tested afterwards. Only if the state still exists is the body restored, which makes the
    // pooled unit ready for reuse.
    qf::Ref<DeadState> me(this);
    qf::Object& root = self->object();
    qf::Pools::Named("SoldierPool").Return(root);
    if (me.tryGet()) OnExitState();
}

void DeadState::OnExitState() {
    SetEnabled(false);
    Character* self = Self();
    if (!self) return;
    if (auto* s = smashable.tryGet())
        if (auto* r = s->ragDoll.tryGet()) r->SetRagDollEnable(false);
    qf::Object& root = self->object();
    std::string name = root.name();
    // Removes every "(Dead)", six characters at a time, so "Guard(Dead)(Dead)" also ends as
    // "Guard". A name without the suffix is left as it is, which lets this run more than once.
    for (size_t at; (at = name.find("(Dead)")) != std::string::npos;) name.erase(at, 6);
    root.SetName(name);
    qf::Object* model = self->Model();
    if (model)
        for (auto* c : model->GetAll<qf::Collider>()) c->SetEnabled(true);
    if (auto* bridge = self->characterModelBridge.tryGet())
        if (auto* shadow = bridge->shadow.tryGet()) shadow->SetActive(true);
    if (model) {
        std::vector<const qf::Object*> tree;
        qf::detail::CollectTree(*model, true, tree);
        for (size_t i = 0; i < tree.size() && i < _lifeLayers.size(); ++i)
            const_cast<qf::Object*>(tree[i])->SetLayer(_lifeLayers[i]);
    }
    if (!_deadRoutine.empty()) StopRoutine(_deadRoutine);
}

// ---- StandbyState, WinState ----

void StandbyState::OnCreate() {
    // The base call fills in the combat context, which an override would otherwise leave unset.
    StateBehaviour::OnCreate();
    _character = qf::Ref<Character>(object().Get<Character>());
}

void StandbyState::OnEnterState() {
    SetEnabled(true);
    if (auto* c = Controller()) c->SetMovementEnabled(false);
}

void WinState::OnEnterState() {
    SetEnabled(true);
    if (auto* c = Controller()) {
        c->EndMove();
        c->Win();
    }
}

// ---- marching ----

void FindMarchPoint(Character& self, std::optional<qf::Vector3>& point) {
    // Takes the first active enemy LoseOnDead unit found, not the nearest. The point keeps the
    // marcher's own x and y and takes only z from that unit, so the march runs straight along z:
    // from (3, 0, 10) towards a base at (-2, 0, 50) it is (3, 0, 50). If none is found, point
    // keeps the value it came in with.
    for (LoseOnDead* base : qf::FindAll<LoseOnDead>()) {
        if (!base->object().activeInTree()) continue;
        Character* unit = base->object().Get<Character>();
        if (!unit || unit->group == self.group) continue;
        qf::Vector3 here = self.object().position();
        point = qf::Vector3(here.x, here.y, base->object().position().z);
        return;
    }
    qf::Log::Info("没有老家，我要摸鱼了");
}

void MarchState::OnEnterState() {
    SetEnabled(true);
    if (Character* self = Self()) FindMarchPoint(*self, _target);
    if (auto* c = Controller()) {
        c->DisableAvoidance();
        c->BeginMove();
    }
}

void MarchState::OnFixedStep() {
    auto* c = Controller();
    if (c && _target) c->MoveToward(*_target, c->maxSpeed);
}

void LineMarchState::OnEnterState() {
    SetEnabled(true);
    if (Character* self = Self()) FindMarchPoint(*self, _target);
    auto* c = Controller();
    if (!c) return;
    // Saved before the swap below, since OnExitState puts this strategy back. Entry and exit must
    // therefore alternate: a second entry without an exit would save the line strategy in its
    // place.
    _oldMoveStrategy = qf::Ref<MoveStrategy>(c->GetMoveStrategy());
    // The body is dynamic only for the length of this state; OnExitState makes it kinematic again.
    if (auto* body = c->rigidBody.tryGet()) body->SetKinematic(false);
    c->DisableAvoidance();
    c->EndMove();
    c->SetMoveStrategy(moveStrategy.tryGet());
}

void LineMarchState::OnExitState() {
    SetEnabled(false);
    auto* c = Controller();
    if (!c) return;
    if (auto* body = c->rigidBody.tryGet()) body->SetKinematic(true);
    c->SetMoveStrategy(_oldMoveStrategy.tryGet());
}

void LineMarchState::OnFixedStep() {
    auto* c = Controller();
    if (c && _target) c->MoveToward(*_target, c->maxSpeed);
    Character* self = Self();
    qf::Object* model = self ? self->Model() : nullptr;
    if (!model) return;
    // An unknown layer name gives a negative index, which can't be turned into a mask bit, so the
    // check for obstacles ahead is skipped.
    int obstacle = qf::Layers::NameToLayer("Obstacle");
    if (obstacle < 0) return;
    qf::RayHit hits[1];
    // One hit is enough to know the way is blocked, hence the buffer of one. The box is cast along
    // the model's forward direction but is not itself rotated with the model.
    int n = qf::Physics::CastBox(model->position(), qf::Vector3(1, 1, 1), model->forward(), hits,
                                 qf::Quaternion::identity(), m_MaxDistance, qf::Layers::Bit(obstacle));
    if (n > 0) self->GiveCommand(std::string());
}

// ---- RushingState ----

void RushingState::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    _combatContext = qf::Ref<CombatContext>(object().Get<CombatContext>());
    _smash = qf::Ref<Smash>(object().Get<Smash>());
}

void RushingState::OnStart() { SetUp(); }

void RushingState::OnEnterState() {
    SetUp();
    SetEnabled(true);
    if (auto* c = thirdPersonController.tryGet()) {
        c->BeginMove();
        c->DisableAvoidance();
    }
    if (auto* s = _smash.tryGet()) s->SetEnabled(true);
}

void RushingState::OnExitState() {
    SetEnabled(false);
    if (auto* s = _smash.tryGet()) s->SetEnabled(false);
}

void RushingState::OnFixedStep() {
    CombatContext* context = Context();
    qf::Object* t = context ? context->target.tryGet() : nullptr;
    // Checked before stamina is touched, so a unit without a target pays nothing.
    if (!t) return;
    Character* self = Self();
    // The cost per second is turned into a cost per step: 10 per second at a step of 0.02 s takes
    // 0.2. If the unit can't pay, it gets no move order in this step.
    if (!self || !self->ConsumeStamina(staminaCostPerSecond * qf::Time::delta(), true)) return;
    if (auto* c = thirdPersonController.tryGet()) c->MoveToward(t->position(), rushSpeed);
}

// ---- BeSkillAttackEffectState ----

void BeSkillAttackEffectState::OnEnterState() {
    SetEnabled(true);
    forRecordOnce = false;
    // Arms the squash for this fling. QResilience fires it on contact with an obstacle and disarms
    // it, so it happens once per entry.
    if (QResilience* q = qResilience.tryGet()) q->OpenQScale();
    CombatContext* context = Context();
    if (!context) return;
    // The expression was put on the context by SetBeHitFlyParam together with the flag; without a
    // context there is nothing to play.
    beSkillAttackEffectExpression = context->beSkillAttackEffectExpression;
    if (auto* e = beSkillAttackEffectExpression.tryGet())
        if (Character* self = Self()) e->Expression(*self);
}

void BeSkillAttackEffectState::OnExitState() {
    // While this flag is set the context refuses further skill hits, so leaving the state has to
    // lower it.
    if (CombatContext* context = Context()) context->beHitFly = false;
    SetEnabled(false);
}

// Called by QResilience when the fling meets an obstacle. The tween is killed first so that it
// can't push the unit further, then the flag is lowered so that the unit can be hit again.
void BeSkillAttackEffectState::EndRepel() {
    KillTween();
    if (CombatContext* context = Context()) context->beHitFly = false;
    CloseQScale();
}

void BeSkillAttackEffectState::CloseQScale() {
    if (QResilience* q = qResilience.tryGet()) q->CloseQScale();
}

void FixPosition::OnFixedStep() {
    // Puts the object back at its start position on each fixed step, through the rigid body if
    // there is one and directly otherwise.
    if (auto* body = rb.tryGet())
        body->MoveTo(_startPosition);
    else
        object().SetPosition(_startPosition);
}
