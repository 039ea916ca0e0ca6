// The physics step: one simulation step per fixed step, gravity, velocity and forces.
#include <gtest/gtest.h>

#include "engine/frame/time.h"
#include "engine/physics/physics_fixture.h"

namespace qf::test {
namespace {

using PhysicsStep = PhysicsTest;

TEST_F(PhysicsStep, FallingSphereGainsGravityTimesTimeAndStepsOncePerFixedStep) {
    Object& ball = Sphere("Ball", {0, 100, 0});
    RigidBody& body = Body(ball);
    int64_t before = Physics::stepCount();
    world_.Frames(50, Time::fixedStep());
    EXPECT_EQ(Physics::stepCount() - before, 50);
    EXPECT_NEAR(body.velocity().y, -9.81f, 1e-4f);
    EXPECT_LT(ball.position().y, 100.0f);

    // 1/60 s frames: 60 frames of 1/60 s make 1 s, i.e. 50 steps.
    before = Physics::stepCount();
    world_.Frames(60, 1.0 / 60.0);
    EXPECT_NEAR(static_cast<double>(Physics::stepCount() - before), 50.0, 1.0);
    // A 1/3 s frame holds 16 steps.
    before = Physics::stepCount();
    world_.Frames(1, 1.0 / 3.0);
    EXPECT_EQ(Physics::stepCount() - before, 16);
    // None at time scale 0.
    Time::SetTimeScale(0);
    Vector3 p = ball.position();
    before = Physics::stepCount();
    world_.Frames(5, Time::fixedStep());
    EXPECT_EQ(Physics::stepCount() - before, 0);
    EXPECT_EQ(ball.position(), p);
}

}  // namespace
}  // namespace qf::test
