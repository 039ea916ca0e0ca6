#pragma once
// The unit's visible reactions: side-coloured bursts, popped items, blood decals, camp shakes, shrinking bodies and
// parts, weapon trails, and the explosion that replaces a body. Each keeps its state across the unit's pooled lives.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/expression/expression.h"
#include "engine/base/wall_clock.h"
#include "engine/content/template.h"
#include "engine/object/ref.h"
#include "engine/render/particles.h"

// A burst of side-coloured particles at the centre of the unit, at most one per 0.5 s of wall-clock time.
class PlayParticleExpression : public IExpression {
public:
    static constexpr std::string_view kTypeName = "PlayParticleExpression";
    static constexpr double kMinInterval = 0.5;
    std::string pool = "Combat";
    std::shared_ptr<const qf::Template> splitPrefabPlayer;
    std::shared_ptr<const qf::Template> splitPrefabEnemy;
    qf::Vector3 scale = qf::Vector3::one();
    template <class V>
    void Describe(V& v) {
        v("splitPrefabPlayer", splitPrefabPlayer);
        v("splitPrefabEnemy", splitPrefabEnemy);
        v("scale", scale);
    }
    void Expression(Character& unit) override;

private:
    qf::LocalDateTime _lastExpressionTime = qf::LocalDateTime::minValue();
};

// Items (coins) that jump out of the unit and slide to rest; they stay out until DestroyCoin.
class ItemPopExpression : public IExpression {
public:
    static constexpr std::string_view kTypeName = "ItemPopExpression";
    static constexpr std::string_view kPool = "Combat";
    std::shared_ptr<const qf::Template> itemPre;
    int32_t num = 0;
    qf::Vector3 offset;
    float height = 0, maxRange = 0, minRange = 0, power = 0, inertia = 0;
    template <class V>
    void Describe(V& v) {
        v("itemPre", itemPre);
        v("num", num);
        v("offset", offset);
        v("height", height);
        v("maxRange", maxRange);
        v("minRange", minRange);
        v("power", power);
        v("inertia", inertia);
    }
    ItemPopExpression() = default;
    // A copy pops its own items.
    ItemPopExpression(const ItemPopExpression& o);

    void Expression(Character& unit) override;
    // The popped items still out, in popping order.
    std::vector<qf::Object*> Coins() const;
    // Returns the item to the pool and forgets it.
    void DestroyCoin(qf::Object& coin);

private:
    std::vector<qf::Ref<qf::Object>> itemList;
};

class BloodSplit;

// A blood decal at the unit's feet in the side's colour.
class LeaveBloodExpression : public IExpression {
public:
    static constexpr std::string_view kTypeName = "LeaveBloodExpression";
    std::string pool = "Combat";
    std::shared_ptr<const qf::Template> prefab;
    float bloodSize = 1;
    template <class V>
    void Describe(V& v) {
        v("prefab", prefab);
        v("bloodSize", bloodSize);
    }
    void Expression(Character& unit) override;
};

// Shakes the scale of its own object; hits during a shake do not restart it.
class CampTakeDamageEffectExpression : public IExpression {
public:
    static constexpr std::string_view kTypeName = "CampTakeDamageEffectExpression";
    bool canPlayEffect = true;
    float param1 = 0.1f;
    float param2 = 0.2f;
    int32_t param3 = 10;
    float param4 = 0;
    template <class V>
    void Describe(V& v) {
        v("canPlayEffect", canPlayEffect);
        v("param1", param1);
        v("param2", param2);
        v("param3", param3);
        v("param4", param4);
    }
    void Expression(Character& unit) override;
};

// The ragdoll body shrinks away where it lies.
class BodyShrinkExpressions : public IExpression {
public:
    static constexpr std::string_view kTypeName = "BodyShrinkExpressions";
    static constexpr float kDuration = 0.3f;
    void Expression(Character& unit) override;
};

// Every listed part shrinks to nothing over 0.3 s.
class ComponentShrinkExpressions : public IExpression {
public:
    static constexpr std::string_view kTypeName = "ComponentShrinkExpressions";
    static constexpr float kDuration = 0.3f;
    std::vector<qf::Ref<qf::Object>> components;
    template <class V>
    void Describe(V& v) {
        v("components", components);
    }
    void Expression(Character& unit) override;
};

// Starts the weapon's trail particles.
class KnifeTrailExpressions : public IExpression {
public:
    static constexpr std::string_view kTypeName = "KnifeTrailExpressions";
    std::vector<qf::Ref<qf::ParticleEmitter>> m_parSystem;
    template <class V>
    void Describe(V& v) {
        v("m_parSystem", m_parSystem);
    }
    void Expression(Character& unit) override;
};

// Replaces the unit's body by the explosion effect "paodan_effect".
class ExplodeExpression : public IExpression {
public:
    static constexpr std::string_view kTypeName = "ExplodeExpression";
    static constexpr std::string_view kEffect = "paodan_effect";
    void Expression(Character& unit) override;
};
