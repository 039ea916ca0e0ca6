/*
 * Hands twelve component types to qf::Components the first time it is called; later calls change
 * nothing.
 */
#include "combat/projectile/register.h"

#include "combat/attack/range_attack.h"
#include "combat/movement/third_person_controller.h"
#include "combat/targeting/combat_context.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/projectile/explosive.h"
#include "combat/projectile/flight_path.h"
#include "combat/projectile/flyable.h"
#include "combat/smash/smasher.h"
#include "engine/content/template.h"

void RegisterProjectileComponents() {
    // The initialiser of a function-local static runs once, and C++ makes concurrent first callers
    // wait for it. A second call finds done set and skips the list, so no type is registered twice
    // from here.
    static const bool done = [] {
        using qf::Components;
        Components::Register<RangeAttack>();
        Components::Register<Flyable>();
        Components::Register<Sticky>();
        Components::Register<PointToVelocity>();
        Components::Register<UniformLinearMotion>();
        Components::Register<FollowTarget>();
        Components::Register<AutoRotateAround>();
        Components::Register<ParabolaExpression>();
        Components::Register<WeaponFlightPathExpression>();
        Components::Register<Explosive>();
        Components::Register<ExplosiveVfx>();
        Components::Register<Smasher>();
        return true;
    }();
    (void)done;
}
