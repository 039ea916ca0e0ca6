#pragma once
// Exchangeable movement: the controller hands every move to its strategy.
#include <string_view>

#include "engine/base/math.h"
#include "engine/navigation/nav_agent.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/physics/rigid_body.h"

class MoveStrategy : public qf::Component {
public:
    virtual void SetUpNavMesh(qf::NavAgent* agent) = 0;
    virtual void Move(qf::RigidBody& body, qf::Vector3 position, float speed) = 0;
    virtual qf::Vector3 GetVelocity(qf::RigidBody& body) = 0;
};

// Leaves the body to other forces.
class NotMove : public MoveStrategy {
public:
    static constexpr std::string_view kTypeName = "NotMove";
    void SetUpNavMesh(qf::NavAgent*) override {}
    void Move(qf::RigidBody&, qf::Vector3, float) override {}
    qf::Vector3 GetVelocity(qf::RigidBody& body) override { return body.velocity(); }
};

// Moves along the body's facing, whatever position is asked for.
class RectilinearMotion : public MoveStrategy {
public:
    static constexpr std::string_view kTypeName = "RectilinearMotion";
    void SetUpNavMesh(qf::NavAgent*) override {}
    void Move(qf::RigidBody& body, qf::Vector3 position, float speed) override;
    qf::Vector3 GetVelocity(qf::RigidBody& body) override { return body.velocity(); }
};

// The agent moves the unit itself.
class NavMeshNoOpMove : public MoveStrategy {
public:
    static constexpr std::string_view kTypeName = "NavMeshNoOpMove";
    qf::Ref<qf::NavAgent> _agent;
    void SetUpNavMesh(qf::NavAgent* agent) override { _agent = qf::Ref<qf::NavAgent>(agent); }
    void Move(qf::RigidBody& body, qf::Vector3 position, float speed) override;
    qf::Vector3 GetVelocity(qf::RigidBody& body) override;
};

// The agent plans, the body moves by its velocity.
class NavMeshAgentVelocityMove : public MoveStrategy {
public:
    static constexpr std::string_view kTypeName = "NavMeshAgentVelocityMove";
    qf::Ref<qf::NavAgent> _navMeshAgent;
    void SetUpNavMesh(qf::NavAgent* agent) override;
    void Move(qf::RigidBody& body, qf::Vector3 position, float speed) override;
    qf::Vector3 GetVelocity(qf::RigidBody& body) override { return body.velocity(); }
};

// The agent moves its own object; the body follows it kinematically.
class StickWithNavMeshAgent : public MoveStrategy {
public:
    static constexpr std::string_view kTypeName = "StickWithNavMeshAgent";
    qf::Ref<qf::NavAgent> _navMeshAgent;
    void SetUpNavMesh(qf::NavAgent* agent) override;
    void Move(qf::RigidBody& body, qf::Vector3 position, float speed) override;
    qf::Vector3 GetVelocity(qf::RigidBody& body) override;
};

// The agent follows the body; the body is left to other forces.
class ChaseTargetMoveByForce : public MoveStrategy {
public:
    static constexpr std::string_view kTypeName = "ChaseTargetMoveByForce";
    qf::Ref<qf::NavAgent> _navMeshAgent;
    void SetUpNavMesh(qf::NavAgent* agent) override;
    void Move(qf::RigidBody& body, qf::Vector3 position, float speed) override;
    qf::Vector3 GetVelocity(qf::RigidBody& body) override { return body.velocity(); }
};

// Steered by the object's steering rig (a qf::SteeringRig; any other component leaves the wanted direction), without
// the agent.
class SteeringRigMove : public MoveStrategy {
public:
    static constexpr std::string_view kTypeName = "SteeringRigMove";
    qf::Ref<qf::Component> steeringRig;
    template <class V>
    void Describe(V& v) {
        v("steeringRig", steeringRig);
    }
    void SetUpNavMesh(qf::NavAgent* agent) override;
    void Move(qf::RigidBody& body, qf::Vector3 position, float speed) override;
    qf::Vector3 GetVelocity(qf::RigidBody& body) override { return body.velocity(); }
};

// Wires templates whose controller sits on a parent object.
class NavCharacterBridge : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "NavCharacterBridge";
    void OnCreate() override;
};

// Copies another object's position and rotation every physics step.
class StickWith : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "StickWith";
    qf::Ref<qf::Object> target;
    template <class V>
    void Describe(V& v) {
        v("target", target);
    }
    void OnFixedStep() override;
};
