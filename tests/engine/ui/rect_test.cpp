// Rects: anchors, pivots and sizes against the parent, anchored positions as a view of the transform, re-placing on
// a parent's resize, re-parenting, canvases and scaling.
#include <gtest/gtest.h>

#include "engine/frame/app.h"
#include "ui_test_support.h"

namespace {

using qf::Object;
using qf::UIRect;
using qf::Vector2;
using qf::Vector3;
using UIRectTest = qf::test::UITest;

// Checks how anchors, pivot, size delta and anchored position combine into a local rect and world
// corners, and how these react when the parent is resized, the object moves or it gets a new
// parent. A RectCase holds the setter inputs followed by the expected results, and one loop
// applies it to a fresh child. Corners run from bottom-left (0) through top-left and top-right to
// bottom-right (3), in screen units with y growing upwards. The canvas is centred on (360, 640),
// which is where the bare numbers in the expectations come from.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    float x, y, w, h;          // the rect (local)
    Vector2 corner0, corner2;  // world corners 0 and 2
};

TEST_F(UIRectTest, AnchorPivotAndSizeCases) {
    // Parent: 400 x 200 centred at screen (360, 640).
    const RectCase cases[] = {
        {"point centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         -50,
         -25,
         100,
         50,
         {320, 635},
         {420, 685}},
        {"point top-left pivot corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {100, 50},
         {0, 0},
         0,
         -50,
         100,
         50,
         {160, 690},
         {260, 740}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, -200, -100, 400, 200, {160, 540}, {560, 740}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         -190,
         -80,
         380,
         160,
         {170, 560},
         {550, 720}},
        {"bottom edge stretched", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 5}, -200, 0, 400, 30, {160, 545}, {560, 575}},
        {"right-top corner pinned",
         {1, 1},
         {1, 1},
         {1, 1},
         {40, 40},
         {-5, -5},
         -40,
         -40,
         40,
         40,
         {515, 695},
         {555, 735}},
    };
    Object& canvas = Canvas();
    Object& parent = Element(canvas, "Parent", {0, 0}, {400, 200});
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier children stay under the parent, which is harmless because a rect is placed
        // against its parent and not its siblings.
        Object& o = Object::Create(c.name, parent);
        auto& r = o.AddComponent<UIRect>();
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.anchored);
        auto rect = r.rect();
        EXPECT_FLOAT_EQ(rect.x, c.x);
        EXPECT_FLOAT_EQ(rect.y, c.y);
        EXPECT_FLOAT_EQ(rect.width, c.w);
        EXPECT_FLOAT_EQ(rect.height, c.h);
        auto corners = r.WorldCorners();
        EXPECT_FLOAT_EQ(corners[0].x, c.corner0.x);
        EXPECT_FLOAT_EQ(corners[0].y, c.corner0.y);
        EXPECT_FLOAT_EQ(corners[2].x, c.corner2.x);
        EXPECT_FLOAT_EQ(corners[2].y, c.corner2.y);
        // The remaining two corners mix the coordinates of 0 and 2, so the table needn't list
        // them.
        EXPECT_FLOAT_EQ(corners[1].x, c.corner0.x);  // top-left
        EXPECT_FLOAT_EQ(corners[1].y, c.corner2.y);
        EXPECT_FLOAT_EQ(corners[3].x, c.corner2.x);  // bottom-right
        EXPECT_FLOAT_EQ(corners[3].y, c.corner0.y);
        EXPECT_EQ(r.anchoredPosition(), c.anchored);
    }
}

TEST_F(UIRectTest, ParentResizeKeepsAnchoredPositionsAndPinsEdges) {
    Object& canvas = Canvas();
    Object& parent = Element(canvas, "Parent", {0, 0}, {400, 200});
    Object& corner = Object::Create("Corner", parent);
    auto& cr = corner.AddComponent<UIRect>();
    cr.SetAnchors({1, 1}, {1, 1});
    cr.SetSizeDelta({20, 20});
    // The pivot is left at the centre, so 10 inwards with a size of 20 puts the outer edges flush
    // with the parent's corner.
    cr.SetAnchoredPosition({-10, -10});
    Object& fill = Object::Create("Fill", parent);
    auto& fr = fill.AddComponent<UIRect>();
    fr.SetAnchors({0, 0}, {1, 1});
    fr.SetSizeDelta({-10, -10});
    Object& inner = Object::Create("Inner", fill);
    auto& ir = inner.AddComponent<UIRect>();
    ir.SetAnchors({0, 0}, {0, 0});
    ir.SetSizeDelta({4, 4});
    ir.SetAnchoredPosition({2, 2});

    // Only the parent is touched. Corner and Fill must follow as its children, and Inner through
    // Fill, one level further down.
    parent.Get<UIRect>()->SetSizeDelta({600, 300});
    EXPECT_EQ(cr.anchoredPosition(), Vector2(-10, -10));
    EXPECT_FLOAT_EQ(cr.WorldCorners()[2].x, 360 + 300);  // still pinned to the top-right corner
    EXPECT_FLOAT_EQ(cr.WorldCorners()[2].y, 640 + 150);
    // Fill keeps its delta of -10 on both axes: 600 - 10 by 300 - 10.
    EXPECT_EQ(fr.size(), Vector2(590, 290));
    EXPECT_EQ(ir.anchoredPosition(), Vector2(2, 2));
    // Fill is 590 wide and centred, so its left edge is 295 from x 360. Inner's centre is 2 inside
    // that edge and its half-width is 2, so the two cancel out at 65.
    EXPECT_FLOAT_EQ(ir.WorldCorners()[0].x, 360 - 295 + 2 - 2);  // pinned to the fill's bottom-left
}

