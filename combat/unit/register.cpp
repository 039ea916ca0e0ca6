/*
 * Fills the engine registries with the combat classes: components go to qf::Components, one
 * animation state handler goes to qf::AnimStateHandlers, and four further functions add the tasks
 * and the visual, projectile and skill components. The whole list runs inside the initializer of a
 * function-local static, so the first call does the work and later calls return at once. The
 * includes supply the class definitions that the template arguments name.
 */
#include "combat/unit/register.h"

#include "combat/ai/combat_ai_mode.h"
#include "combat/ai/combat_tasks.h"
#include "combat/attack/attack_behaviour.h"
#include "combat/expression/expression.h"
#include "combat/movement/move_strategy.h"
#include "combat/movement/third_person_controller.h"
#include "combat/projectile/register.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/skill/register.h"
#include "combat/skill/skill_manager.h"
#include "combat/state/state_behaviour.h"
#include "combat/stats/q_resilience.h"
#include "combat/stats/value_adjuster.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "combat/unit/draw_item_holder.h"
#include "combat/util/utils.h"
#include "combat/vfx/register_visuals.h"
#include "engine/animation/anim_graph.h"
#include "engine/content/template.h"

void RegisterCombatComponents() {
    // C++ runs this initializer once, on the first call, and makes concurrent first callers wait
    // until it has finished. Nothing called from the lambda may call RegisterCombatComponents
    // again, since re-entering the initializer of a local static is undefined behaviour.
    static const bool done = [] {
        using qf::Components;
        Components::Register<Character>();
        Components::Register<LoseOnDead>();
        Components::Register<FloatUiAnchor>();
        Components::Register<AnimatorEventListener>();
        Components::Register<CharacterModelBridge>();
        Components::Register<CharacterExpression>();
        Components::Register<GroundedChecker>();
        Components::Register<CharacterCount>();
        Components::Register<DrawItemHolder>();
        Components::Register<DeathExpression>();
        Components::Register<AttackState>();
        Components::Register<ChaseState>();
        Components::Register<DeadState>();
        Components::Register<IdleState>();
        Components::Register<SleepState>();
        Components::Register<StandbyState>();
        Components::Register<WinState>();
        Components::Register<MarchState>();
        Components::Register<LineMarchState>();
        Components::Register<RushingState>();
        Components::Register<BeSkillAttackEffectState>();
        Components::Register<FixPosition>();
        Components::Register<CombatContext>();
        Components::Register<GroupTarget>();
        Components::Register<SetTargetToMe>();
        Components::Register<ValueAdjuster>();
        Components::Register<ValueAdjusterHero>();
        Components::Register<ValueAdjusterBoss>();
        Components::Register<AttackRange>();
        Components::Register<MeleeAttack>();
        Components::Register<SkillAttack>();
        Components::Register<QResilience>();
        Components::Register<ThirdPersonController>();
        Components::Register<NotMove>();
        Components::Register<RectilinearMotion>();
        Components::Register<NavMeshNoOpMove>();
        Components::Register<NavMeshAgentVelocityMove>();
        Components::Register<StickWithNavMeshAgent>();
        Components::Register<ChaseTargetMoveByForce>();
        Components::Register<SteeringRigMove>();
        Components::Register<NavCharacterBridge>();
        Components::Register<StickWith>();
        Components::Register<RagDoll>();
        Components::Register<Smashable>();
        Components::Register<Smash>();
        Components::Register<CastShadow>();
        Components::Register<ActiveIfDefine>();
        Components::Register<PregeneratedPool>();
        Components::Register<CombatAIMode>();
        Components::Register<EnemyAI>();
        // Animation state handlers live in a registry of their own and get their key as explicit
        // text here, so renaming the class leaves the key as it is.
        qf::AnimStateHandlers::Register<AttackAnimationBehaviour>("AttackAnimationBehaviour");
        RegisterCombatTasks();
        // This also brings in the obstacle traps, which the visual registration chains at its end.
        // It has its own once-only guard, so an earlier direct call does no harm.
        RegisterCombatVisualComponents();
        RegisterProjectileComponents();
        RegisterSkillComponents();
        // The value carries no result; it only gives the static something to hold.
        return true;
    }();
    (void)done;
}
