/*
 * Checks how obstacle and enemy layouts are read from numbered JSON files and kept in the
 * configuration's two maps. A level row names a layout by id; the first request reads the file and
 * stores the result under that id, and later requests return the same shared object. An absent
 * file is stored as null, while text that does not parse stores nothing. The id "0" asks for a
 * random file from 1 to 26. Tests that need their own files write them to a private copy of the
 * data and make it the root before loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/base/errors.h"
#include "support/config_test_support.h"

namespace {

// The other members keep their defaults, because the layout lookups tested here depend only on the
// two ids.
LevelData LevelWith(const std::string& obstacleID, const std::string& lineID) {
    LevelData row;
    row.level = 1;
    row.obstacleID = obstacleID;
    row.lineID = lineID;
    return row;
}

TEST_F(ConfigTest, ObstacleLayoutIsReadOnceAndSharedAfterwards) {
    ConfigData& config = Loaded();
    const LevelData& level2 = config.GetLevelData(2);
    auto first = config.GetObstacleData(level2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->row, 4);
    EXPECT_EQ(first->column, 9);
    ASSERT_EQ(first->barrierItems.size(), 3u);
    EXPECT_EQ(first->barrierItems[0].barrierType, "2");
    EXPECT_DOUBLE_EQ(first->barrierItems[0].x, 4.5);
    EXPECT_FLOAT_EQ(first->barrierItems[0].yRotation, 45.0f);
    // Equality of the shared pointers proves that the second call returned the stored object and
    // not an equal one read again. The map holds one entry, so loading the tables does not read
    // layouts ahead.
    EXPECT_EQ(config.GetObstacleData(level2), first);
    EXPECT_EQ(config.obstacleData.size(), 1u);
    EXPECT_EQ(config.obstacleData.at("2"), first);
}

// The Load forms answer from the cache too: once read (or found missing), a file is never read again.
TEST_F(ConfigTest, LoadingALayoutAgainAnswersFromTheCache) {
    // The test deletes and adds files, so it works on its own copy of the data.
    DataCopy copy;
    UseDataRoot(copy.Root());
    ConfigData& config = Loaded();
    auto obstacles = config.LoadObstacleData("2");
    auto lines = config.LoadEnemyData("2");
    ASSERT_NE(obstacles, nullptr);
    ASSERT_NE(lines, nullptr);
    // Asked for while the file does not exist, which stores null under "7". The file written a few
    // lines below must then go unnoticed.
    EXPECT_EQ(config.LoadObstacleData("7"), nullptr);
    std::filesystem::remove(copy.Path("Levels/LevelData/ObstacleData/2.json"));
    std::filesystem::remove(copy.Path("Levels/LevelData/EnemyData/2.json"));
    copy.Write("Levels/LevelData/ObstacleData/7.json", R"({"row": 3})");
    // Reading "7" has logged errors. They are cleared here so that a count of zero at the end
    // means that no later call tried to read a file.
    log_->Clear();

    EXPECT_EQ(config.LoadObstacleData("2"), obstacles);
    EXPECT_EQ(config.LoadEnemyData("2"), lines);
    EXPECT_EQ(config.GetObstacleData(LevelWith("2", "2")), obstacles);
    EXPECT_EQ(config.LoadObstacleData("7"), nullptr) << "remembered as missing";
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u) << "no file was read";
}

TEST_F(ConfigTest, EnemyLayoutCarriesTheIdItWasAskedFor) {
    ConfigData& config = Loaded();
    const LevelData& level2 = config.GetLevelData(2);  // lineID "2"; the file itself says "99"
    auto layout = config.GetEnemyData(level2);
    ASSERT_NE(layout, nullptr);
    // The id from the level row replaces the one in the file, so a layout's id matches its key in
    // the map.
    EXPECT_EQ(layout->id, "2");
    EXPECT_EQ(layout->row, 5);
    EXPECT_EQ(layout->column, 9);
    ASSERT_EQ(layout->lineItems.size(), 2u);
    const PointItem& corner = layout->lineItems[0].pointItems[0];
    EXPECT_DOUBLE_EQ(corner.x, 0.0);
    EXPECT_DOUBLE_EQ(corner.z, 0.0);
    EXPECT_EQ(config.GetEnemyData(level2), layout);
    EXPECT_EQ(config.enemyData.at("2"), layout);
}

TEST_F(ConfigTest, MissingObstacleFileIsLoggedOnceAndRememberedAsMissing) {
    ConfigData& config = Loaded();
    const LevelData row = LevelWith("7", "1");
    EXPECT_EQ(config.GetObstacleData(row), nullptr);
    EXPECT_EQ(config.GetObstacleData(row), nullptr);
    // The row is asked for twice but logged once, because the second call finds the stored null.
    EXPECT_EQ(log_->Count("关卡配置错误,无障碍信息"), 1u);
    EXPECT_TRUE(
        log_->ContainsPart("读取错误. 文件路径:" + qf::DataFolder::FullPath("Levels/LevelData/ObstacleData/7.json")));
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 2u);  // the reader's line and the layout line, once
    // The key is present with a null value. An absent key would mean that the file was not tried
    // yet, so the two states must stay distinct.
    ASSERT_EQ(config.obstacleData.count("7"), 1u);
    EXPECT_EQ(config.obstacleData.at("7"), nullptr);
}

TEST_F(ConfigTest, MissingEnemyFileIsLoggedOnceAndRememberedAsMissing) {
    ConfigData& config = Loaded();
    // Only the enemy id points to an absent file. The obstacle id is not touched, so both errors
    // come from the enemy lookup.
    const LevelData row = LevelWith("1", "8");
    EXPECT_EQ(config.GetEnemyData(row), nullptr);
    EXPECT_EQ(config.GetEnemyData(row), nullptr);
    EXPECT_EQ(log_->Count("关卡配置错误,无敌人数据信息"), 1u);
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 2u);
    ASSERT_EQ(config.enemyData.count("8"), 1u);
    EXPECT_EQ(config.enemyData.at("8"), nullptr);
}

TEST_F(ConfigTest, MembersMissingFromALayoutKeepTheirDefaults) {
    DataCopy copy;
    copy.Write("Levels/LevelData/ObstacleData/5.json", R"({"row": 2, "barrierItems": [{"x": 1}], "extra": true})");
    copy.Write("Levels/LevelData/EnemyData/5.json", R"({"lineItems": [{"pointItems": [{"z": 2}]}]})");
    UseDataRoot(copy.Root());
    ConfigData& config = Loaded();
    auto obstacles = config.GetObstacleData(LevelWith("5", "5"));
    ASSERT_NE(obstacles, nullptr);
    // An obstacle layout keeps the id from its file, here none at all. The enemy layout below has
    // no id in its file either, but gets the requested "5".
    EXPECT_FALSE(obstacles->id.has_value());
    EXPECT_EQ(obstacles->row, 2);
    EXPECT_EQ(obstacles->column, 0);
    ASSERT_EQ(obstacles->barrierItems.size(), 1u);
    EXPECT_FALSE(obstacles->barrierItems[0].barrierType.has_value());
    auto lines = config.GetEnemyData(LevelWith("5", "5"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->id, "5");
    EXPECT_EQ(lines->row, 0);
    EXPECT_DOUBLE_EQ(lines->lineItems[0].pointItems[0].z, 2.0);
}

TEST_F(ConfigTest, LayoutTextThatDoesNotFitIsAnErrorAndNotCached) {
    DataCopy copy;
    copy.Write("Levels/LevelData/ObstacleData/5.json", R"({"row": "two"})");
    UseDataRoot(copy.Root());
    ConfigData& config = Loaded();
    EXPECT_THROW(config.GetObstacleData(LevelWith("5", "1")), qf::JsonError);
    // Nothing is stored after a parse error, unlike after an absent file, so a later request would
    // read the file again.
    EXPECT_EQ(config.obstacleData.count("5"), 0u);
}

// Files 1..26 of both kinds, each naming its own number, so a draw can be traced to the file it read.
class LayoutDrawTest : public ConfigTest {
protected:
    // The number is repeated in "row" so that a layout tells which file it came from. Each enemy
    // file has the id "x", which shows up at once if the id is not replaced by the drawn number.
    void SetUp() override {
        for (int i = 1; i <= 26; ++i) {
            const std::string n = std::to_string(i);
            copy_.Write("Levels/LevelData/ObstacleData/" + n + ".json",
                        R"({"id": ")" + n + R"(", "row": )" + n + R"(, "column": 3, "barrierItems": []})");
            copy_.Write("Levels/LevelData/EnemyData/" + n + ".json",
                        R"({"id": "x", "row": )" + n + R"(, "column": 3, "lineItems": []})");
        }
        UseDataRoot(copy_.Root());
        Loaded();
    }
    DataCopy copy_;
};

TEST_F(LayoutDrawTest, ZeroDrawsAFileFromOneTo26OnEveryCallAndCachesItUnderItsNumber) {
    qf::ScopedRandomSeed seed(12345);
    ConfigData& config = Config();
    const LevelData row = LevelWith("0", "0");
    std::set<int> obstacleIds, enemyIds;
    std::vector<int> obstacleSequence, enemySequence;
    // With even draws a given number stays out of 300 draws with a chance of (25/26)^300, about 8
    // in a million, so all 26 should turn up. The fixed seed makes the outcome repeatable.
    for (int i = 0; i < 300; ++i) {
        auto obstacles = config.GetObstacleData(row);
        auto lines = config.GetEnemyData(row);
        ASSERT_NE(obstacles, nullptr);
        ASSERT_NE(lines, nullptr);
        // The obstacle file names its number in "row"; the enemy layout's id is replaced by the drawn number.
        EXPECT_EQ(obstacles, config.obstacleData.at(std::to_string(obstacles->row)));
        EXPECT_EQ(lines->id, std::to_string(lines->row));
        EXPECT_EQ(lines, config.enemyData.at(*lines->id));
        obstacleIds.insert(obstacles->row);
        enemyIds.insert(lines->row);
        obstacleSequence.push_back(obstacles->row);
        enemySequence.push_back(lines->row);
    }
    // Both ends of the range must be drawn: 1 is the lowest and 26 the highest, with neither 0 nor
    // 27.
    EXPECT_EQ(*obstacleIds.begin(), 1);
    EXPECT_EQ(*obstacleIds.rbegin(), 26);
    EXPECT_EQ(obstacleIds.size(), 26u);
    EXPECT_EQ(enemyIds.size(), 26u);
    EXPECT_NE(obstacleSequence, enemySequence);  // two independent draws per pair of calls
    // The drawn number is the key. If "0" were stored, the next call would find it and stop
    // drawing.
    EXPECT_EQ(config.obstacleData.count("0"), 0u);
    EXPECT_EQ(config.enemyData.count("0"), 0u);
    EXPECT_EQ(config.obstacleData.size(), 26u);
    EXPECT_EQ(config.enemyData.size(), 26u);
}

TEST_F(LayoutDrawTest, EachDrawnFileIsReadOnlyTheFirstTime) {
    qf::ScopedRandomSeed seed(7);
    ConfigData& config = Config();
    const LevelData row = LevelWith("0", "0");
    std::map<std::string, std::shared_ptr<const BarrierInfo>> seen;
    for (int i = 0; i < 20; ++i) {
        auto layout = config.GetObstacleData(row);
        // A number drawn twice keeps its first entry, so the later comparison is with the object
        // from the first read.
        seen.emplace(std::to_string(layout->row), layout);
    }
    // With the files gone, every id drawn before still answers from the cache with the same object.
    for (int i = 1; i <= 26; ++i) copy_.Remove("Levels/LevelData/ObstacleData/" + std::to_string(i) + ".json");
    for (int i = 0; i < 200; ++i) {
        auto layout = config.GetObstacleData(row);
        if (!layout) continue;  // an id first drawn after the files were removed
        auto it = seen.find(std::to_string(layout->row));
        ASSERT_NE(it, seen.end());
        EXPECT_EQ(it->second, layout);
    }
    // Each number not seen in the first 20 draws is logged once when it first comes up. With 14
    // numbers seen, that would be 12 lines. The 200 draws are there to reach all the remaining
    // ones.
    EXPECT_EQ(log_->Count("关卡配置错误,无障碍信息"), 26u - seen.size());
}

TEST_F(LayoutDrawTest, SameSeedDrawsTheSameFiles) {
    auto draw = [this] {
        // Each run starts from a new configuration with an empty cache, so the item mapper has to
        // be installed again before it is used. The seed is set inside the lambda as well, which
        // restarts the random sequence for each run.
        ResetSingletons();
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        qf::ScopedRandomSeed seed(99);
        std::vector<std::string> ids;
        for (int i = 0; i < 10; ++i) ids.push_back(*Config().GetEnemyData(LevelWith("1", "0"))->id);
        return ids;
    };
    EXPECT_EQ(draw(), draw());
}

}  // namespace
