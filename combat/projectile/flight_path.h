#pragma once
// Computed flight paths for bullets: the bullet is moved kinematically, one point per physics step, turned along its
// motion, optionally shifted with a tracked target, and reports its arrival to its Flyable.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/physics/rigid_body.h"

// A plane parabola y = a·x² + b·x + c through three points.
class Parabola2D {
public:
    float a = 0, b = 0, c = 0;
    qf::Vector2 E;  // the vertex
    float Length = 0;

    Parabola2D() = default;
    Parabola2D(qf::Vector2 p1, qf::Vector2 p2, qf::Vector2 p3) { Set(p1, p2, p3); }
    void Set(qf::Vector2 p1, qf::Vector2 p2, qf::Vector2 p3);
    float ValueAt(float x) const { return a * x * x + b * x + c; }
};

// One arc through a start, a middle and an end point, walked along its chord at a uniform rate.
class Parabola3D {
public:
    float Length = 0;
    qf::Vector3 A, B, C;
    Parabola2D parabola2D;
    qf::Vector3 h;
    bool tooClose = false;

    void Set(qf::Vector3 a, qf::Vector3 b, qf::Vector3 c);
    qf::Vector3 GetPositionAtLength(float length) const;
};

// A path through an odd number of control points (every object below a root, by name), one arc per three.
class ParabolaFly {
public:
    std::vector<qf::Ref<qf::Object>> Points;
    std::vector<std::unique_ptr<Parabola3D>> parabolas;
    std::vector<float> partDuration;
    float completeDuration = 0;

    // Throws ArgumentError "ParabolaRoot needs odd number of points" for an even count.
    explicit ParabolaFly(qf::Object& root);
    void RefreshTransforms(float speed);
    qf::Vector3 GetPositionAtTime(float time) const;
};

class MovePath : public qf::Component {
public:
    float defaultVelocity = 1;
    bool 自动跟踪 = true;

    qf::Vector3 TargetPos;
    qf::Vector3 FromPosition;
    qf::Ref<qf::Object> AutoTrackTarget;
    float ElapsedTime = 0;

    qf::Vector3 _lastVector3;
    bool _canRunAndRotation = false;
    qf::Ref<qf::RigidBody> _rb;

    template <class V>
    void DescribePath(V& v) {
        v("defaultVelocity", defaultVelocity);
        v("自动跟踪", 自动跟踪);
    }

    void SetParams(qf::Object& target, qf::Vector3 shootPoint);
    virtual void Start();
    virtual void PreCalculate() = 0;
    virtual void Arrived(qf::Vector3 lastPosition);
    virtual qf::Vector3 GetPosition(float time) = 0;
    virtual bool IsArrived(qf::Vector3 targetPosition) = 0;

    // The flight also begins once by itself right before the component's first frame.
    void OnStart() override { Start(); }
    void OnFixedStep() override;

protected:
    // False when the prepared path has no points to walk (coinciding ends, too short a half circle): the flight
    // then arrives at its first step instead of computing positions from a zero length.
    virtual bool HasPath() const { return true; }
};

// An arc through a peak a third of the distance above the middle of the flight.
class ParabolaExpression : public MovePath {
public:
    static constexpr std::string_view kTypeName = "ParabolaExpression";
    qf::Ref<qf::Object> _root;
    std::unique_ptr<ParabolaFly> _parabolaFly;

    ParabolaExpression() = default;
    ParabolaExpression(const ParabolaExpression& o) : MovePath(o) {}

    template <class V>
    void Describe(V& v) {
        DescribePath(v);
    }
    void PreCalculate() override;
    qf::Vector3 GetPosition(float time) override;
    bool IsArrived(qf::Vector3 targetPosition) override;
    void OnDestroyed() override;

protected:
    bool HasPath() const override;
};

// A half circle standing on the horizontal distance, one precomputed point per physics step.
class WeaponFlightPathExpression : public MovePath {
public:
    static constexpr std::string_view kTypeName = "WeaponFlightPathExpression";
    int32_t _posCount = 0;
    std::vector<qf::Vector3> _poss;
    int32_t _index = 0;
    qf::Vector3 _result;

    template <class V>
    void Describe(V& v) {
        DescribePath(v);
    }
    void PreCalculate() override;
    qf::Vector3 GetPosition(float time) override;
    bool IsArrived(qf::Vector3 targetPosition) override;

protected:
    bool HasPath() const override { return _posCount >= 2; }
};
