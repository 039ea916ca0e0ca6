#pragma once
// Moves and animates a unit: states and tasks say where to go and when to start and stop; the strategy moves the
// body and the controller drives the animation's speed parameter from the resulting velocity every frame.
#include <cstdint>
#include <string_view>

#include "combat/unit/character.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/navigation.h"
#include "engine/object/component.h"
#include "engine/physics/rigid_body.h"

class MoveStrategy;

class ThirdPersonController : public qf::Component, public IRecycle {
public:
    static constexpr std::string_view kTypeName = "ThirdPersonController";
    static const int32_t SpeedHash;
    static const int32_t MeleeAttackHash;
    static const int32_t DeadHash;
    static const int32_t SkillHash1;
    static const int32_t WinHash;

    float _stoppingDistance = 0;
    qf::Avoidance _obstacleAvoidanceType = qf::Avoidance::High;
    float _speedValue = 0;
    qf::Ref<qf::Object> model;
    qf::Ref<qf::Animator> animator;
    qf::Ref<qf::RigidBody> rigidBody;
    float maxSpeed = 1;
    qf::Ref<qf::NavAgent> navMeshAgent;
    qf::Ref<qf::NavObstacle> navMeshObstacle;
    qf::Ref<MoveStrategy> moveStrategy;

    template <class V>
    void Describe(V& v) {
        v("model", model);
        v("animator", animator);
        v("rigidBody", rigidBody);
        v("maxSpeed", maxSpeed);
        v("navMeshAgent", navMeshAgent);
        v("navMeshObstacle", navMeshObstacle);
        v("moveStrategy", moveStrategy);
    }

    void SetMoveStrategy(MoveStrategy* strategy);
    MoveStrategy* GetMoveStrategy() const;
    void MoveToward(qf::Vector3 position, float speed);
    qf::Vector3 Velocity();
    void BeginMove();
    void EndMove();
    void SetMovementEnabled(bool enable);
    void SetObstacle(bool value);
    void DisableAvoidance();
    void EnableAvoidance();
    void LookAt(qf::Vector3 point);
    void MeleeAttack();
    void RangeAttack();
    void CancelAttack();
    void SkillAttack(int id);
    void Death();
    void Win();
    float Speed() const { return _speedValue * maxSpeed; }
    // With no speed to scale by (a base's 0), the fraction is 0 rather than NaN.
    void SetSpeed(float v) { _speedValue = maxSpeed != 0 ? v / maxSpeed : 0.0f; }
    float AnimatorSpeed();
    void SetAnimatorSpeed(float v);

    void OnReCreate() override;
    void OnRecycle() override;
    void OnStart() override;
    void OnUpdate() override;
};
