/*
 * Picks a movement direction by casting rays against obstacles, turns the object toward it within
 * the frame's turning limit, and returns it with the length of the input.
 */
#include "engine/ai/steering_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/physics/physics.h"

namespace qf {

Vector3 SteeringRig::SteeredDirection(Vector3 desired) {
    const float length = desired.magnitude();
    if (!std::isfinite(length) || length < 1e-6f) return Vector3::zero();
    const Vector3 wanted = desired / length;
    const Vector3 origin = object().position();
    const float reach = std::isfinite(probeLength) ? std::fabs(probeLength) : 0.0f;
    auto freeDistance = [&](Vector3 dir) {
        RayHit hit;
        if (reach <= 0) return 0.0f;
        return Physics::CastRay(Ray(origin, dir), hit, reach, obstacleLayers, QueryTriggers::Skip) ? hit.distance
                                                                                                  : reach;
    };

    Vector3 best = wanted;
    // With a reach of zero both sides are 0, so the wanted direction is kept and no ray is cast.
    if (freeDistance(wanted) < reach) {
        // Probes from the left edge of the fan to the right; the wanted direction's probe is the centre one.
        const int n = std::max(1, probes);
        const float fan = std::isfinite(fanDegrees) ? std::clamp(fanDegrees, 0.0f, 360.0f) : 0.0f;
        float bestFree = -1, bestAngle = 0;
        for (int i = 0; i < n; ++i) {
            // Five probes over 120 degrees give -60, -30, 0, 30 and 60. A single probe is handled
            // apart because n - 1 would divide by zero.
            const float angle = n == 1 ? 0.0f : -fan * 0.5f + fan * static_cast<float>(i) / static_cast<float>(n - 1);
            const Vector3 dir = Quaternion::AngleAxis(angle, Vector3::up()) * wanted;
            const float free = freeDistance(dir);
            // Starting bestFree at -1 lets the first probe win. Both comparisons are strict, so
            // equal distances at -30 and 30 keep -30, which was tried first.
            if (free > bestFree || (free == bestFree && std::fabs(angle) < std::fabs(bestAngle))) {
                bestFree = free;
                bestAngle = angle;
                best = dir;
            }
        }
    }

    // Turn toward the result in the ground plane.
    Vector3 flat(best.x, 0, best.z);
    // A direction that is nearly vertical has no usable heading, so the rotation is left alone.
    if (flat.sqrMagnitude() > 1e-8f && std::isfinite(turnSpeed)) {
        Quaternion target = Quaternion::LookRotation(flat.normalized(), Vector3::up());
        object().SetRotation(
            Quaternion::RotateTowards(object().rotation(), target, std::fabs(turnSpeed) * Time::delta()));
    }
    return best * length;
}

}  // namespace qf
