// Layout groups, grids, fitters and scroll areas: dirty-driven rebuilds, skipped children, disabled layouts keeping
// moved children, non-finite scroll positions and the virtualised list.
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/log.h"
#include "ui_test_support.h"

namespace {

using qf::Object;
using qf::UIRect;
using qf::Vector2;

// Checks where layout components put their children by changing something, running a frame and
// reading the world corners, because a dirty layout is rebuilt during the frame;
// UILayout::RebuildNow does the same without one. Corner 1 is the top-left and corner 2 the
// top-right, with y growing upwards and the canvas centred on (360, 640), so most expected values
// start from those numbers. The scroll tests build their area through MakeScroll, and the
// virtualised list then adds and recycles cells inside its content.
class UILayoutTest : public qf::test::UITest {};

TEST_F(UILayoutTest, VerticalLayoutStacksFromTheTopAndIsDirtyDriven) {
    Object& canvas = Canvas();
    Object& list = Element(canvas, "滚动Content", {0, 0}, {300, 600});
    auto& layout = list.AddComponent<qf::UIVerticalLayout>();
    layout.padding.top = 10;
    layout.spacing = 5;
    // Together with expandChildWidth this widens the rows from 50 to the list's 300. Height is not
    // controlled, so rows stay 100 high and the pitch is 100 + 5.
    layout.controlChildWidth = true;
    layout.expandChildWidth = true;
    std::vector<Object*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(&Element(list, "Row" + std::to_string(i), {0, 0}, {50, 100}));
    qf::RunFrames(1);
    // Tops at 300 - 10, then each 105 lower (local to the list, pivot centred).
    for (int i = 0; i < 3; ++i) {
        auto c = rows[static_cast<size_t>(i)]->Get<UIRect>()->WorldCorners();
        // The list's top edge is at 640 + 300 = 940, so the tops are 930, 825 and 720.
        EXPECT_FLOAT_EQ(c[1].y, 640 + 300 - 10 - 105 * i) << i;
        EXPECT_FLOAT_EQ(c[2].x - c[1].x, 300);
    }
    // A move (a tween) dirties nothing; deactivating a child re-places the others.
    rows[0]->SetLocalPosition(rows[0]->localPosition() + qf::Vector3(0, 30, 0));
    qf::RunFrames(1);
    EXPECT_FLOAT_EQ(rows[0]->Get<UIRect>()->WorldCorners()[1].y, 640 + 300 - 10 + 30);
    rows[0]->SetActive(false);
    qf::RunFrames(1);
    // Row 1 moves up into the slot of the inactive row 0.
    EXPECT_FLOAT_EQ(rows[1]->Get<UIRect>()->WorldCorners()[1].y, 640 + 300 - 10);
    // A disabled layout leaves its children where they are.
    layout.SetEnabled(false);
    rows[1]->SetLocalPosition(rows[1]->localPosition() + qf::Vector3(0, 2000, 0));
    // Activating a child would re-place the rows if the layout were enabled. Row 1 has to keep its
    // offset of 2000.
    rows[0]->SetActive(true);
    qf::RunFrames(1);
    EXPECT_FLOAT_EQ(rows[1]->Get<UIRect>()->WorldCorners()[1].y, 640 + 300 - 10 + 2000);
    layout.SetEnabled(true);
    qf::RunFrames(1);
    // Row 0 is active again, so row 1 returns to the second slot, at 825.
    EXPECT_FLOAT_EQ(rows[1]->Get<UIRect>()->WorldCorners()[1].y, 640 + 300 - 10 - 105);
    // A row destroyed (deferred) is skipped by the same frame's layout; a padding change alone dirties it too.
    qf::Destroy(*rows[1]);
    qf::RunFrames(1);
    // Row 2 takes the second slot within the frame in which row 1 is destroyed, leaving no gap for
    // it.
    EXPECT_FLOAT_EQ(rows[2]->Get<UIRect>()->WorldCorners()[1].y, 640 + 300 - 10 - 105);
    // A plain field write with no setter call, so the layout has to notice the new value itself.
    layout.padding.top = 20;
    qf::RunFrames(1);
    EXPECT_FLOAT_EQ(rows[0]->Get<UIRect>()->WorldCorners()[1].y, 640 + 300 - 20);
}

TEST_F(UILayoutTest, GridConstraintsSkipInactiveAndPendingChildren) {
    Object& canvas = Canvas();
    Object& g = Element(canvas, "已有单位容器", {0, 0}, {400, 400});
    auto& grid = g.AddComponent<qf::UIGridLayout>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    grid.constraint = qf::UIGridConstraint::FixedColumnCount;
    grid.constraintCount = 0;  // counts as 1
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&Element(g, "Cell" + std::to_string(i), {0, 0}, {10, 10}));
    cells[1]->SetActive(false);
    qf::Destroy(*cells[2]);
    // Rebuilt without running a frame, so the destroyed cell 2 is still pending and has to be
    // skipped in that state. Cells 0, 3 and 4 are left, giving three rows of one.
    qf::UILayout::RebuildNow(*g.Get<UIRect>());
    EXPECT_EQ(grid.Columns(), 1);
    EXPECT_EQ(grid.Rows(), 3);
    // The grid imposes its cell size on children created at 10 x 10.
    EXPECT_EQ(cells[0]->Get<UIRect>()->size(), Vector2(100, 50));
    float top = g.Get<UIRect>()->WorldCorners()[1].y;
    EXPECT_FLOAT_EQ(cells[0]->Get<UIRect>()->WorldCorners()[1].y, top);
    // One row down is cell height plus spacing, 50 + 10. Cell 3 takes the second row because
    // skipped cells leave no hole.
    EXPECT_FLOAT_EQ(cells[3]->Get<UIRect>()->WorldCorners()[1].y, top - 60);
    EXPECT_FLOAT_EQ(cells[4]->Get<UIRect>()->WorldCorners()[1].y, top - 120);
    grid.constraintCount = 2;
    qf::RunFrames(1);  // a field change dirties the grid
    EXPECT_EQ(grid.Columns(), 2);
    // With two columns cell 3 sits beside cell 0, one pitch of 100 + 10 to the right.
    EXPECT_FLOAT_EQ(cells[3]->Get<UIRect>()->WorldCorners()[1].x, cells[0]->Get<UIRect>()->WorldCorners()[1].x + 110);
    grid.constraint = qf::UIGridConstraint::FixedRowCount;
    grid.constraintCount = 3;
    // No frame is run from here on: Rows and Columns answer from the current fields. Three cells
    // over three rows need one column.
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Columns(), 1);
    grid.constraint = qf::UIGridConstraint::Flexible;
    // The spacing is added to the width because the last column needs no gap after it: 410 / 110
    // is 3.7, rounded down to 3.
    EXPECT_EQ(grid.Columns(), 3);  // (400 + 10) / 110
}

