// Physics queries: broadphase candidates from Bullet, then exact tests of our own for boxes, spheres and capsules
// (so "a ray starting inside does not hit" and "touching counts" hold exactly), Bullet's for meshes and box sweeps.
#include <algorithm>
#include <cmath>

#include "engine/object/object.h"
#include "engine/physics/physics_world.h"

namespace qf {
namespace detail {

namespace {

// Answers the scene queries as a funnel: input is checked and brought to unit directions and
// positive sizes, a broad candidate list is gathered, sorted and stripped of duplicates, and each
// survivor of Queryable goes to a shape test. Rays use the RaySphere, RayBox and RayCapsule
// helpers, while overlaps and the start of a box sweep share TouchesSphere and TouchesBox. The
// helpers don't repeat the input checks, so they depend on callers passing unit directions and
// rotations. Results are ordered by distance or collider id, never by candidate order. The Physics
// functions at the end forward to the world and, for overlaps, copy into the caller's span.
constexpr float kFar = 1e4f;
// Slack that makes touching count and decides whether a ray starts on a surface or inside. RayBox
// and the capsule's inside test use it as a length; RaySphere applies it to a difference of
// squares, scaled by the radius.
constexpr float kSurface = 1e-5f;

// Any axis value other than 0 or 2 falls back to up.
Vector3 AxisOf(const WorldShape& s) {
    Vector3 a = s.axis == 0 ? Vector3::right() : s.axis == 2 ? Vector3::forward() : Vector3::up();
    return s.rotation * a;
}

// The ends are the centres of the caps, not the capsule's tips: a capsule is every point within
// `radius` of this segment, which the tests below build on.
void Segment(const WorldShape& s, Vector3& p0, Vector3& p1) {
    Vector3 a = AxisOf(s) * s.halfSegment;
    p0 = s.position - a;
    p1 = s.position + a;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A zero-length segment would divide by zero below; either end is the answer.
    if (len2 <= 0) return a;
    // Clamping keeps the result on the segment. For a = (0,0,0), b = (0,2,0) and p = (1,3,0), t is
    // 6 / 4 = 1.5, clamped to 1, which gives b.
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Squared distance from a point to a box (zero inside).
float SqrDistanceToBox(Vector3 p, Vector3 c, Quaternion q, Vector3 h) {
    // In the box's own frame the box is axis-aligned, so each axis adds only its excess over the
    // half size. With h = (1,1,1) and l = (3,0,2) the excesses are 2, 0 and 1, giving 5.
    Vector3 l = Quaternion::Inverse(q) * (p - c);
    float dx = std::max(std::fabs(l.x) - h.x, 0.0f);
    float dy = std::max(std::fabs(l.y) - h.y, 0.0f);
    float dz = std::max(std::fabs(l.z) - h.z, 0.0f);
    return dx * dx + dy * dy + dz * dz;
}

// Distance from a segment to a box: the distance along the segment is convex, so a ternary search finds it.
float DistanceSegmentBox(Vector3 a, Vector3 b, Vector3 c, Quaternion q, Vector3 h) {
    float lo = 0, hi = 1;
    auto f = [&](float t) { return SqrDistanceToBox(a + (b - a) * t, c, q, h); };
    // Each round keeps two thirds of the interval, so 40 rounds shrink it to about 1e-7 of the
    // segment. Equal values may drop either side: on a convex function the minimum then lies
    // between the two probes or is the flat part itself.
    for (int i = 0; i < 40; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (f(m1) <= f(m2))
            hi = m2;
        else
            lo = m1;
    }
    // The search only approaches the ends, so they are evaluated exactly as well.
    return std::sqrt(std::min({f(0), f(1), f((lo + hi) * 0.5f)}));
}

// Separating-axis test of two boxes; touching counts.
bool BoxesOverlap(Vector3 ca, Quaternion qa, Vector3 ha, Vector3 cb, Quaternion qb, Vector3 hb) {
    Vector3 A[3] = {qa * Vector3::right(), qa * Vector3::up(), qa * Vector3::forward()};
    Vector3 B[3] = {qb * Vector3::right(), qb * Vector3::up(), qb * Vector3::forward()};
    float ea[3] = {ha.x, ha.y, ha.z}, eb[3] = {hb.x, hb.y, hb.z};
    Vector3 d = cb - ca;
    // Projects both boxes on the axis and compares the centre distance with the sum of their half
    // widths. The axis isn't normalized, so the slack is scaled by its length. Two aligned boxes
    // of half size 1 with centres 2 apart give 2 > 2.00001, false, so they touch.
    auto separated = [&](Vector3 axis) {
        float len2 = axis.sqrMagnitude();
        // The cross product of parallel edges is nearly zero and would give a meaningless
        // comparison; the face axes already cover that case.
        if (len2 < 1e-10f) return false;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ea[i] * std::fabs(Vector3::Dot(A[i], axis));
            rb += eb[i] * std::fabs(Vector3::Dot(B[i], axis));
        }
        return std::fabs(Vector3::Dot(d, axis)) > ra + rb + kSurface * std::sqrt(len2);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(A[i]) || separated(B[i])) return false;
    // Face axes alone miss boxes that pass each other edge to edge, so the nine edge pairs are
    // tested too.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Vector3::Cross(A[i], B[j]))) return false;
    return true;
}

// Ray against a sphere; false when the origin is strictly inside.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 oc = o - c;
    float cc = oc.sqrMagnitude() - r * r;
    if (cc < -kSurface * std::max(r, 1.0f)) return false;
    float b = Vector3::Dot(oc, d);
    float disc = b * b - cc;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    // A negative near root means the sphere is behind or the origin is on its surface. In the
    // second case the hit is at 0, even when the ray points away.
    if (hit < 0) {
        if (cc > kSurface * std::max(r, 1.0f)) return false;  // the sphere is behind
        hit = 0;
    }
    t = hit;
    return true;
}

// Slab test in the box's frame: the ray is inside the box between the latest entry and the
// earliest exit over the three axes. The axis of the latest entry gives the normal. For H =
// (1,1,1), a start at (-3,0,0) and direction +x, entry is 2, exit is 4 and the normal is -x.
bool RayBox(Vector3 o, Vector3 d, const WorldShape& s, float& t, Vector3& n) {
    Quaternion inv = Quaternion::Inverse(s.rotation);
    Vector3 lo = inv * (o - s.position), ld = inv * d;
    float P[3] = {lo.x, lo.y, lo.z}, D[3] = {ld.x, ld.y, ld.z}, H[3] = {s.half.x, s.half.y, s.half.z};
    bool inside = true;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(P[i]) >= H[i] - kSurface) inside = false;
    if (inside) return false;
    float tmin = -kFar * 10, tmax = kFar * 10;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses when it starts
        // outside them, otherwise the axis sets no limit. Skipping it also avoids a division by
        // almost zero.
        if (std::fabs(D[i]) < 1e-12f) {
            if (P[i] < -H[i] - kSurface || P[i] > H[i] + kSurface) return false;
            continue;
        }
        float t1 = (-H[i] - P[i]) / D[i], t2 = (H[i] - P[i]) / D[i];
        float s1 = -1;
        // With a negative direction the ray enters through the positive face, so both the order of
        // the crossings and the sign of the normal flip.
        if (t1 > t2) {
            std::swap(t1, t2);
            s1 = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s1;
        }
        tmax = std::min(tmax, t2);
    }
    // The ray leaves one slab before it has entered another, or the whole box lies behind the
    // origin.
    if (tmax < std::max(tmin, 0.0f) - kSurface) return false;
    if (tmin < -kSurface) {
        // Starts on the surface (not inside): hit at 0 on the nearest face.
        int best = 0;
        float gap = 1e30f;
        for (int i = 0; i < 3; ++i) {
            float g = std::fabs(H[i] - std::fabs(P[i]));
            if (g < gap) {
                gap = g;
                best = i;
            }
        }
        // A start that isn't close to any face plane is no surface start, so it is a miss.
        if (gap > kSurface * 10) return false;
        axis = best;
        sign = P[best] >= 0 ? 1.0f : -1.0f;
        tmin = 0;
    }
    t = std::max(tmin, 0.0f);
    Vector3 ln;
    if (axis == 0) ln.x = sign;
    if (axis == 1) ln.y = sign;
    if (axis == 2) ln.z = sign;
    n = s.rotation * ln;
    return true;
}

