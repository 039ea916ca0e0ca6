#pragma once
// Obstacle avoidance for movement code: a fan of probe rays around the wanted direction. The wanted direction is
// kept while its own probe is clear; otherwise the least blocked probe wins (the longest free distance; ties go to
// the probe nearer the wanted direction, then the one on the left). The rig turns its object toward the result.
#include <string_view>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/layer_mask.h"

namespace qf {

class SteeringRig : public Component {
public:
    static constexpr std::string_view kTypeName = "SteeringRig";

    int probes = 5;           // rays across the fan (at least one: the wanted direction)
    float probeLength = 2;    // metres
    float fanDegrees = 120;   // the whole fan, centred on the wanted direction
    LayerMask obstacleLayers = LayerMask::Everything();
    float turnSpeed = 360;    // degrees per second

    template <class V>
    void Describe(V& v) {
        v("probes", probes);
        v("probeLength", probeLength);
        v("fanDegrees", fanDegrees);
        v("obstacleLayers", obstacleLayers);
        v("turnSpeed", turnSpeed);
    }

    // The direction to move in, with the length of `desired`, turned about the world up axis away from obstacles
    // (triggers ignored). A zero or non-finite wish gives zero. Turns the object toward the result by at most
    // turnSpeed × Time::delta() degrees about the up axis.
    Vector3 SteeredDirection(Vector3 desired);
};

}  // namespace qf
