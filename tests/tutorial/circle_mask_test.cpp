// The twin mask: the hit filter's hole and the hole that closes onto its target.
#include <gtest/gtest.h>

#include "guide_test_support.h"
#include "tutorial/guide/circle_mask.h"

namespace {

// Covers the two halves of the mask separately: the filter that decides who receives a press, and
// the controller that animates the hole by writing to a material.
class CircleMaskTest : public qf::test::GuideTest {};

TEST_F(CircleMaskTest, ThePenetrateFilterLetsPressesThroughOnlyInsideItsTarget) {
    qf::Object& canvas = Canvas("Canvas");
    qf::Object& under = Image(canvas, "Under", {0, 0}, {720, 1280});
    // Offsets count from the centre of the 720 x 1280 canvas, so this centre is screen (360, 640 -
    // 340) = (360, 300), and (100, 100) lies outside.
    qf::Object& target = Image(canvas, "Target", {0, -340}, {240, 100});
    qf::Object& dim = Image(canvas, "Dim", {0, 0}, {720, 1280});
    auto& filter = dim.AddComponent<EventPenetrate>();
    EXPECT_EQ(qf::UIRouter::HitTop({360, 300}), &dim);  // no target: it blocks everything
    EXPECT_EQ(qf::UIRouter::HitTop({100, 100}), &dim);
    filter.target = qf::Ref<qf::UIImage>(target.Get<qf::UIImage>());
    EXPECT_EQ(qf::UIRouter::HitTop({360, 300}), &target);
    EXPECT_EQ(qf::UIRouter::HitTop({100, 100}), &dim);
    (void)under;
}

TEST_F(CircleMaskTest, TheHoleClosesOntoTheTargetAndWritesOnlyOnChange) {
    qf::Object& canvas = Canvas("Canvas");
    qf::Object& target = Image(canvas, "Target", {0, -340}, {240, 100});
    auto material = std::make_shared<qf::Material>();
    auto& c = Element(canvas, "Controller", {0, 0}, {1, 1}).AddComponent<CircleShaderController>();
    c.canvas = qf::Ref<qf::UIRect>(canvas.Get<qf::UIRect>());
    c._material = material;
    c.SetTargetImage(*target.Get<qf::UIImage>());
    Frames(1);
    EXPECT_EQ(material->GetVector("_Center"), (qf::Material::Vec4{0, -340, 0, 0}));
    // One frame in, the hole is still closing. The material takes half extents: 240 x 100 ends at
    // 120 and 50.
    EXPECT_LT(material->GetFloat("_Width"), 720);
    EXPECT_GT(material->GetFloat("_Width"), 120);
    qf::RunSeconds(10, 0.02);
    EXPECT_NEAR(material->GetFloat("_Width"), 120, 0.5);
    EXPECT_NEAR(material->GetFloat("_Height"), 50, 0.5);
    // Counted after the hole has settled, so a write of unchanged values would show up as a
    // difference.
    int writes = c.writes();
    qf::RunFrames(10, 0.02);
    EXPECT_EQ(c.writes(), writes);
}

}  // namespace
