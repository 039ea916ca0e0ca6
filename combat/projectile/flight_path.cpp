/*
 * Turns a launch point and a target into positions and walks the bullet through them until it
 * arrives. MovePath holds the launch state and runs the physics step; its subclasses prepare the
 * path in PreCalculate, then answer where the bullet is and whether it has arrived. SetParams must
 * come before Start, which reads the stored points. ParabolaExpression places three helper objects
 * and lets ParabolaFly build an arc over them, while WeaponFlightPathExpression fills a table of
 * points in advance. Arrived ends the flight and passes the hit to the Flyable.
 */
#include "combat/projectile/flight_path.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/projectile/flyable.h"
#include "engine/base/errors.h"
#include "engine/frame/time.h"
#include "engine/object/world.h"

using qf::Vector2;
using qf::Vector3;

void Parabola2D::Set(Vector2 p1, Vector2 p2, Vector2 p3) {
    float x1 = p1.x, x2 = p2.x, x3 = p3.x;
    const float y1 = p1.y, y2 = p2.y, y3 = p3.y;
    // Two equal x values would make the denominator below zero, so each x gets a different tiny
    // shift: 0, 0, 0 becomes 0.00001, 0.00002, 0.00003.
    if ((x1 - x2) * (x1 - x3) * (x3 - x2) == 0.0f) {
        x1 += 0.00001f;
        x2 += 0.00002f;
        x3 += 0.00003f;
    }
    const float denom = (x1 - x2) * (x1 - x3) * (x2 - x3);
    a = (x3 * (y2 - y1) + x2 * (y1 - y3) + x1 * (y3 - y2)) / denom;
    b = (x3 * x3 * (y1 - y2) + x2 * x2 * (y3 - y1) + x1 * x1 * (y2 - y3)) / denom;
    c = (x2 * x3 * (x2 - x3) * y1 + x3 * x1 * (x3 - x1) * y2 + x1 * x2 * (x1 - x2) * y3) / denom;
    const float ex = -b / (2 * a);
    E = Vector2(ex, ValueAt(ex));
    Length = Vector2::Distance(Vector2(x1, y1), Vector2(x3, y3));
}

// Reduces the arc to a plane: x runs along the chord from A to C, y is the offset of B from that
// chord. Length is the sum of the two straight legs, not the true arc length, and serves as the
// scale for speed and progress.
void Parabola3D::Set(Vector3 a, Vector3 b, Vector3 c) {
    A = a;
    B = b;
    C = c;
    const Vector2 a2(A.x, A.z), b2(B.x, B.z), c2(C.x, C.z);
    tooClose = Vector2::Distance(a2, b2) < 0.1f && Vector2::Distance(b2, c2) < 0.1f;
    Length = Vector3::Distance(A, B) + Vector3::Distance(B, C);
    if (!tooClose) {
        const Vector3 ac = C - A;
        const float acLength = ac.magnitude();
        const Vector3 dir = acLength > 0 ? ac / acLength : Vector3::zero();
        // D is the foot of the perpendicular from B to the chord. For A (0,0,0), B (5,3,0), C
        // (10,0,0) it is (5,0,0), giving the plane points (0,0), (5,3), (10,0).
        const Vector3 D = A + dir * Vector3::Dot(B - A, dir);
        parabola2D.Set(Vector2(0, 0), Vector2(Vector3::Distance(A, D), Vector3::Distance(D, B)),
                       Vector2(acLength, 0));
        h = (B - D).normalized() * parabola2D.E.y;
    } else {
        const float s1 = A.y > B.y ? -1.0f : 1.0f;
        const float s2 = A.y > C.y ? -1.0f : 1.0f;
        parabola2D.Set(Vector2(0, 0), Vector2(1, s1 * Vector3::Distance((A + C) * 0.5f, B)),
                       Vector2(2, s2 * Vector3::Distance(A, C)));
        h = Vector3::up();
    }
}

// Uses length / Length as the share of the chord covered, then adds the parabola's offset along h;
// only the direction of h matters here. The share is not clamped, so a length beyond Length
// continues past C on the same curve.
Vector3 Parabola3D::GetPositionAtLength(float length) const {
    const float u = length / Length;
    const float X = tooClose ? 2.0f : Vector3::Distance(A, C);
    const float y = parabola2D.ValueAt(u * X);
    const Vector3 n = h.normalized();
    const float height = u * C.y + (1 - u) * A.y + n.y * y;
    // A nearly vertical arc has no usable horizontal chord, so only the height changes.
    if (tooClose) return Vector3(A.x, height, A.z);
    const Vector3 p = u * C + (1 - u) * A + n * y;
    return Vector3(p.x, height, p.z);
}

