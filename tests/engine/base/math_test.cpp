// Scalar helpers with NaN, vector tolerance, bounds and rays.
#include "engine/base/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Math, MaxAndMinKeepTheSecondArgumentAgainstNaN) {
    const float nan = std::nanf("");
    // An ordered comparison with NaN is false, so a test such as a > b ? a : b falls through to b.
    // NaN is passed first here for that reason.
    EXPECT_EQ(qf::Mathf::Max(nan, 2.0f), 2.0f);
    EXPECT_EQ(qf::Mathf::Min(nan, 2.0f), 2.0f);
    EXPECT_EQ(qf::Mathf::Max(3.0f, 2.0f), 3.0f);
    EXPECT_EQ(qf::Mathf::Min(3.0f, 2.0f), 2.0f);
    EXPECT_TRUE(qf::Vector3::Approximately({1, 2, 3}, {1, 2, 3.000001f}));
    EXPECT_FALSE(qf::Vector3::Approximately({1, 2, 3}, {1, 2, 3.001f}));
}

TEST(Math, BoundsGrowIntersectAndContain) {
    qf::Bounds b({0, 0, 0}, {2, -2, 2});  // a negative size counts as its absolute value
    EXPECT_EQ(b.extents, qf::Vector3(1, 1, 1));
    EXPECT_EQ(b.min(), qf::Vector3(-1, -1, -1));
    // The box spans -1 to 1 on x; taking in 3 makes it -1 to 3, hence centre 1 and size 4, with y
    // and z unchanged.
    b.Encapsulate(qf::Vector3(3, 0, 0));
    EXPECT_EQ(b.center, qf::Vector3(1, 0, 0));
    EXPECT_EQ(b.size(), qf::Vector3(4, 2, 2));
    EXPECT_TRUE(b.Contains({3, 1, 1}));
    EXPECT_FALSE(b.Contains({3.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(qf::Bounds({4, 0, 0}, {2, 2, 2})));  // touching
    // This box starts at x = 3.5, beyond the edge at 3.
    EXPECT_FALSE(b.Intersects(qf::Bounds({4.5f, 0, 0}, {2, 2, 2})));
    qf::Ray r({0, 0, 0}, {0, 0, 5});
    EXPECT_EQ(r.direction, qf::Vector3(0, 0, 1));
    EXPECT_EQ(r.GetPoint(2), qf::Vector3(0, 0, 2));
    // A zero direction stays zero instead of turning into NaN through a division by its length.
    EXPECT_EQ(qf::Ray({1, 1, 1}, {0, 0, 0}).direction, qf::Vector3::zero());
}

}  // namespace
