// Validates the data folder the game ships: every check must pass; warnings are printed.
#include "data/data_checks.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using qfdata::Report;

const std::filesystem::path& DataRoot() {
    static const std::filesystem::path root = std::filesystem::path(QF_SOURCE_DIR) / "data";
    return root;
}

struct Shipped {
    Report load;
    qfdata::DataSet data;
};

const Shipped& ShippedData() {
    static const Shipped shipped = [] {
        Shipped s;
        s.data = qfdata::LoadDataSet(DataRoot(), s.load);
        return s;
    }();
    return shipped;
}

void ExpectClean(const Report& report) {
    for (const qfdata::Finding& w : report.Warnings()) std::cout << "[ warning  ] " << w.Text() << "\n";
    for (const qfdata::Finding& e : report.Errors()) ADD_FAILURE() << e.Text();
}

TEST(ShippedData, EveryFileLoadsStrictly) {
    const Shipped& s = ShippedData();
    ExpectClean(s.load);
    EXPECT_EQ(s.data.tables.size(), qfdata::TableNames().size());
    EXPECT_EQ(qfdata::TableNames().size(), 26u);
    for (int id = 1; id <= 26; ++id) {
        EXPECT_TRUE(s.data.obstacles.count(std::to_string(id))) << "obstacle layout " << id;
        EXPECT_TRUE(s.data.enemies.count(std::to_string(id))) << "enemy layout " << id;
    }
    EXPECT_TRUE(s.data.adTablePresent);
}

class ShippedDataCheck : public testing::TestWithParam<qfdata::Check> {};

TEST_P(ShippedDataCheck, Passes) {
    Report report;
    GetParam().run(ShippedData().data, report);
    ExpectClean(report);
}

INSTANTIATE_TEST_SUITE_P(Checks, ShippedDataCheck, testing::ValuesIn(qfdata::AllChecks()),
                         [](const testing::TestParamInfo<qfdata::Check>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------------------
// Loading the folder through the game's ConfigData.
//
// TODO(ConfigData): load DataRoot() through ConfigData here (qf::ScopedDataFolder on DataRoot(), a memory
// store, GameItemMapper installed, ConfigData::Instance().Initialize()): it must succeed and log
// "数据加载成功" with no warning or error line, and the lookups the start-up makes (settings 1-3 and
// 15-19, the Infantry item, the level row of level 1, the stage row of stage 1, both draw pools and the
// layouts of every level) must answer.
// ---------------------------------------------------------------------------------------------------------
TEST(ShippedData, DISABLED_LoadsThroughConfigData) {}

}  // namespace