ParabolaFly::ParabolaFly(qf::Object& root) {
    std::vector<qf::Object*> all;
    // Children are pushed in reverse so that they pop in their own order, parents before their
    // children. The stable sort then keeps this order among points with equal names.
    std::vector<qf::Object*> stack(root.children().rbegin(), root.children().rend());
    while (!stack.empty()) {
        qf::Object* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    std::stable_sort(all.begin(), all.end(), [](qf::Object* x, qf::Object* y) { return x->name() < y->name(); });
    for (auto* o : all) Points.emplace_back(o);
    if (Points.size() % 2 == 0) throw qf::ArgumentError("ParabolaRoot needs odd number of points");
    // Neighbouring arcs share an end point: 5 points give 2 arcs, 0-1-2 and 2-3-4. A single point
    // gives no arc.
    const size_t parts = (Points.size() - 1) / 2;
    if (parabolas.size() < parts) {
        parabolas.resize(parts);
        partDuration.resize(parts);
    }
}

// Reads the points' current positions, so it must run again after they move and before
// GetPositionAtTime is used. A zero, negative or NaN speed counts as 1.
void ParabolaFly::RefreshTransforms(float speed) {
    if (!(speed > 0)) speed = 1;
    completeDuration = 0;
    for (size_t i = 0; i < parabolas.size(); ++i) {
        if (!parabolas[i]) parabolas[i] = std::make_unique<Parabola3D>();
        parabolas[i]->Set(Points[2 * i]->position(), Points[2 * i + 1]->position(), Points[2 * i + 2]->position());
        partDuration[i] = parabolas[i]->Length / speed;
        completeDuration += partDuration[i];
    }
}

Vector3 ParabolaFly::GetPositionAtTime(float time) const {
    if (parabolas.empty()) return Vector3::zero();
    size_t i = 0;
    // Whole arcs are subtracted until the time falls inside one. With durations 1 and 2, time 1.5
    // is 0.5 into the second arc. The last arc takes whatever time remains, even beyond its
    // duration.
    while (i + 1 < parabolas.size() && partDuration[i] < time) {
        time -= partDuration[i];
        ++i;
    }
    return parabolas[i]->GetPositionAtLength(time / partDuration[i] * parabolas[i]->Length);
}

// ---- MovePath ----

void MovePath::SetParams(qf::Object& target, Vector3 shootPoint) {
    TargetPos = target.position();
    if (自动跟踪) AutoTrackTarget = qf::Ref<qf::Object>(&target);
    FromPosition = shootPoint;
    _rb = qf::Ref<qf::RigidBody>(object().Get<qf::RigidBody>());
    if (auto* rb = _rb.tryGet()) {
        rb->SetVelocity(Vector3::zero());
        rb->SetKinematic(true);
    }
}

// Setting _lastVector3 to the launch point makes the first step's motion zero, so the facing set
// before launch is kept.
void MovePath::Start() {
    ElapsedTime = 0;
    _lastVector3 = FromPosition;
    object().SetPosition(FromPosition);
    PreCalculate();
    _canRunAndRotation = true;
}

// The flight is stopped before the handlers run, so a handler that starts a new flight is not
// undone here. Handlers get null when tracking is off or the target is gone or being destroyed.
void MovePath::Arrived(Vector3 /*lastPosition*/) {
    _canRunAndRotation = false;
    if (auto* rb = _rb.tryGet()) rb->SetKinematic(false);
    qf::Object* hit = 自动跟踪 ? AutoTrackTarget.tryGet() : nullptr;
    if (hit && hit->pendingDestroy()) hit = nullptr;
    if (auto* flyable = object().Get<Flyable>()) flyable->OnHit(hit);
}

void MovePath::OnFixedStep() {
    if (!_canRunAndRotation) return;
    qf::Object& self = object();
    const Vector3 here = self.position();
    if (!HasPath()) {
        Arrived(here);
        return;
    }
    // The bullet turns along the motion made since the previous step; with no motion there is no
    // direction to face.
    const Vector3 step = here - _lastVector3;
    if (step.sqrMagnitude() > 0) self.LookAt(here + step);
    const Vector3 last = _lastVector3;
    _lastVector3 = here;
    (void)last;

    Vector3 p = GetPosition(ElapsedTime);
    qf::Object* tracked = AutoTrackTarget.tryGet();
    if (tracked && tracked->pendingDestroy()) tracked = nullptr;
    // The whole path shifts by the target's movement since launch: if it moved 2 along x, so does
    // each point. Once the target is gone the shift drops out and the flight heads for TargetPos
    // again.
    if (tracked) p = p + (tracked->position() - TargetPos);
    self.SetPosition(p);
    ElapsedTime += qf::Time::delta();
    if (IsArrived(tracked ? tracked->position() : TargetPos)) Arrived(here);
}

// ---- ParabolaExpression ----

void ParabolaExpression::PreCalculate() {
    // For a distance of 9 the peak lies 3 above the midpoint.
    const float d = Vector3::Distance(FromPosition, TargetPos);
    const Vector3 peak = (FromPosition + TargetPos) * 0.5f + Vector3::up() * (d / 3);
    qf::Object* root = _root.tryGet();
    // The helpers are created once and reused by later launches. Their names matter: ParabolaFly
    // sorts by name, and From, Peak, To sort into flight order.
    if (!root) {
        root = &qf::Object::Create("ParabolaRoot");
        qf::Object::Create("From", *root);
        qf::Object::Create("Peak", *root);
        qf::Object::Create("To", *root);
        _root = qf::Ref<qf::Object>(root);
    }
    if (auto* o = root->Find("From")) o->SetPosition(FromPosition);
    if (auto* o = root->Find("Peak")) o->SetPosition(peak);
    if (auto* o = root->Find("To")) o->SetPosition(TargetPos);
    _parabolaFly = std::make_unique<ParabolaFly>(*root);
    _parabolaFly->RefreshTransforms(defaultVelocity);
}

bool ParabolaExpression::HasPath() const {
    return _parabolaFly && _parabolaFly->completeDuration > 0 && std::isfinite(_parabolaFly->completeDuration);
}

Vector3 ParabolaExpression::GetPosition(float time) {
    return _parabolaFly ? _parabolaFly->GetPositionAtTime(time) : object().position();
}

// A fast bullet can step over the 0.1 radius, so arrival also counts when a later path point is
// farther from the target than the bullet is now. This look-ahead needs a GetPosition that changes
// no state.
bool ParabolaExpression::IsArrived(Vector3 target) {
    const float sq = (object().position() - target).sqrMagnitude();
    if (sq < 0.01f) return true;
    return sq < (target - GetPosition(ElapsedTime + qf::Time::fixedStep())).sqrMagnitude();
}

// The helper root is created without the bullet as its parent, so it has to be destroyed
// explicitly.
void ParabolaExpression::OnDestroyed() {
    if (auto* root = _root.tryGet()) qf::Destroy(*root);
}

// ---- WeaponFlightPathExpression ----

void WeaponFlightPathExpression::PreCalculate() {
    const Vector3 ground(TargetPos.x, FromPosition.y, TargetPos.z);
    const float D = Vector3::Distance(FromPosition, ground);
    const float count = D / defaultVelocity / qf::Time::fixedStep();
    // A zero speed gives an infinite or NaN count and a negative one a negative count; these
    // become 0 points. The cap keeps the cast in range and the table bounded.
    _posCount = std::isfinite(count) && count > 0 ? static_cast<int32_t>(std::min(count, 1e6f)) : 0;
    _poss.assign(static_cast<size_t>(std::max(_posCount, 0)), Vector3::zero());
    if (_posCount >= 2) {
        const Vector3 middle = (FromPosition + ground) * 0.5f;
        const float radius = D / 2;
        for (int32_t i = 0; i < _posCount; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(_posCount - 1);
            Vector3 p = Vector3::LerpUnclamped(FromPosition, ground, f);
            const float r = Vector3::Distance(p, middle);
            // Height of a circle over its diameter: for D = 10, a point 2.5 from the start has r =
            // 2.5 and rises by √(25 − 6.25) ≈ 4.33. The absolute value stops rounding at the ends
            // from giving a negative root.
            p.y = FromPosition.y + std::sqrt(std::fabs(radius * radius - r * r));
            _poss[static_cast<size_t>(i)] = p;
        }
    }
    _index = 0;
    _result = FromPosition;
}

// Each call uses up one point, so it must be called once per physics step; after the end it
// repeats the last point.
Vector3 WeaponFlightPathExpression::GetPosition(float /*time*/) {
    if (_index < _posCount) {
        _result = _poss[static_cast<size_t>(_index)];
        ++_index;
    }
    return _result;
}

bool WeaponFlightPathExpression::IsArrived(Vector3 /*targetPosition*/) { return _index >= _posCount; }
