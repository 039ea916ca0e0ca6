// Validates the data folder the game ships: every check must pass; warnings are printed.
#include <gtest/gtest.h>

#include <iostream>

#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/player/prefs_data_manager.h"
#include "data/data_checks.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"

namespace {

using qfdata::Report;

const std::filesystem::path& DataRoot() {
    static const std::filesystem::path root = std::filesystem::path(QF_SOURCE_DIR) / "data";
    return root;
}

// The load findings are kept beside the data because they arise only while the folder is read.
struct Shipped {
    Report load;
    qfdata::DataSet data;
};

// The folder is read once, on the first call, and every test in the process that asks gets the
// same set. It is handed out as const so that one check cannot change what the next one sees.
const Shipped& ShippedData() {
    static const Shipped shipped = [] {
        Shipped s;
        s.data = qfdata::LoadDataSet(DataRoot(), s.load);
        return s;
    }();
    return shipped;
}

// Warnings never fail a test. ADD_FAILURE does not stop it either, so one run lists all the errors
// of the report.
void ExpectClean(const Report& report) {
    for (const qfdata::Finding& w : report.Warnings()) std::cout << "[ warning  ] " << w.Text() << "\n";
    for (const qfdata::Finding& e : report.Errors()) ADD_FAILURE() << e.Text();
}

TEST(ShippedData, EveryFileLoadsStrictly) {
    const Shipped& s = ShippedData();
    ExpectClean(s.load);
    EXPECT_EQ(s.data.tables.size(), qfdata::TableNames().size());
    // The fixed count backs up the comparison above, which would still hold if a table vanished
    // from both the name list and the data.
    EXPECT_EQ(qfdata::TableNames().size(), 26u);
    // Layouts are keyed by the id as decimal text, "1" to "26"; further layouts are allowed.
    for (int id = 1; id <= 26; ++id) {
        EXPECT_TRUE(s.data.obstacles.count(std::to_string(id))) << "obstacle layout " << id;
        EXPECT_TRUE(s.data.enemies.count(std::to_string(id))) << "enemy layout " << id;
    }
    EXPECT_TRUE(s.data.adTablePresent);
}

// Turns each registered check into a test of its own, so a failure names the check and one check
// can be run alone with a filter.
class ShippedDataCheck : public testing::TestWithParam<qfdata::Check> {};

TEST_P(ShippedDataCheck, Passes) {
    // A new report for each check, so the findings printed belong to this check only.
    Report report;
    GetParam().run(ShippedData().data, report);
    ExpectClean(report);
}

// The check's name becomes the last part of the test name, so it has to be unique and made of
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Checks, ShippedDataCheck, testing::ValuesIn(qfdata::AllChecks()),
                         [](const testing::TestParamInfo<qfdata::Check>& info) { return info.param.name; });

// Loading the folder through the game's ConfigData: the same reader the start-up uses must accept it, and the
// lookups the start-up and the first battles make must answer.
TEST(ShippedData, LoadsThroughConfigData) {
    qf::ScopedMemoryStore store;
    qf::ScopedLogCapture log;
    qf::ScopedDataFolder folder(DataRoot().string());
    // The scoped store, log and folder are in place before the old instances are dropped, so
    // instances made from here on are created under them.
    ConfigData::ForgetInstance();
    PrefsDataManager::ForgetInstance();
    ItemMapper::Init(std::make_shared<GameItemMapper>());

    ConfigData& config = ConfigData::Instance();
    ASSERT_NO_THROW(config.Initialize());
    EXPECT_TRUE(log->Contains(qf::LogLevel::Info, "数据加载成功"));
    // Stricter than ExpectClean: here a single warning during the start-up load fails the test.
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Warning), 0u);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u);

    using Id = ComprehensiveConfigData::Id;
    for (int id : {1, 2, 3, 15, 16, 17, 18, 19}) EXPECT_NO_THROW(config.GetCommonConfig(static_cast<Id>(id))) << id;
    EXPECT_FALSE(ItemMapper::GetItemId(DrawItem::Infantry).empty());
    EXPECT_EQ(config.GetLevelData(1).level, 1);
    EXPECT_NE(config.GetStage(1), nullptr);
    EXPECT_FALSE(config.GetBonusConfig().empty());
    EXPECT_FALSE(config.GetUserGuideBonus().empty());
    EXPECT_NE(config.GetAdGiftReward(), nullptr);
    // Walks all level rows, not only level 1, because a row can point at a layout that does not
    // exist; the key in the message tells which row does.
    for (const auto& [key, level] : config.levelData) {
        EXPECT_NE(config.GetObstacleData(level), nullptr) << "关卡表 row " << key << " obstacleID";
        EXPECT_NE(config.GetEnemyData(level), nullptr) << "关卡表 row " << key << " lineID";
    }
    // Counted again because the lookups above can log errors of their own after a clean load.
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u);

    // The instances go before the scoped objects do, which end with the function, so no later test
    // meets an instance filled here.
    ConfigData::ForgetInstance();
    PrefsDataManager::ForgetInstance();
    ItemMapper::ForgetInstance();
}

}  // namespace
