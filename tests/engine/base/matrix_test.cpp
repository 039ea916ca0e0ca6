// 4x4 matrices against the object transform, inverses, and object matrices.
#include <gtest/gtest.h>

#include "engine/base/math.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"

namespace {

void ExpectNear(qf::Vector3 a, qf::Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Matrix4x4, TRSMatchesTheObjectTransformAndInverts) {
    qf::TestWorld world;
    auto& root = qf::Object::Create("Root");
    root.SetPosition({1, 2, 3});
    root.SetLocalEulerAngles({0, 90, 0});
    root.SetLocalScale({2, 1, 1});  // non-uniform, then rotated below
    auto& child = qf::Object::Create("Child", root);
    child.SetLocalPosition({0, 1, 2});
    child.SetLocalEulerAngles({30, 0, 45});
    child.SetLocalScale({1, 3, 1});

    const qf::Matrix4x4 m = child.localToWorldMatrix();
    for (qf::Vector3 p : {qf::Vector3(0, 0, 0), qf::Vector3(1, 0, 0), qf::Vector3(0.5f, -2, 4)}) {
        // The expected point is built step by step: scale, rotate and shift in the child's frame,
        // then the root's transform. The scaled root with a rotated child produces shear, which no
        // single position, rotation and scale can express, so the matrices really have to be
        // multiplied.
        ExpectNear(m.MultiplyPoint(p), root.TransformPoint(child.localPosition() +
                                                          child.localRotation() * qf::Vector3::Scale(child.localScale(), p)));
        ExpectNear(child.worldToLocalMatrix().MultiplyPoint(m.MultiplyPoint(p)), p);
    }
    // A vector ignores translation, so it equals the moved point minus the image of the origin.
    ExpectNear(m.MultiplyVector({0, 0, 1}), m.MultiplyPoint({0, 0, 1}) - m.GetPosition());
    const qf::Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    EXPECT_EQ(qf::Matrix4x4::Scale({1, 0, 1}).inverse(), qf::Matrix4x4::zero()) << "singular";
}

TEST(Matrix4x4, PerspectiveDivideAndSmoothStep) {
    auto p = qf::Matrix4x4::Perspective(90, 1, 1, 100);
    // At 90 degrees and aspect 1 the near plane at distance 1 reaches 1 to each side, so (1, 1, 1)
    // is its corner. Depth maps near to -1 and far to 1.
    ExpectNear(p.MultiplyPoint({1, 1, 1}), {1, 1, -1});
    ExpectNear(p.MultiplyPoint({0, 0, 100}), {0, 0, 1});
    EXPECT_FLOAT_EQ(qf::Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // 0.25² * (3 - 2 * 0.25) = 0.15625, times 10 gives 1.5625.
    EXPECT_FLOAT_EQ(qf::Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(qf::Mathf::SmoothStep(2, 4, -1), 2.0f);
}

}  // namespace
