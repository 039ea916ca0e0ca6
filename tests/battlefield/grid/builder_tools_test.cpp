/*
 * Checks how BuilderTools turns the sizes of a draw area and an obstacle block into the layout of
 * the whole battlefield, and how it keeps the grid. Compute takes the two records and writes its
 * results to static members, which the tests read directly; x counts columns and y counts rows.
 * Because those members are shared by the whole process, the fixture clears them after each test.
 * InitGrid does the same computation and also stores the grid that ExistGrid later looks for.
 */
#include "battlefield/grid/builder_tools.h"

#include <gtest/gtest.h>

#include <memory>

#include "battlefield/grid/grid_system.h"
#include "core/config/config_data.h"
#include "core/config/config_records.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "support/fresh_process.h"

namespace {

// Only the two sizes are filled in, as the layout is computed from them; the other members keep
// their defaults.
std::shared_ptr<const LineInfo> Line(int row, int column) {
    auto l = std::make_shared<LineInfo>();
    l->row = row;
    l->column = column;
    return l;
}
std::shared_ptr<const BarrierInfo> Block(int row, int column) {
    auto b = std::make_shared<BarrierInfo>();
    b->row = row;
    b->column = column;
    return b;
}

struct BuilderToolsTest : ::testing::Test {
    // Runs even after a failed assertion, so a broken test cannot leave its layout or grid to the
    // next one.
    void TearDown() override { BuilderTools::Clear(); }
};

TEST_F(BuilderToolsTest, LayoutTableFromBothFiles) {
    // Going up in rows: area one takes 0 to 5, a gap row follows, the obstacles take 6 to 10,
    // another gap row, and area two takes 11 to 16. The width is the larger of 9 and 11 columns.
    BuilderTools::Compute(Line(5, 9), Block(4, 11));
    struct Row {
        const char* name;
        Vector2Int actual, expected;
    };
    // The Total entries are far corners, not sizes: the obstacles end at row 10 but are 10 - 6 = 4
    // rows high. Centres are the zero corner plus half the size rounded down, so area two has 11 +
    // 5 / 2 = 13.
    for (const Row& r : {
             Row{"total", BuilderTools::total, {11, 16}},
             Row{"size", BuilderTools::size, {11, 16}},
             Row{"center", BuilderTools::center, {5, 8}},
             Row{"obstacleZero", BuilderTools::obstacleZero, {0, 6}},
             Row{"obstacleTotal", BuilderTools::obstacleTotal, {11, 10}},
             Row{"obstacleCenter", BuilderTools::obstacleCenter, {5, 8}},
             Row{"obstacleSize", BuilderTools::obstacleSize, {11, 4}},
             Row{"drawArea1Zero", BuilderTools::drawArea1Zero, {0, 0}},
             Row{"drawArea1Total", BuilderTools::drawArea1Total, {9, 5}},
             Row{"drawArea1Center", BuilderTools::drawArea1Center, {4, 2}},
             Row{"drawArea2Zero", BuilderTools::drawArea2Zero, {0, 11}},
             Row{"drawArea2Total", BuilderTools::drawArea2Total, {9, 16}},
             Row{"drawArea2Center", BuilderTools::drawArea2Center, {4, 13}},
             Row{"drawArea2Size", BuilderTools::drawArea2Size, {9, 5}},
         }) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.actual.x, r.expected.x);
        EXPECT_EQ(r.actual.y, r.expected.y);
    }
}

TEST_F(BuilderToolsTest, EmptyBlockKeepsBothGapRowsAndOddSizesHalveDown) {
    // With no obstacle rows the block still starts at 5 + 1 = 6, and area two at 6 + 0 + 1 = 7.
    BuilderTools::Compute(Line(5, 7), Block(0, 3));
    EXPECT_EQ(BuilderTools::obstacleZero.y, 6);
    EXPECT_EQ(BuilderTools::drawArea2Zero.y, 7);
    EXPECT_EQ(BuilderTools::drawArea1Center.x, 3) << "a 7-column area has centre column 3";
    EXPECT_EQ(BuilderTools::total.x, 7) << "the field is as wide as the wider block";
}

TEST_F(BuilderToolsTest, ShippedLayoutPairOne) {
    qf::ScopedDataFolder data(std::string(QF_SOURCE_DIR) + "/data");
    LevelData level;
    level.lineID = "1";
    level.obstacleID = "1";
    auto line = ConfigData::Instance().GetEnemyData(level);
    auto block = ConfigData::Instance().GetObstacleData(level);
    // Compute throws on a null record, so a failed load is reported here instead.
    ASSERT_TRUE(line && block);
    BuilderTools::Compute(line, block);
    // The 30 rows are two draw areas of 10, 8 obstacle rows and the two gap rows; area two
    // therefore starts at 10 + 1 + 8 + 1 = 20.
    EXPECT_EQ(BuilderTools::total, (Vector2Int{16, 30}));
    EXPECT_EQ(BuilderTools::drawArea2Zero, (Vector2Int{0, 20}));
    EXPECT_EQ(BuilderTools::drawAreaInfo, line);
    EXPECT_EQ(BuilderTools::obstacleInfo, block);
    // Drops the config instance that read from this test's data folder, so that later tests do not
    // get its records.
    ConfigData::ForgetInstance();
}

TEST_F(BuilderToolsTest, GridIsStoredAndMissingGridIsLogged) {
    qf::TestWorld world;
    qf::ScopedLogCapture log;
    EXPECT_FALSE(BuilderTools::ExistGrid());
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "网格系统不存在"));
    auto& grid = qf::Object::Create("Grid").AddComponent<GridSystem>();
    // The one call both stores the grid and computes the layout, so no separate Compute is needed.
    BuilderTools::InitGrid(grid, Line(5, 9), Block(4, 11));
    EXPECT_EQ(BuilderTools::grid.tryGet(), &grid);
    EXPECT_EQ(BuilderTools::total, (Vector2Int{11, 16}));
    // The first error is removed so that the check after the destruction can only be met by a new
    // message.
    log->Clear();
    EXPECT_TRUE(BuilderTools::ExistGrid());
    qf::DestroyNow(grid.object());
    EXPECT_FALSE(BuilderTools::ExistGrid()) << "a destroyed grid counts as none";
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "网格系统不存在"));
    EXPECT_THROW(BuilderTools::Compute(nullptr, Block(1, 1)), qf::ArgumentError);
}

}  // namespace