// Takes the nearest hit among the two cap spheres and the cylinder between them. A cap-sphere hit
// that lies within the cylinder does no harm, since a ray from outside crosses the cylinder's side
// earlier.
bool RayCapsule(Vector3 o, Vector3 d, const WorldShape& s, float& t, Vector3& n) {
    Vector3 p0, p1;
    Segment(s, p0, p1);
    float r = s.radius;
    Vector3 q = ClosestOnSegment(o, p0, p1);
    if ((o - q).magnitude() < r - kSurface) return false;
    float best = 1e30f;
    float tt;
    if (RaySphere(o, d, p0, r, tt)) best = std::min(best, tt);
    if (RaySphere(o, d, p1, r, tt)) best = std::min(best, tt);
    Vector3 ba = p1 - p0;
    float baba = ba.sqrMagnitude();
    if (baba > 0) {
        Vector3 oa = o - p0;
        float bard = Vector3::Dot(ba, d), baoa = Vector3::Dot(ba, oa);
        // Zero when the ray runs parallel to the capsule's axis; it can then only enter through a
        // cap.
        float a = baba - bard * bard;
        if (a > 1e-12f) {
            // Quadratic for the infinite cylinder, multiplied through by baba so the axis needs no
            // normalizing. With ba = (0,2,0), r = 0.5, oa = (-3,1,0) and direction +x: a = 4, b =
            // -12, c = 35, h = 4, hit = (12 - 2) / 4 = 2.5.
            float b = baba * Vector3::Dot(oa, d) - baoa * bard;
            float c = baba * oa.sqrMagnitude() - baoa * baoa - r * r * baba;
            float h = b * b - a * c;
            if (h >= 0) {
                float hit = (-b - std::sqrt(h)) / a;
                // Position along the axis, scaled by its length: 0 at p0 and baba at p1. Hits
                // outside that range belong to the caps.
                float y = baoa + hit * bard;
                if (hit >= -kSurface && y > 0 && y < baba) best = std::min(best, std::max(hit, 0.0f));
            }
        }
    }
    if (best >= 1e30f) return false;
    t = best;
    Vector3 p = o + d * t;
    // The direction from the nearest point of the core segment is the right normal on the caps and
    // on the side alike.
    n = (p - ClosestOnSegment(p, p0, p1)).normalized();
    return true;
}

}  // namespace

