// The camera's projection: rays through screen pixels and world points back to pixels.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/frame/input.h"
#include "engine/frame/testing.h"
#include "engine/render/drag_camera.h"
#include "engine/object/object.h"

namespace {

// Checks a camera's mapping between pixels and world rays in both directions, then two uses of it:
// choosing the main camera and dragging the view over the ground. Most tests start from a tagged
// camera ten units up that looks straight down, which makes the expected directions easy to state.
// The drag test feeds queued pointer events through world frames and casts rays again after each
// one, so it judges the result by what lies under the pointer. Vectors are compared per axis
// within a tolerance.
void ExpectNear(qf::Vector3 a, qf::Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Rounding can push the dot product of two unit vectors slightly above 1, where acos gives NaN;
// fmin caps it. The factor turns radians into degrees.
float AngleBetween(qf::Vector3 a, qf::Vector3 b) {
    return std::acos(std::fmin(1.0f, qf::Vector3::Dot(a.normalized(), b.normalized()))) * 57.29578f;
}

class Cameras : public ::testing::Test {
protected:
    // A pitch of 90 degrees points forward along -y, so the camera's up lies flat in the ground
    // plane. Each call creates another tagged camera.
    qf::Camera& TopDown() {
        auto& o = qf::Object::Create("Camera");
        o.SetTag("MainCamera");
        o.SetPosition({0, 10, 0});
        o.SetRotation(qf::Quaternion::Euler(90, 0, 0));
        return o.AddComponent<qf::Camera>();
    }
    qf::TestWorld world;
};

TEST_F(Cameras, ScreenRaysOfATopDownCameraAt720x1280) {
    qf::Camera& cam = TopDown();
    const qf::Vector3 up = cam.object().up(), right = cam.object().right();
    ExpectNear(cam.object().forward(), {0, -1, 0});

    qf::Ray centre = cam.ScreenRay({360, 640});
    ExpectNear(centre.direction, {0, -1, 0});
    // Rays start on the near plane, not at the camera's position.
    ExpectNear(centre.origin, {0, 10 - cam.nearClipPlane, 0});

    qf::Ray top = cam.ScreenRay({360, 1280});
    // The top edge lies half the vertical field of view from the centre, so 30 degrees here means
    // a 60 degree view.
    EXPECT_NEAR(AngleBetween(top.direction, {0, -1, 0}), 30.0f, 1e-3f);
    EXPECT_GT(qf::Vector3::Dot(top.direction, up), 0.0f) << "tilted toward the camera's up";
    EXPECT_NEAR(qf::Vector3::Dot(top.direction, right), 0.0f, 1e-6f);

    qf::Ray corner = cam.ScreenRay({0, 0});
    EXPECT_LT(qf::Vector3::Dot(corner.direction, up), 0.0f) << "pixel (0, 0) is at the bottom";
    EXPECT_LT(qf::Vector3::Dot(corner.direction, right), 0.0f) << "and at the left";
    // The horizontal half angle follows the aspect: tan = tan(30 deg) * 720 / 1280.
    qf::Ray left = cam.ScreenRay({0, 640});
    // The angle goes back to radians for tan. The expected value is 0.577 * 0.5625 = 0.325, an
    // angle of about 18 degrees.
    EXPECT_NEAR(std::tan(AngleBetween(left.direction, {0, -1, 0}) / 57.29578f),
                std::tan(30.0f / 57.29578f) * 720.0f / 1280.0f, 1e-4f);
}

TEST_F(Cameras, WorldPointsProjectBackToThePixelsTheirRaysCameFrom) {
    qf::Camera& cam = TopDown();
    // A tilted and turned view keeps the screen axes from lining up with the world's.
    cam.object().SetRotation(qf::Quaternion::Euler(60, 20, 0));
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        for (qf::Vector2 px : {qf::Vector2{360, 640}, qf::Vector2{0, 0}, qf::Vector2{700, 100}, qf::Vector2{50, 1200}}) {
            qf::Ray r = cam.ScreenRay(px);
            // Any distance along the ray should land on the same pixel; 7.5 is just one in front
            // of the camera.
            qf::Vector3 s = cam.WorldToScreenPoint(r.GetPoint(7.5f));
            EXPECT_NEAR(s.x, px.x, 2e-2f) << (ortho ? "orthographic" : "perspective");
            EXPECT_NEAR(s.y, px.y, 2e-2f);
            EXPECT_GT(s.z, 0.0f);
        }
    }
}

TEST_F(Cameras, TheMainCameraIsTheFirstEnabledTaggedOneOnAnActiveObject) {
    EXPECT_EQ(qf::Camera::Main(), nullptr);
    // Created before the tagged cameras, so picking by creation order alone would return this one.
    auto& untagged = qf::Object::Create("Side").AddComponent<qf::Camera>();
    qf::Camera& first = TopDown();
    qf::Camera& second = TopDown();
    EXPECT_EQ(qf::Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(qf::Camera::Main(), &second);
    second.object().SetActive(false);
    EXPECT_EQ(qf::Camera::Main(), nullptr);
    (void)untagged;
}

TEST_F(Cameras, TheDragCameraKeepsTheGrabbedGroundPointUnderThePointer) {
    auto& pivot = qf::Object::Create("Pivot");
    auto& drag = pivot.AddComponent<qf::DragCamera>();
    qf::Camera& cam = TopDown();
    cam.object().SetParent(pivot);
    cam.object().SetRotation(qf::Quaternion::Euler(60, 0, 0));
    auto ground = [&](qf::Vector2 px) {
        qf::Ray r = cam.ScreenRay(px);
        // Solves origin.y + t * direction.y = 0 for the ground plane: from height 10 with
        // direction.y = -0.5, t is 20. The ray must not be horizontal.
        return r.GetPoint(-r.origin.y / r.direction.y);
    };
    const qf::Vector3 grabbed = ground({300, 500});
    qf::Input::QueuePointerDown({300, 500});
    world.Frames(1);
    for (float x : {320.f, 380.f, 450.f}) {
        // Moves diagonally, so both axes are tested: x = 380 goes with y = 580.
        qf::Input::QueuePointerMove({x, 500 + (x - 300)});
        world.Frames(1);
        ExpectNear(ground({x, 500 + (x - 300)}), grabbed, 1e-3f);
    }
    EXPECT_NEAR(pivot.position().y, 0.0f, 1e-6f) << "panned in the ground plane only";
    const qf::Vector3 held = pivot.position();
    // Released at the last dragged position, so the release itself adds no movement.
    qf::Input::QueuePointerUp({450, 650});
    world.Frames(1);
    drag.SetEnabled(false);
    qf::Input::QueuePointerDown({100, 100});
    qf::Input::QueuePointerMove({200, 300});
    world.Frames(2);
    ExpectNear(pivot.position(), held);
}

}  // namespace
