// The steering rig: the wanted direction while it is clear, else the least blocked probe of the fan.
#include "engine/ai/steering_rig.h"

#include <gtest/gtest.h>

#include "../physics/physics_fixture.h"

namespace {

class Steering : public qf::test::PhysicsTest {};

TEST_F(Steering, KeepsAClearWayAndTurnsAwayFromAnObstacle) {
    qf::Object& walker = qf::Object::Create("Walker");
    auto& rig = walker.AddComponent<qf::SteeringRig>();
    rig.turnSpeed = 1e6f;  // turn all the way in one call
    const qf::Vector3 ahead(0, 0, 3);
    qf::test::ExpectNear(rig.SteeredDirection(ahead), ahead);
    qf::test::ExpectNear(rig.SteeredDirection({0, 0, 0}), {0, 0, 0});

    // A box straight ahead: the ±30° probes pass beside it; the tie goes to the left one.
    Box("Block", {0, 0, 1.5f}, {1, 1, 1});
    Step();
    qf::Vector3 left = rig.SteeredDirection(ahead);
    EXPECT_NEAR(left.magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR(qf::Vector3::Angle(left, ahead), 30.0f, 1e-2f);
    EXPECT_LT(left.x, 0.0f);
    qf::test::ExpectNear(walker.forward(), left.normalized(), 1e-3f);

    // The wall reaches far to the left: the right wins. A trigger in the way is not an obstacle.
    Box("Wall", {-2, 0, 1.5f}, {3, 1, 1});
    Box("Zone", {1.5f, 0, 1.5f}, {2, 1, 2}, true);
    Step();
    qf::Vector3 right = rig.SteeredDirection(ahead);
    EXPECT_GT(right.x, 0.0f);
    EXPECT_NEAR(qf::Vector3::Angle(right, ahead), 30.0f, 1e-2f);

    // Obstacles on layers the rig does not watch are ignored.
    rig.obstacleLayers = qf::LayerMask(1u << 5);
    qf::test::ExpectNear(rig.SteeredDirection(ahead), ahead);
}

}  // namespace
