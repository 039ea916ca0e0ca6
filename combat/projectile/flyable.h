#pragma once
// Bullets and the small motion components bullets and effects carry. A launcher takes a bullet from its pool, hands
// it the launch settings and a hit handler, and calls Shoot; the bullet flies ballistically or along its flight path
// and reports what it touches to its hit handlers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "combat/skill/skill_trajectory_effect.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/physics/contacts.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/drawers.h"

class MovePath;
class Explosive;

// Launch settings, shared by a launcher and every bullet it launches.
struct FlyableSettings {
    float randomize = 0;            // relative spread of the launch angle (0.1: ±10 %)
    float maxShootAngleDegree = 45;  // the base launch angle
    template <class V>
    void Describe(V& v) {
        v("randomize", randomize);
        v("maxShootAngleDegree", maxShootAngleDegree);
    }
};

class Flyable;

// The bullet's hit handlers, each registered under its owner; invoked over a snapshot, so a handler may remove
// itself while the event runs.
class FlyableHitEvent {
public:
    using Handler = std::function<void(Flyable&, qf::Object*)>;
    void Add(const void* owner, Handler fn) { handlers_.push_back({owner, std::move(fn)}); }
    // Removes the last handler added under that owner.
    void Remove(const void* owner);
    void Invoke(Flyable& bullet, qf::Object* hit);
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }

private:
    struct Entry {
        const void* owner;
        std::shared_ptr<Handler> fn;
        Entry(const void* o, Handler f) : owner(o), fn(std::make_shared<Handler>(std::move(f))) {}
    };
    std::vector<Entry> handlers_;
};

class Flyable : public qf::Component, public qf::IContactBegin, public qf::ITriggerBegin {
public:
    static constexpr std::string_view kTypeName = "Flyable";

    qf::Ref<qf::RigidBody> _rb;
    std::shared_ptr<FlyableSettings> settings;
    qf::Ref<MovePath> flightPathExpression;
    qf::Ref<Explosive> explosive;
    std::vector<qf::Ref<qf::TrailDrawer>> trailEffects;
    FlyableHitEvent HitEvent;

    Flyable() = default;
    // A copy keeps the template's settings but no handlers.
    Flyable(const Flyable& o)
        : Component(o), _rb(o._rb), settings(o.settings), flightPathExpression(o.flightPathExpression),
          explosive(o.explosive), trailEffects(o.trailEffects) {}

    template <class V>
    void Describe(V& v) {
        v("_rb", _rb);
        v("flightPathExpression", flightPathExpression);
        v("explosive", explosive);
        v("trailEffects", trailEffects);
    }

    // √(−vertical gravity), taken once.
    static float sqrtG();
    bool DestroyOnHit() const { return explosive.empty() || !explosive.alive(); }

    // False (and nothing launched) when an explosive bullet comes from an object with no targeting context.
    bool Shoot(qf::Object& target, qf::Object& from);
    void OnHit(qf::Object* target);
    void CreateEffects();
    qf::Vector3 GetParabolaVelocity(qf::Vector3 target, float randomize, float maxShootAngleDegree);

    // The ballistic solution for a height difference and a z distance from a base angle in degrees: the launch
    // angle in degrees and the launch speeds (up, forward). NaN angle and zero speeds when no angle below 90 works.
    struct Ballistic {
        float angle = 0;
        float up = 0;
        float forward = 0;
        bool reachable = false;
    };
    static Ballistic SolveBallistic(float dy, float dz, float baseAngle, float sqrtG, float gravityY);

    void OnContactBegin(const qf::Contact& contact) override;
    void OnTriggerBegin(const qf::TriggerContact& contact) override;
    void OnCreate() override;
};

// The bullet sticks into what it hits.
class Sticky : public qf::Component, public qf::IContactBegin, public qf::ITriggerBegin {
public:
    static constexpr std::string_view kTypeName = "Sticky";
    uint32_t stickLayer = 0;
    uint32_t collisionLayer = 0;
    template <class V>
    void Describe(V& v) {
        v("stickLayer", stickLayer);
        v("collisionLayer", collisionLayer);
    }
    void StickTo(qf::Object& target);
    bool stuck() const { return stuck_; }

    void OnContactBegin(const qf::Contact& contact) override;
    void OnTriggerBegin(const qf::TriggerContact& contact) override;
    // Leaving the world (back to the pool) unsticks: colliders on, the body's flags as they were.
    void OnDisabled() override;

private:
    bool stuck_ = false;
    bool wasKinematic_ = false;
    bool hadGravity_ = true;
    std::vector<qf::Ref<qf::Collider>> disabled_;
};

// The bullet faces its direction of flight.
class PointToVelocity : public qf::Component, public qf::IContactBegin {
public:
    static constexpr std::string_view kTypeName = "PointToVelocity";
    qf::Ref<qf::RigidBody> _rb;
    void OnStart() override;
    void OnFixedStep() override;
    void OnContactBegin(const qf::Contact& contact) override;
};

// A trajectory effect that travels its distance at a constant speed, then goes back to "Combat".
class UniformLinearMotion : public SkillTrajectoryEffect {
public:
    static constexpr std::string_view kTypeName = "UniformLinearMotion";
    float speed = 1;
    float sizeCoefficient = 1;
    bool playing = false;
    float _timing = 0;
    template <class V>
    void Describe(V& v) {
        v("speed", speed);
        v("sizeCoefficient", sizeCoefficient);
    }
    void Play() override;
    void OnUpdate() override;
};

// Follows another object's movement on the chosen axes.
class FollowTarget : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "FollowTarget";
    qf::Ref<qf::Object> target;
    bool followX = true, followY = true, followZ = true;
    qf::Vector3 lastTargetPos;
    template <class V>
    void Describe(V& v) {
        v("target", target);
        v("followX", followX);
        v("followY", followY);
        v("followZ", followZ);
    }
    bool x() const { return followX; }
    bool y() const { return followY; }
    bool z() const { return followZ; }
    void OnCreate() override;
    void OnFixedStep() override;
};

// Circles around a centre.
class AutoRotateAround : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AutoRotateAround";
    qf::Ref<qf::Object> rotateObj;
    qf::Ref<qf::Object> rotateAroundCenter;
    float speed = 0;
    bool haveVelocity = false;
    qf::Vector3 lastPos;
    template <class V>
    void Describe(V& v) {
        v("rotateObj", rotateObj);
        v("rotateAroundCenter", rotateAroundCenter);
        v("speed", speed);
        v("haveVelocity", haveVelocity);
    }
    void OnUpdate() override;
};
