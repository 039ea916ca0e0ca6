#pragma once
// The ranged attack: a bullet from the pool launched at the "AttackOn" moment of the shooting animation, aimed at
// the target (or at where the target stood when the shot began), hurting whatever unit it touches.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/attack/attack_behaviour.h"
#include "combat/projectile/flyable.h"
#include "engine/content/template.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

class RangeAttack : public AttackBehaviour, public qf::IAnimatorEventReceiver {
public:
    static constexpr std::string_view kTypeName = "RangeAttack";

    qf::Ref<qf::Object> shootPoint;
    std::vector<std::shared_ptr<const qf::Template>> bulletPrefabs;  // per side: 0 Player, 1 Enemy
    std::shared_ptr<const qf::Template> shootPointEffect;
    float cd = 1;
    // Handed to every bullet this attack launches (the same object); each shooter copy owns its own.
    struct SharedSettings {
        std::shared_ptr<FlyableSettings> p = std::make_shared<FlyableSettings>();
        SharedSettings() = default;
        SharedSettings(const SharedSettings& o) : p(std::make_shared<FlyableSettings>(*o.p)) {}
        SharedSettings& operator=(const SharedSettings& o) {
            p = std::make_shared<FlyableSettings>(*o.p);
            return *this;
        }
    } settings;
    std::string pool;  // the pool's name; "Combat" when empty
    float _cd = 0;
    qf::Ref<qf::Object> trajectoryOrigin;
    qf::Ref<qf::Object> trajectoryTarget;

    template <class V>
    void Describe(V& v) {
        DescribeAttack(v);
        v("shootPoint", shootPoint);
        v("bulletPrefabs", bulletPrefabs);
        v("shootPointEffect", shootPointEffect);
        v("cd", cd);
        v("settings", *settings.p);
        v("pool", pool);
    }

    // The template check: an empty bullet list is refused with "bulletPrefabs不能为空".
    std::optional<std::string> Validate() const;
    const std::string& PoolName() const;

    void OnStarted() override;
    bool InCoolDown() override { return _cd > 0; }
    void Perform() override;
    void OnAnimatorEvent(std::string_view eventName) override;
    void OnFixedStep() override;
    void OnDestroyed() override;

    // The hit handler each launched bullet calls; it removes itself first, so a launch hits once.
    static void BulletOnHitEvent(const void* owner, const std::string& poolName, Flyable& bullet, qf::Object* hit);

private:
    void Shoot();
};
