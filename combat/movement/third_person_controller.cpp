/*
 * Stands between a unit's behaviour and its movement, navigation and animation components. Move
 * requests go to the current strategy together with the body, and each frame the velocity the
 * strategy reports is turned into the animator's speed parameter. The references may be empty, and
 * calls that need a missing one are skipped. OnStart records the agent's avoidance settings and
 * makes sure a strategy is set up.
 */
#include "combat/movement/third_person_controller.h"

#include "combat/movement/move_strategy.h"
#include "engine/base/math.h"

const int32_t ThirdPersonController::SpeedHash = qf::Animator::ParamId("MoveSpeed");
const int32_t ThirdPersonController::MeleeAttackHash = qf::Animator::ParamId("MeleeAttack");
const int32_t ThirdPersonController::DeadHash = qf::Animator::ParamId("Dead");
const int32_t ThirdPersonController::SkillHash1 = qf::Animator::ParamId("Skill1");
const int32_t ThirdPersonController::WinHash = qf::Animator::ParamId("Win");

// Setup runs even if the strategy is already the current one, which OnReCreate relies on. Null
// clears the strategy, after which MoveToward does nothing and Velocity is zero.
void ThirdPersonController::SetMoveStrategy(MoveStrategy* strategy) {
    moveStrategy = qf::Ref<MoveStrategy>(strategy);
    if (strategy) strategy->SetUpNavMesh(navMeshAgent.tryGet());
}

MoveStrategy* ThirdPersonController::GetMoveStrategy() const { return moveStrategy.tryGet(); }

void ThirdPersonController::MoveToward(qf::Vector3 position, float speed) {
    auto* s = moveStrategy.tryGet();
    auto* body = rigidBody.tryGet();
    if (s && body) s->Move(*body, position, speed);
}

qf::Vector3 ThirdPersonController::Velocity() {
    auto* s = moveStrategy.tryGet();
    auto* body = rigidBody.tryGet();
    return s && body ? s->GetVelocity(*body) : qf::Vector3::zero();
}

void ThirdPersonController::BeginMove() {
    if (auto* agent = navMeshAgent.tryGet()) {
        // Enabled first, so that the mesh and stopped checks below see an agent that is switched
        // on.
        if (!agent->enabled()) agent->SetEnabled(true);
        if (agent->onMesh() && agent->stopped()) agent->SetStopped(false);
    }
    // An obstacle that carves would cut the mesh the unit is about to walk on.
    SetObstacle(false);
}

// Stops the agent but leaves the obstacle off; turning it on takes a separate SetObstacle(true).
void ThirdPersonController::EndMove() {
    if (auto* agent = navMeshAgent.tryGet(); agent && agent->onMesh() && !agent->stopped()) agent->SetStopped(true);
}

void ThirdPersonController::SetMovementEnabled(bool enable) {
    if (auto* agent = navMeshAgent.tryGet()) agent->SetEnabled(enable);
}

void ThirdPersonController::SetObstacle(bool value) {
    if (auto* o = navMeshObstacle.tryGet()) {
        o->SetEnabled(value);
        if (o->carve() != value) o->SetCarve(value);
    }
}

void ThirdPersonController::DisableAvoidance() {
    if (auto* agent = navMeshAgent.tryGet()) {
        // Overwrites settings on the agent; EnableAvoidance brings back the values recorded in
        // OnStart.
        agent->SetAvoidance(qf::Avoidance::Low);
        agent->SetStoppingDistance(0);
    }
}

void ThirdPersonController::EnableAvoidance() {
    if (auto* agent = navMeshAgent.tryGet()) {
        agent->SetAvoidance(_obstacleAvoidanceType);
        agent->SetStoppingDistance(_stoppingDistance);
    }
}

void ThirdPersonController::LookAt(qf::Vector3 point) {
    if (auto* m = model.tryGet()) m->LookAt(point);
}

void ThirdPersonController::MeleeAttack() {
    if (auto* a = animator.tryGet()) a->SetTrigger(MeleeAttackHash);
}

void ThirdPersonController::RangeAttack() { MeleeAttack(); }

void ThirdPersonController::CancelAttack() {
    if (auto* a = animator.tryGet()) a->ResetTrigger(MeleeAttackHash);
}

// Id 1 fires the skill trigger, id 0 withdraws a pending melee trigger, and other ids do nothing.
void ThirdPersonController::SkillAttack(int id) {
    auto* a = animator.tryGet();
    if (!a) return;
    if (id == 1)
        a->SetTrigger(SkillHash1);
    else if (id == 0)
        a->ResetTrigger(MeleeAttackHash);
}

void ThirdPersonController::Death() {
    if (auto* a = animator.tryGet()) a->SetFlag(DeadHash, true);
    _speedValue = 0;
}

void ThirdPersonController::Win() {
    if (auto* a = animator.tryGet()) a->SetFlag(WinHash, true);
    _speedValue = 0;
}

float ThirdPersonController::AnimatorSpeed() {
    auto* a = animator.tryGet();
    return a ? a->GetFloat(SpeedHash) : 0.0f;
}

void ThirdPersonController::SetAnimatorSpeed(float v) {
    if (auto* a = animator.tryGet()) a->SetFloat(SpeedHash, v);
}

// Hands the agent to the current strategy again when the unit is reused.
void ThirdPersonController::OnReCreate() {
    if (auto* s = moveStrategy.tryGet()) SetMoveStrategy(s);
}

// The agent stays off until BeginMove or SetMovementEnabled(true) switches it on.
void ThirdPersonController::OnRecycle() { SetMovementEnabled(false); }

void ThirdPersonController::OnStart() {
    // Read before the strategy is set up and before DisableAvoidance can change them.
    if (auto* agent = navMeshAgent.tryGet()) {
        _stoppingDistance = agent->stoppingDistance();
        _obstacleAvoidanceType = agent->avoidance();
    }
    MoveStrategy* s = moveStrategy.tryGet();
    if (!s) {
        // A unit without a strategy gets NotMove, reusing one already on the object.
        s = object().Get<NotMove>();
        if (!s) s = &object().AddComponent<NotMove>();
    }
    SetMoveStrategy(s);
}

void ThirdPersonController::OnUpdate() {
    qf::Vector3 v = Velocity();
    qf::Object* m = model.tryGet();
    qf::Vector3 forward = m ? m->forward() : object().forward();
    // Only the part of the velocity along the facing counts: at maxSpeed 6, moving forward at 3
    // gives 0.5, backward at 3 gives -0.5, and straight sideways gives 0.
    float along = qf::Vector3::Dot(v, forward);
    _speedValue = maxSpeed != 0 ? along / maxSpeed : 0.0f;
    // Eases from the animator's present value, so the animation does not jump when the velocity
    // changes.
    if (auto* a = animator.tryGet()) a->SetFloat(SpeedHash, qf::Mathf::SmoothStep(a->GetFloat(SpeedHash), _speedValue, 0.1f));
}