// The filter shared by all queries. An object waiting for destruction is left out even while its
// collider is still simulated, and the layer collision matrix plays no part here.
bool PhysicsWorld::Queryable(const ColliderRec& r, uint32_t layers, QueryTriggers t) const {
    if (!r.simulated()) return false;
    const Collider& c = *r.collider;
    if (c.pendingDestroy() || c.object().pendingDestroy()) return false;
    if (!Layers::Contains(layers, r.layer)) return false;
    if (r.collider->isTrigger()) {
        if (t == QueryTriggers::Skip) return false;
        if (t == QueryTriggers::Default && !queriesHitTriggers) return false;
    }
    return true;
}

// Reduces the sphere, box and capsule cases to a point against a shape by adding the radii.
// `radius` must not be negative; OverlapSphereAll sees to that.
bool PhysicsWorld::TouchesSphere(const ColliderRec& r, Vector3 center, float radius) const {
    const WorldShape& s = r.shape;
    switch (s.kind) {
        case ShapeKind::Sphere:
            return (s.position - center).magnitude() <= radius + s.radius + kSurface;
        case ShapeKind::Box:
            return SqrDistanceToBox(center, s.position, s.rotation, s.half) <=
                   (radius + kSurface) * (radius + kSurface);
        case ShapeKind::Capsule: {
            Vector3 p0, p1;
            Segment(s, p0, p1);
            return (center - ClosestOnSegment(center, p0, p1)).magnitude() <= radius + s.radius + kSurface;
        }
        case ShapeKind::Mesh:
            return BtMeshTouches(r, ShapeKind::Sphere, center, Quaternion::identity(), Vector3(), radius);
    }
    return false;
}