TEST_F(UILayoutTest, FitterWrapsAText) {
    Object& canvas = Canvas();
    Object& o = Element(canvas, "Tip", {0, 0}, {10, 10});
    auto& text = o.AddComponent<qf::UIText>();
    text.SetFontSize(20);
    text.horizontalOverflow = qf::UIHorizontalOverflow::Overflow;
    text.SetText("关卡 12");  // 2 em + 3 half-em glyphs
    auto& fit = o.AddComponent<qf::UIFitContent>();
    fit.horizontalFit = fit.verticalFit = qf::UIFitMode::PreferredSize;
    qf::ScopedLogCapture logs;
    qf::RunFrames(1);
    // At font size 20 the two wide glyphs take 40 and the three half-width ones 30. The rect's
    // initial 10 x 10 plays no part.
    EXPECT_FLOAT_EQ(o.Get<UIRect>()->size().x, 70);
    EXPECT_FLOAT_EQ(o.Get<UIRect>()->size().y, 24);
    text.SetText("关卡 123");
    qf::RunFrames(1);
    // One more digit adds half an em, 10 units.
    EXPECT_FLOAT_EQ(o.Get<UIRect>()->size().x, 80);
}

// Borrowed pointers into the canvas's object tree, usable only while those objects exist.
struct ScrollFixture {
    Object* area;
    qf::UIScrollArea* scroll;
    Object* content;
};

// Builds a 400 x 500 viewport that is also the scroll area, with content hung from its top edge.
ScrollFixture MakeScroll(Object& canvas, float contentHeight) {
    Object& area = qf::test::UITest::Image(canvas, "滚动容器", {0, 0}, {400, 500});
    area.AddComponent<qf::UIClip>();
    Object& content = qf::test::UITest::Element(area, "Content", {0, 0}, {0, contentHeight});
    auto* r = content.Get<UIRect>();
    // Stretches the content across the viewport's width, so its own width of 0 means the full 400.
    // With the pivot at the top as well, anchored y is 0 at the top and grows as the area scrolls
    // down.
    r->SetAnchors({0, 1}, {1, 1});
    r->SetPivot({0.5f, 1});
    r->SetAnchoredPosition({0, 0});
    auto& s = area.AddComponent<qf::UIScrollArea>();
    s.content = qf::Ref<UIRect>(r);
    s.viewport = qf::Ref<UIRect>(area.Get<UIRect>());
    return {&area, &s, &content};
}