TEST_F(UIRectTest, LocalMovesShowInTheAnchoredPositionAndReparentingFollowsTheKernel) {
    Object& canvas = Canvas();
    Object& a = Element(canvas, "A", {-100, 0}, {200, 200});
    Object& b = Element(canvas, "B", {100, 100}, {100, 100});
    Object& child = Object::Create("Child", a);
    auto& r = child.AddComponent<UIRect>();
    r.SetAnchors({0, 0}, {0, 0});
    r.SetAnchoredPosition({10, 10});
    // Moves the transform directly, with no call on the rect: the anchored position has to show
    // the same offset, 10 + 5 and 10 - 3.
    child.SetLocalPosition(child.localPosition() + Vector3(5, -3, 0));
    EXPECT_EQ(r.anchoredPosition(), Vector2(15, 7));

    // keepWorld: the same screen spot, the anchored position against the new parent.
    Vector3 world = child.position();
    child.SetParent(b, true);
    EXPECT_EQ(child.position(), world);
    // B is centred on (460, 740) and is 100 wide, so its bottom-left corner, the child's anchor,
    // is (410, 690). The child stands at (175, 547), which reads as (-235, -143).
    EXPECT_EQ(r.anchoredPosition(), Vector2(world.x - (460 - 50), world.y - (740 - 50)));
    // Not keepWorld: the local position stays.
    Vector3 local = child.localPosition();
    child.SetParent(a, false);
    // With the local position kept, the child shifts on screen by the offset between B and A.
    EXPECT_EQ(child.localPosition(), local);
    // A resize of the new parent re-places against the new anchor reference.
    Vector2 before = r.anchoredPosition();
    a.Get<UIRect>()->SetSizeDelta({300, 300});
    // The anchored position would come out different if the resize were still worked out from B's
    // corner instead of A's.
    EXPECT_EQ(r.anchoredPosition(), before);
}

TEST_F(UIRectTest, SizeAlongAnchorsAndScreenConversions) {
    Object& canvas = Canvas();
    Object& parent = Element(canvas, "Parent", {0, 0}, {400, 200});
    Object& o = Object::Create("Bar", parent);
    auto& r = o.AddComponent<UIRect>();
    r.SetAnchors({0, 0}, {1, 0});
    // Sets the resulting size whatever the anchors are. They span the parent's 400 on this axis,
    // so the delta becomes 100 - 400 = -300; on the vertical axis they coincide and the delta
    // equals the size.
    r.SetSizeAlongAnchors(0, 100);
    r.SetSizeAlongAnchors(1, 30);
    EXPECT_EQ(r.size(), Vector2(100, 30));
    EXPECT_EQ(r.sizeDelta(), Vector2(-300, 30));
    Vector2 local;
    // Local points are measured from the pivot, here the bar's centre at (360, 540).
    ASSERT_TRUE(r.ScreenToLocal({360, 540 + 15}, local));
    EXPECT_EQ(local, Vector2(0, 15));  // the bar is centred on the bottom edge
    // Half the width is 50, so 49 to the right of the centre is inside and 51 is outside.
    EXPECT_TRUE(r.ContainsScreen({360 + 49, 545}));
    EXPECT_FALSE(r.ContainsScreen({360 + 51, 545}));
}

TEST_F(UIRectTest, CanvasScalesWithTheScreenAndTemplatesPlaceAnchoredPositions) {
    qf::UIScaler s;
    // At 1 the factor follows height alone and at 0 width alone. The results imply a default
    // reference of 720 x 1280.
    s.match = 1;
    EXPECT_FLOAT_EQ(s.Factor(720, 1280), 1);
    EXPECT_FLOAT_EQ(s.Factor(1440, 1280), 1);  // matching the height ignores the width
    s.match = 0;
    EXPECT_FLOAT_EQ(s.Factor(1440, 1280), 2);
    s.match = 0.5f;
    // Both axes have doubled, so an even mix gives 2 as well; the tolerance allows for rounding in
    // the blend.
    EXPECT_NEAR(s.Factor(1440, 2560), 2, 1e-5);
    // A screen without size yields 1, not 0.
    EXPECT_FLOAT_EQ(s.Factor(0, 0), 1);

    auto t = qf::Resources::Load<qf::Template>("Tests/Panel");
    ASSERT_TRUE(t);
    Object& canvas = Canvas();
    Object& panel = qf::Instantiate(*t, &canvas, false);
    auto* title = panel.Find("Title")->Get<UIRect>();
    EXPECT_EQ(title->anchoredPosition(), Vector2(0, -20));
    // The title's top edge is 20 below y 790, so the template's anchored position took effect
    // under the canvas.
    EXPECT_FLOAT_EQ(title->WorldCorners()[2].y, 640 + 150 - 20);
}

}  // namespace