// The same with the roles swapped: the query box stays a box, and a sphere or capsule collider
// becomes a point or segment with a radius. `half` must not be negative and `rot` must be of unit
// length.
bool PhysicsWorld::TouchesBox(const ColliderRec& r, Vector3 center, Vector3 half, Quaternion rot) const {
    const WorldShape& s = r.shape;
    switch (s.kind) {
        case ShapeKind::Sphere:
            return SqrDistanceToBox(s.position, center, rot, half) <= (s.radius + kSurface) * (s.radius + kSurface);
        case ShapeKind::Box:
            return BoxesOverlap(center, rot, half, s.position, s.rotation, s.half);
        case ShapeKind::Capsule: {
            Vector3 p0, p1;
            Segment(s, p0, p1);
            return DistanceSegmentBox(p0, p1, center, rot, half) <= s.radius + kSurface;
        }
        case ShapeKind::Mesh:
            return BtMeshTouches(r, ShapeKind::Box, center, rot, half, 0);
    }
    return false;
}

bool PhysicsWorld::CastRay(const Ray& ray, RayHit& hit, float maxDistance, uint32_t layers, QueryTriggers t) {
    // Cleared before any check, so every false return leaves an empty hit.
    hit = RayHit();
    if (!ray.origin.IsFinite() || !ray.direction.IsFinite() || std::isnan(maxDistance) || maxDistance < 0)
        return false;
    Vector3 d = ray.direction.normalized();
    if (d == Vector3::zero()) return false;
    // Turns an unlimited distance into a finite one; an infinite length would give the ray an
    // unusable end point. Nothing beyond 10000 units is hit.
    float far = std::min(maxDistance, kFar);
    std::vector<ColliderRec*> cand;
    BtCandidatesRay(ray.origin, ray.origin + d * far, cand);
    // A ray starting inside a candidate's AABB may be missed by the broadphase ray walk's entry test: add the
    // boxes around the origin too.
    BtCandidatesAabb(ray.origin, ray.origin, cand);
    // The two gathers can return the same collider twice. Sorting by address only brings
    // duplicates together; the visiting order is arbitrary, so the choice below must not depend on
    // it.
    std::sort(cand.begin(), cand.end());
    cand.erase(std::unique(cand.begin(), cand.end()), cand.end());
    float bestT = 1e30f;
    int64_t bestId = 0;
    ColliderRec* best = nullptr;
    Vector3 bestN;
    for (ColliderRec* r : cand) {
        if (!Queryable(*r, layers, t)) continue;
        float tt = 0;
        Vector3 n;
        bool ok = false;
        switch (r->shape.kind) {
            case ShapeKind::Sphere:
                ok = RaySphere(ray.origin, d, r->shape.position, r->shape.radius, tt);
                if (ok) n = (ray.origin + d * tt - r->shape.position).normalized();
                break;
            case ShapeKind::Box:
                ok = RayBox(ray.origin, d, r->shape, tt, n);
                break;
            case ShapeKind::Capsule:
                // A capsule no longer than its two caps has no core segment and is tested as a
                // sphere.
                ok = r->shape.halfSegment > 0 ? RayCapsule(ray.origin, d, r->shape, tt, n)
                                              : RaySphere(ray.origin, d, r->shape.position, r->shape.radius, tt);
                if (ok && r->shape.halfSegment <= 0) n = (ray.origin + d * tt - r->shape.position).normalized();
                break;
            case ShapeKind::Mesh: {
                float f = 0;
                ok = BtMeshRay(*r, ray.origin, ray.origin + d * far, f, n);
                // The mesh test reports a fraction of the ray, not a distance: 0.25 with `far` at
                // 200 is 50.
                tt = f * far;
                break;
            }
        }
        // The sphere, box and capsule tests treat the ray as endless, so the range is enforced
        // here.
        if (!ok || tt > far) continue;
        // Equal distances go to the lower id, which keeps the result the same whatever the
        // candidate order.
        if (tt < bestT || (tt == bestT && r->id < bestId)) {
            bestT = tt;
            bestId = r->id;
            best = r;
            bestN = n;
        }
    }
    if (!best) return false;
    hit.distance = bestT;
    hit.point = ray.origin + d * bestT;
    hit.normal = bestN;
    hit.collider = Ref<Collider>(best->collider);
    if (best->body) hit.body = Ref<RigidBody>(best->body->body);
    hit.object = Ref<Object>(&best->collider->object());
    return true;
}

