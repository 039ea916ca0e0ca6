#pragma once
// Explosive bullets: a blast that hurts every enemy unit around with a damage falling off with distance, pushes the
// living, flings the killed ones' ragdolls, shows the owner side's effect and destroys the bullet.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/base/math.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/contacts.h"

class CombatContext;
class RagDoll;

// Damage dealt on behalf of an owner whose targeting context tells its side.
class IsolatedDamage : public qf::Component {
public:
    qf::Ref<CombatContext> _combatContext;
    void SetCombatContext(CombatContext* context) { _combatContext = qf::Ref<CombatContext>(context); }
};

// Marks an explosion effect template.
class ExplosiveVfx : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ExplosiveVfx";
    void Perform(float /*radius*/, float /*power*/) {}
};

class Explosive : public IsolatedDamage, public qf::IContactBegin, public qf::ITriggerBegin {
public:
    static constexpr std::string_view kTypeName = "Explosive";
    static constexpr int kBufferSize = 1000;

    uint32_t hitTriggerLayer = 0;
    uint32_t affectLayer = 0;
    float radius = 1;
    float power = 0;
    float forcePower = 0;
    std::shared_ptr<const qf::Template> vfxPrefabPlayer;
    std::shared_ptr<const qf::Template> vfxPrefabEnemy;
    std::unique_ptr<std::array<qf::Ref<qf::Collider>, kBufferSize>> buf;

    Explosive() = default;
    Explosive(const Explosive& o)
        : IsolatedDamage(o), hitTriggerLayer(o.hitTriggerLayer), affectLayer(o.affectLayer), radius(o.radius),
          power(o.power), forcePower(o.forcePower), vfxPrefabPlayer(o.vfxPrefabPlayer),
          vfxPrefabEnemy(o.vfxPrefabEnemy) {}

    template <class V>
    void Describe(V& v) {
        v("hitTriggerLayer", hitTriggerLayer);
        v("affectLayer", affectLayer);
        v("radius", radius);
        v("power", power);
        v("forcePower", forcePower);
        v("vfxPrefabPlayer", vfxPrefabPlayer);
        v("vfxPrefabEnemy", vfxPrefabEnemy);
    }

    float GetPower() const { return power; }
    void SetPower(float damage) { power = damage; }
    // The damage at distance d: ceil(power × max(1 − d / radius, 0.2)), in single precision.
    static int64_t DamageAt(float power, float d, float radius);

    // The blast. It disarms the explosive first, so two contacts in one step blast once.
    void Perform();
    static void SmashByExplosion(RagDoll* ragDoll, qf::Vector3 explosionPosition, float radius, float power);

    void OnCreate() override;
    void OnContactBegin(const qf::Contact& contact) override;
    void OnTriggerBegin(const qf::TriggerContact& contact) override;

private:
    void TryPerform(qf::Object* other);
};
