/*
 * Implements the ways a unit can be moved behind one interface, differing in who owns the
 * position: the navigation agent, the physics body or outside forces. SetUpNavMesh comes first,
 * since it stores the agent and settles whether the agent may write to its object; Move then runs
 * per request. Strategies that need an agent do nothing without one. Two small components at the
 * end link a unit to its controller and copy a target's transform.
 */
#include "combat/movement/move_strategy.h"

#include "combat/movement/third_person_controller.h"
#include "engine/ai/steering_rig.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"

void RectilinearMotion::Move(qf::RigidBody& body, qf::Vector3, float speed) {
    body.SetVelocity(body.object().forward() * speed);
}

void NavMeshNoOpMove::Move(qf::RigidBody&, qf::Vector3 position, float speed) {
    auto* agent = _agent.tryGet();
    // An agent off the mesh gets neither speed nor destination.
    if (!agent || !agent->onMesh()) return;
    agent->SetSpeed(speed);
    agent->MoveTo(position);
}

qf::Vector3 NavMeshNoOpMove::GetVelocity(qf::RigidBody&) {
    auto* agent = _agent.tryGet();
    return agent ? agent->velocity() : qf::Vector3::zero();
}

void NavMeshAgentVelocityMove::SetUpNavMesh(qf::NavAgent* agent) {
    _navMeshAgent = qf::Ref<qf::NavAgent>(agent);
    // The body does the moving, so the agent must not write the object's position as well.
    if (agent) agent->SetMovesObject(false);
}

void NavMeshAgentVelocityMove::Move(qf::RigidBody& body, qf::Vector3 position, float speed) {
    auto* agent = _navMeshAgent.tryGet();
    if (!agent) return;
    agent->SetSpeed(speed);
    // Tells the agent where physics really put the body before it plans, so the desired velocity
    // starts from there.
    agent->SetSimulatedPosition(body.object().position());
    // Without a usable path the body keeps the velocity it had.
    if (!agent->MoveTo(position) || agent->pathState() == qf::PathState::Invalid) return;
    // Unable to advance: the step the agent wants is too short to matter.
    qf::Vector3 desired = agent->desiredVelocity();
    qf::Vector3 current = body.velocity();
    // At a fixed step of 0.02, a desired speed of 0.04 covers 0.0008 and counts as standing still.
    // The vertical velocity is then kept, so a falling body goes on falling.
    if ((desired * qf::Time::fixedStep()).magnitude() < 0.001f)
        body.SetVelocity(qf::Vector3(0, current.y, 0));
    else
        body.SetVelocity(desired);
    body.TurnTo(agent->object().rotation());
}

void StickWithNavMeshAgent::SetUpNavMesh(qf::NavAgent* agent) {
    _navMeshAgent = qf::Ref<qf::NavAgent>(agent);
    if (agent) agent->SetMovesObject(true);
}

void StickWithNavMeshAgent::Move(qf::RigidBody& body, qf::Vector3 position, float speed) {
    auto* agent = _navMeshAgent.tryGet();
    if (!agent) return;
    agent->SetSpeed(speed);
    agent->MoveTo(position);
    // The body takes over the rotation and position of the agent's object, so physics follows
    // navigation.
    body.TurnTo(agent->object().rotation());
    body.MoveTo(agent->object().position());
}

qf::Vector3 StickWithNavMeshAgent::GetVelocity(qf::RigidBody&) {
    auto* agent = _navMeshAgent.tryGet();
    return agent ? agent->velocity() : qf::Vector3::zero();
}

void ChaseTargetMoveByForce::SetUpNavMesh(qf::NavAgent* agent) {
    _navMeshAgent = qf::Ref<qf::NavAgent>(agent);
    if (agent) agent->SetMovesObject(false);
}

// Only the agent is updated here: it gets its target and the body's position, while the body's
// velocity is not touched.
void ChaseTargetMoveByForce::Move(qf::RigidBody& body, qf::Vector3 position, float speed) {
    auto* agent = _navMeshAgent.tryGet();
    if (!agent) return;
    agent->SetSpeed(speed);
    agent->MoveTo(position);
    agent->SetSimulatedPosition(body.object().position());
}

void SteeringRigMove::SetUpNavMesh(qf::NavAgent* agent) {
    if (agent) agent->SetEnabled(false);
}

void SteeringRigMove::Move(qf::RigidBody& body, qf::Vector3 position, float speed) {
    qf::Vector3 wanted = position - body.object().position();
    qf::Vector3 d = wanted;
    if (auto* rig = dynamic_cast<qf::SteeringRig*>(steeringRig.tryGet())) d = rig->SteeredDirection(wanted);
    // Normalizing makes the speed independent of the distance: (3, 0, 4) at speed 2 gives (1.2, 0,
    // 1.6).
    body.SetVelocity(d.normalized() * speed);
    body.TurnTo(object().rotation());
}

// Fills in the parent controller's references from this object, and does nothing if there is no
// parent or it has no controller. The animator is looked up on the first child only.
void NavCharacterBridge::OnCreate() {
    qf::Object* parent = object().parent();
    auto* controller = parent ? parent->Get<ThirdPersonController>() : nullptr;
    if (!controller) return;
    if (object().childCount() > 0) controller->animator = qf::Ref<qf::Animator>(object().GetChild(0).Get<qf::Animator>());
    controller->rigidBody = qf::Ref<qf::RigidBody>(object().Get<qf::RigidBody>());
    if (auto* unit = object().Get<Character>()) unit->thirdPersonController = qf::Ref<ThirdPersonController>(controller);
}

void StickWith::OnFixedStep() {
    auto* t = target.tryGet();
    // Without a target the object stays where it was last put.
    if (!t) return;
    object().SetPosition(t->position());
    object().SetRotation(t->rotation());
}