void PhysicsWorld::OverlapSphereAll(Vector3 center, float radius, uint32_t layers, QueryTriggers t,
                                    std::vector<Collider*>& out) {
    out.clear();
    if (!center.IsFinite() || !std::isfinite(radius)) return;
    radius = std::fabs(radius);
    std::vector<ColliderRec*> cand;
    Vector3 e(radius, radius, radius);
    BtCandidatesAabb(center - e, center + e, cand);
    // Sorting by id gives callers their ascending order and also puts duplicates side by side for
    // `unique`.
    std::sort(cand.begin(), cand.end(), [](ColliderRec* a, ColliderRec* b) { return a->id < b->id; });
    cand.erase(std::unique(cand.begin(), cand.end()), cand.end());
    for (ColliderRec* r : cand)
        if (Queryable(*r, layers, t) && TouchesSphere(*r, center, radius)) out.push_back(r->collider);
}

void PhysicsWorld::OverlapBoxAll(Vector3 center, Vector3 half, Quaternion rot, uint32_t layers, QueryTriggers t,
                                 std::vector<Collider*>& out) {
    out.clear();
    if (!center.IsFinite() || !half.IsFinite() || !rot.IsFinite()) return;
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    rot = rot.normalized();
    // Half size of the axis-aligned box around the rotated one: the absolute parts of its three
    // half edges, summed per axis. Half size (2,1,1) turned 90 degrees about y gives (1,1,2).
    Vector3 ax = rot * Vector3(half.x, 0, 0), ay = rot * Vector3(0, half.y, 0), az = rot * Vector3(0, 0, half.z);
    Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    std::vector<ColliderRec*> cand;
    BtCandidatesAabb(center - e, center + e, cand);
    std::sort(cand.begin(), cand.end(), [](ColliderRec* a, ColliderRec* b) { return a->id < b->id; });
    cand.erase(std::unique(cand.begin(), cand.end()), cand.end());
    for (ColliderRec* r : cand)
        if (Queryable(*r, layers, t) && TouchesBox(*r, center, half, rot)) out.push_back(r->collider);
}

