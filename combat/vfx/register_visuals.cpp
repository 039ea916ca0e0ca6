/*
 * Registers the visual side of combat with qf::Components: expressions, material switching, hit
 * effects, self-removal, shadows and mesh combining, followed by the obstacle traps. The list sits
 * in the initializer of a local static, so it runs on the first call only, whether that comes from
 * the general combat registration or from elsewhere.
 */
#include "combat/vfx/register_visuals.h"

#include "combat/expression/unit_expressions.h"
#include "combat/mesh/combine_mesh.h"
#include "combat/trap/obstacle_traps.h"
#include "combat/vfx/visual_effects.h"
#include "engine/content/template.h"

void RegisterCombatVisualComponents() {
    static const bool done = [] {
        using qf::Components;
        Components::Register<PlayParticleExpression>();
        Components::Register<ItemPopExpression>();
        Components::Register<LeaveBloodExpression>();
        Components::Register<CampTakeDamageEffectExpression>();
        Components::Register<BodyShrinkExpressions>();
        Components::Register<ComponentShrinkExpressions>();
        Components::Register<KnifeTrailExpressions>();
        Components::Register<ExplodeExpression>();
        Components::Register<MaterialChanger>();
        Components::Register<MaterialChangeAction>();
        Components::Register<HitVfx>();
        Components::Register<BloodSplit>();
        Components::Register<AutoDestroy>();
        Components::Register<AutoDestroyByTime>();
        Components::Register<AlignCamera>();
        Components::Register<ShadowCasting>();
        Components::Register<Rotation>();
        Components::Register<CombineMeshesRoot>();
        Components::Register<CombineSkinnedMeshRoot>();
        Components::Register<StaticBatchingRoot>();
        // Chained here so that a caller of this function gets the traps without a call of its own.
        RegisterObstacleTrapComponents();
        return true;
    }();
    (void)done;
}