TEST_F(UILayoutTest, ScrollPositionsIgnoreNonFiniteValuesAndShortContentReadsZero) {
    Object& canvas = Canvas();
    auto f = MakeScroll(canvas, 1500);
    EXPECT_FLOAT_EQ(f.scroll->verticalNormalizedPosition(), 1);  // at the top
    std::vector<float> seen;
    f.scroll->changed.Add([&](Vector2 p) { seen.push_back(p.y); });
    f.scroll->SetVerticalNormalizedPosition(0);
    // The scroll range is content less viewport, 1500 - 500 = 1000, and normalised 0 is the
    // bottom.
    EXPECT_FLOAT_EQ(f.content->Get<UIRect>()->anchoredPosition().y, 1000);
    qf::ScopedLogCapture logs;
    // Infinity minus infinity gives NaN.
    f.scroll->SetVerticalNormalizedPosition(1.0f / 0.0f - 1.0f / 0.0f);  // one page: 1 / (1 - 1) * 0
    f.scroll->SetNormalizedPosition({0, std::numeric_limits<float>::infinity()});
    EXPECT_FLOAT_EQ(f.scroll->verticalNormalizedPosition(), 0);
    // Two rejected calls produce a single warning, and neither of them reaches the changed
    // listener.
    EXPECT_EQ(logs->CountLevel(qf::LogLevel::Warning), 1u);
    EXPECT_EQ(seen, (std::vector<float>{0}));
    // Content of 300 in a viewport of 500 leaves no range to divide by, and the position then
    // reads 0.
    f.content->Get<UIRect>()->SetSizeAlongAnchors(1, 300);
    EXPECT_FLOAT_EQ(f.scroll->verticalNormalizedPosition(), 0);
}

TEST_F(UILayoutTest, ScrollListKeepsOnlyVisibleCellsWhileScrolledEndToEnd) {
    Object& canvas = Canvas();
    // The content starts with no height; the list has to size it from the source's cells.
    auto f = MakeScroll(canvas, 0);
    auto& list = f.area->AddComponent<qf::UIScrollList>();
    list.scrollArea = qf::Ref<qf::UIScrollArea>(f.scroll);
    Object& cellTemplate = Element(canvas, "unitPre", {0, 0}, {400, 100});
    cellTemplate.SetActive(false);
    int made = 0;
    qf::UIScrollList::Source src;
    src.count = [] { return 1000; };
    // A single NaN would spread through every offset summed after cell 7, so reaching cell 999
    // below shows that it is contained.
    src.cellSize = [](int i) { return i == 7 ? NAN : 100.0f; };
    src.cellAt = [&](int i) -> Object& {
        Object& c = list.TakeCell(cellTemplate);
        // Cells are recycled, so the name has to be set on each use or it would keep an earlier
        // index.
        c.SetName("Cell" + std::to_string(i));
        ++made;
        return c;
    };
    list.SetSource(src);
    list.Reload(0);
    EXPECT_EQ(list.cellCount(), 1000);
    // The viewport of 500 shows rows 0 to 4, and at the top there is no spare row above.
    EXPECT_EQ(list.activeCells().size(), 6u);  // five rows visible plus one below
    size_t most = 0;
    // A hundredth of the range is nearly ten cells, more than the viewport shows, so a step
    // replaces the whole visible set.
    for (int step = 0; step <= 100; ++step) {
        f.scroll->SetVerticalNormalizedPosition(1 - step / 100.0f);
        qf::RunFrames(1);
        most = std::max(most, list.activeCells().size());
        int active = 0;
        for (Object* c : f.content->children()) active += c->activeOwn() ? 1 : 0;
        // Compares the active objects under the content with the list's own record: a recycled
        // cell left active would make the counts differ.
        EXPECT_EQ(static_cast<size_t>(active), list.activeCells().size());
    }
    EXPECT_LE(most, 8u);                     // visible (up to six partly) plus one on each side
    EXPECT_LE(f.content->childCount(), 10);  // cells are recycled
    // The loop ends at normalised 0, the bottom, so the last index has to be among the active
    // cells.
    EXPECT_TRUE(list.activeCells().count(999));
    // A negative count reads 0.
    src.count = [] { return -5; };
    list.SetSource(src);
    list.Reload(0);
    EXPECT_EQ(list.cellCount(), 0);
    // Cells left over from the 1000-row source have to be released by the reload.
    EXPECT_TRUE(list.activeCells().empty());
}

}  // namespace