int PhysicsWorld::CastBox(Vector3 center, Vector3 half, Vector3 dir, std::span<RayHit> out, Quaternion rot,
                          float maxDistance, uint32_t layers, QueryTriggers t) {
    if (out.empty()) return 0;
    // Infinity is accepted and clamped below; NaN has to be refused here because it would pass
    // through the clamp.
    if (!center.IsFinite() || !half.IsFinite() || !dir.IsFinite() || !rot.IsFinite() || std::isnan(maxDistance))
        return 0;
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    rot = rot.normalized();
    Vector3 d = dir.normalized();
    // A zero direction or a negative distance leaves a sweep of length 0, which reports only the
    // colliders overlapped at the start. CastRay returns false for the same input.
    float far = d == Vector3::zero() ? 0.0f : std::clamp(maxDistance, 0.0f, kFar);
    Vector3 end = center + d * far;
    Vector3 ax = rot * Vector3(half.x, 0, 0), ay = rot * Vector3(0, half.y, 0), az = rot * Vector3(0, 0, half.z);
    Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    Vector3 lo{std::min(center.x, end.x), std::min(center.y, end.y), std::min(center.z, end.z)};
    Vector3 hi{std::max(center.x, end.x), std::max(center.y, end.y), std::max(center.z, end.z)};
    std::vector<ColliderRec*> cand;
    // One box around the whole path, from start to end and widened by the rotated box's extent. On
    // a diagonal sweep it takes in many colliders off the path, which the tests below drop.
    BtCandidatesAabb(lo - e, hi + e, cand);
    std::sort(cand.begin(), cand.end());
    cand.erase(std::unique(cand.begin(), cand.end()), cand.end());
    struct Found {
        float distance;
        int64_t id;
        ColliderRec* r;
        Vector3 point, normal;
    };
    std::vector<Found> found;
    for (ColliderRec* r : cand) {
        if (!Queryable(*r, layers, t)) continue;
        // Tested before the sweep, so a collider overlapped at the start is reported once, at
        // distance 0 and without a contact point.
        if (TouchesBox(*r, center, half, rot)) {
            found.push_back({0.0f, r->id, r, Vector3::zero(), -d});
            continue;
        }
        if (far <= 0) continue;
        float f = 0;
        Vector3 p, n;
        if (BtSweepBox(*r, half, rot, center, end, f, p, n)) found.push_back({f * far, r->id, r, p, n});
    }
    // Ids are unique, so this order is complete and repeatable. It has to come before the cut to
    // the span's size, so that the nearest hits are the ones kept.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
    });
    int n = static_cast<int>(std::min(found.size(), out.size()));
    for (int i = 0; i < n; ++i) {
        RayHit& h = out[i];
        // The caller's entry may hold an earlier hit; without the reset a static collider would
        // keep that hit's body.
        h = RayHit();
        h.distance = found[i].distance;
        h.point = found[i].point;
        h.normal = found[i].normal;
        h.collider = Ref<Collider>(found[i].r->collider);
        if (found[i].r->body) h.body = Ref<RigidBody>(found[i].r->body->body);
        h.object = Ref<Object>(&found[i].r->collider->object());
    }
    return n;
}

}  // namespace detail

// ---- the facade's queries ----

using detail::PhysicsWorld;

bool Physics::CastRay(const Ray& ray, RayHit& hit, float maxDistance, uint32_t layers, QueryTriggers triggers) {
    return PhysicsWorld::Get().CastRay(ray, hit, maxDistance, layers, triggers);
}

int Physics::CastBox(Vector3 center, Vector3 halfExtents, Vector3 direction, std::span<RayHit> out,
                     Quaternion orientation, float maxDistance, uint32_t layers, QueryTriggers triggers) {
    return PhysicsWorld::Get().CastBox(center, halfExtents, direction, out, orientation, maxDistance, layers,
                                       triggers);
}

int Physics::OverlapSphere(Vector3 center, float radius, std::span<Ref<Collider>> out, uint32_t layers,
                           QueryTriggers triggers) {
    if (out.empty()) return 0;
    std::vector<Collider*> all;
    PhysicsWorld::Get().OverlapSphereAll(center, radius, layers, triggers, all);
    // All matches are gathered first and then cut, so a short span gets the lowest ids. Entries
    // past the returned count keep their old contents.
    int n = static_cast<int>(std::min(all.size(), out.size()));
    for (int i = 0; i < n; ++i) out[i] = Ref<Collider>(all[i]);
    return n;
}

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, std::span<Ref<Collider>> out, Quaternion orientation,
                        uint32_t layers, QueryTriggers triggers) {
    if (out.empty()) return 0;
    std::vector<Collider*> all;
    PhysicsWorld::Get().OverlapBoxAll(center, halfExtents, orientation, layers, triggers, all);
    int n = static_cast<int>(std::min(all.size(), out.size()));
    for (int i = 0; i < n; ++i) out[i] = Ref<Collider>(all[i]);
    return n;
}

}  // namespace qf
