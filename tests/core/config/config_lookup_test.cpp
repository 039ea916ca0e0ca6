/*
 * Checks the lookups that turn the loaded tables into levels, unit stats, prices, skills, rewards
 * and draw pools. The tests load the shared data, set the persisted level or stage where a lookup
 * depends on it, and often change a row in place to reach an edge case. Failures come in three
 * forms: lookups that need a row throw, others return null, and reward lists skip what they do not
 * know. The manager classes are checked against the configuration they read from. Reward sequences
 * are evaluated when walked, so their lifetime and repeated use are checked too.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/config/lookup_managers.h"
#include "engine/base/errors.h"
#include "engine/content/scene.h"
#include "support/config_test_support.h"

namespace {

using Id = ComprehensiveConfigData::Id;

// The members not set here keep their defaults. The row only counts once it is added to the cost
// table, under whatever key the test picks.
UpCostData CostRow(const std::string& itemId, int32_t level, int32_t att, int32_t hp, int32_t gold = 0) {
    UpCostData row;
    row.item_id = itemId;
    row.level = level;
    row.att = att;
    row.hp = hp;
    row.goldCost = gold;
    return row;
}

TEST_F(ConfigTest, EveryGeneralSettingHasItsRowUnderItsNumber) {
    ConfigData& config = Loaded();
    ASSERT_EQ(qf::EnumInfo<Id>::Values().size(), 24u);
    for (Id id : qf::EnumInfo<Id>::Values()) {
        SCOPED_TRACE(qf::EnumName(id));
        // The addresses are compared, so both accessors must return the same row by reference and
        // not a copy.
        EXPECT_EQ(&config.GetCommonConfig(id), &config.获取综合数据(id));
        EXPECT_EQ(config.GetCommonConfig(id).configID, qf::EnumName(id));
    }
    EXPECT_EQ(ComprehensiveConfigData::GetKey(Id::英雄系统解锁关卡), "24");
    EXPECT_EQ(qf::EnumName(Id::普通宝箱_大厅CD), "普通宝箱_大厅CD");
    EXPECT_EQ(config.GetCommonConfig(Id::失败奖励半分比).value, 50);
    // With the table emptied, a setting has no default to fall back on and the lookup throws.
    config._configDatas = {};
    EXPECT_THROW(config.GetCommonConfig(Id::激励广告CD), qf::KeyNotFoundError);
}

TEST_F(ConfigTest, LevelRowsAreFoundByLevelWithTheLastRowBeyondTheTable) {
    ConfigData& config = Loaded();
    EXPECT_EQ(config.GetLevelData(2).id, "2");
    EXPECT_FALSE(log_->ContainsPart("没有配置为"));

    const LevelData& beyond = config.GetLevelData(99);
    // The fallback is the last row in file order, returned by reference. It is also logged, unlike
    // the fallback used by enemy scaling.
    EXPECT_EQ(&beyond, &config.levelData.Last().second);
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Info, "没有配置为99的关卡，返回最后一关"));

    // The match is on `level`, not on the row key.
    config.levelData.At("1").level = 7;
    EXPECT_EQ(config.GetLevelData(7).id, "1");
    // With no rows there is no last one to return, so the fallback itself throws.
    config.levelData.Clear();
    EXPECT_THROW(config.GetLevelData(1), qf::InvalidOperationError);
}

TEST_F(ConfigTest, LevelDataManagerReadsThePersistedLevel) {
    Loaded();
    SetLevel(2);
    EXPECT_EQ(LevelDataManager::Instance().GetLevelData().level, 2);
    // The table ends at level 3, so the persisted level 7 is answered with the last row.
    SetLevel(7);
    EXPECT_EQ(LevelDataManager::Instance().GetLevelData().level, 3);
    EXPECT_TRUE(log_->Contains("没有配置为7的关卡，返回最后一关"));
    // A level passed as an argument wins over the persisted one, which is still 7 here.
    EXPECT_EQ(LevelDataManager::Instance().GetLevelData(1).level, 1);
}

TEST_F(ConfigTest, EnemyScalingRoundsInSinglePrecisionHalfToEven) {
    // The expected value is att times enemyMod / 100 as a float, with a half going to the even
    // neighbour. 150 and 11 give 16.5 and so 16; 350 and 1 give 3.5 and so 4. With 15 and 190 the
    // exact product 28.5 would round to 28, but the float lies just above the half and gives 29.
    // Calculating in double or rounding halves up would break some of these rows.
    struct Case {
        int32_t enemyMod;
        int32_t att;
        int64_t expected;
    };
    const Case cases[] = {
        {150, 11, 16},  // 16.5 -> 16
        {50, 3, 2},     // 1.5 -> 2
        {100, 7, 7},    //
        {250, 1, 2},    // 2.5 -> 2
        {350, 1, 4},    // 3.5 -> 4
        {15, 190, 29},  // 0.15f x 190 is 28.500002 in single precision
        {21, 150, 31},  // 0.21f x 150 is 31.499998
        {0, 500, 0},    //
        {-50, 3, -2},   // -1.5 -> -2
    };
    ConfigData& config = Loaded();
    // Enemy scaling takes enemyMod from the row of the persisted level, so the loop has to change
    // the row of level 2.
    SetLevel(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enemyMod << " x " << c.att);
        config.levelData.At("2").enemyMod = c.enemyMod;
        // The same base value is written to a soldier's attack and hp, a hero's attack and a
        // boss's hp, so one expected number checks that all four lookups scale alike.
        config.upCostDatas.At("1").att = c.att;  // Infantry, level 1
        config.upCostDatas.At("1").hp = c.att;
        config.heroUpDatas.At("1").att = c.att;  // Brannoc, level 1
        config.bossDatas.At("1").hp = c.att;     // TempBoss, level 2
        EXPECT_EQ(config.GetSoldierAttack(DrawItem::Infantry, CharacterGroupDict::Enemy, 1), c.expected);
        EXPECT_EQ(config.GetSoldierHp(DrawItem::Infantry, CharacterGroupDict::Enemy, 1), c.expected);
        EXPECT_EQ(config.GetHeroAttack(HeroItem::Brannoc, CharacterGroupDict::Enemy, 1), c.expected);
        EXPECT_EQ(config.GetBossHp(DrawItem::TempBoss, CharacterGroupDict::Enemy, 2), c.expected);
        // The player's units get the table value as it is, whatever enemyMod says.
        EXPECT_EQ(config.GetSoldierAttack(DrawItem::Infantry, CharacterGroupDict::Player, 1), c.att);
        EXPECT_EQ(config.GetBossHp(DrawItem::TempBoss, CharacterGroupDict::Player, 2), c.att);
    }
}

TEST_F(ConfigTest, StatsReadTheRowOfTheGivenLevel) {
    ConfigData& config = Loaded();
    // A modifier of 100 is a factor of 1, so enemy and player stats can both be compared directly
    // with the table.
    SetLevel(1);  // enemyMod 100
    EXPECT_EQ(config.GetSoldierAttack(DrawItem::Archer, CharacterGroupDict::Player, 3), 12);
    EXPECT_EQ(config.GetSoldierHp(DrawItem::Archer, CharacterGroupDict::Enemy, 3), 120);
    EXPECT_EQ(config.GetHeroHp(HeroItem::Ostrel, CharacterGroupDict::Player, 2), 450);
    EXPECT_EQ(config.GetBossAttack(DrawItem::TempBoss, CharacterGroupDict::Enemy, 2), 60);
    EXPECT_EQ(config.GetCe(DrawItem::Archer, 2), 140);  // 4 x 10 + 100
}

TEST_F(ConfigTest, StatsNeedExactlyOneRow) {
    ConfigData& config = Loaded();
    SetLevel(1);
    // No row at all and two matching rows are the same kind of error here. The first three lookups
    // have no row for the given item and level.
    EXPECT_THROW(config.GetSoldierAttack(DrawItem::Infantry, CharacterGroupDict::Player, 9), qf::InvalidOperationError);
    EXPECT_THROW(config.GetHeroAttack(HeroItem::Brannoc, CharacterGroupDict::Player, 9), qf::InvalidOperationError);
    EXPECT_THROW(config.GetBossHp(DrawItem::TempBoss0, CharacterGroupDict::Player, 2), qf::InvalidOperationError);
    // A second row for item 10000 at level 1, under another key. Stats and combat value must
    // refuse to choose between the two.
    config.upCostDatas.Add("dup", CostRow("10000", 1, 99, 99, 7));
    EXPECT_THROW(config.GetSoldierHp(DrawItem::Infantry, CharacterGroupDict::Player, 1), qf::InvalidOperationError);
    EXPECT_THROW(config.GetCe(DrawItem::Infantry, 1), qf::InvalidOperationError);
    // Price lookups take the first row instead.
    EXPECT_EQ(config.GetCostSoldierLevelUp(1, "10000"), 100);
}

TEST_F(ConfigTest, EnemyScalingPastTheLastLevelUsesTheLastRowWithoutTheFallbackLog) {
    ConfigData& config = Loaded();
    SetLevel(4);  // the player has won level 3, the last row (enemyMod 50)
    // The infantry attack of 10 at level 1 times 50 / 100 gives 5.
    EXPECT_EQ(config.GetSoldierAttack(DrawItem::Infantry, CharacterGroupDict::Enemy, 1), 5);
    EXPECT_EQ(config.GetHeroHp(HeroItem::Brannoc, CharacterGroupDict::Enemy, 1), 200);
    EXPECT_EQ(config.GetInkPoolCapacityEnemy(0), 130);  // last row's enemyLevel 2
    // GetLevelData logs when it falls back to the last row. The scaling reaches the same row
    // without a log line, so a battle past the last level does not write one for each stat.
    EXPECT_FALSE(log_->ContainsPart("没有配置为"));
}

TEST_F(ConfigTest, EnemyScalingWithTwoRowsOfThePersistedLevelIsAnError) {
    ConfigData& config = Loaded();
    // Taken as a copy, so the new row is independent of the one already in the table. Both then
    // claim level 2.
    LevelData twin = config.levelData.At("2");
    config.levelData.Add("2b", twin);
    SetLevel(2);
    EXPECT_THROW(config.GetSoldierAttack(DrawItem::Infantry, CharacterGroupDict::Enemy, 1), qf::InvalidOperationError);
    // The same call works for the player, because the level table is read only when an enemy is
    // scaled.
    EXPECT_EQ(config.GetSoldierAttack(DrawItem::Infantry, CharacterGroupDict::Player, 1), 10);
    config.levelData.Clear();
    // With no rows even the fallback to the last one is impossible, so an empty level table is an
    // error for enemies.
    EXPECT_THROW(config.GetSoldierAttack(DrawItem::Infantry, CharacterGroupDict::Enemy, 1), qf::InvalidOperationError);
}

TEST_F(ConfigTest, InkCapacities) {
    ConfigData& config = Loaded();
    SetStage(2);
    EXPECT_EQ(config.GetInkPoolCapacity(0), 150);  // the persisted stage
    // Zero and negative stages both stand for the persisted stage, here 2.
    EXPECT_EQ(config.GetInkPoolCapacity(-3), 150);
    EXPECT_EQ(config.GetInkPoolCapacity(1), 120);  // stage 1 whatever is persisted
    // A positive stage is taken literally, and one without a row throws instead of falling back.
    EXPECT_THROW(config.GetInkPoolCapacity(3), qf::InvalidOperationError);
    SetLevel(3);
    // Two steps: the persisted level 3 leads to its row, and that row's enemyLevel 2 selects the
    // capacity of 130. A positive argument is used as the enemy level directly.
    EXPECT_EQ(config.GetInkPoolCapacityEnemy(0), 130);  // level 3 fights at enemy level 2
    EXPECT_EQ(config.GetInkPoolCapacityEnemy(1), 100);
    EXPECT_THROW(config.GetInkPoolCapacityEnemy(5), qf::InvalidOperationError);
}

TEST_F(ConfigTest, UpgradePrices) {
    ConfigData& config = Loaded();
    const Currency atk = config.GetCurrencyForAtkUp(1);  // every level-1 row: 100 + 150 + 200 + 300
    EXPECT_EQ(atk.id, static_cast<int32_t>(CurrencyId::Gold));
    EXPECT_EQ(atk.amount, 750);
    EXPECT_EQ(config.GetCurrencyForDefenseUp(2).amount, 500);
    // The price is a sum over the rows of that level, so a level without rows costs 0 and is not
    // an error.
    EXPECT_EQ(config.GetCurrencyForAtkUp(9).amount, 0);
    // The row key is the target level minus one, so level 3 reads "2". Level 1 would need a row
    // "0", which does not exist.
    EXPECT_EQ(config.GetCurrencyForInkCapacityUp(3).amount, 200);  // ink row "2"
    EXPECT_THROW(config.GetCurrencyForInkCapacityUp(1), qf::KeyNotFoundError);
    // One less than INT_MIN does not fit in 32 bits. The lookup must still end as an unknown key.
    EXPECT_THROW(config.GetCurrencyForInkCapacityUp(INT_MIN), qf::KeyNotFoundError);
    // The level-1 rows already add up to 750, so one more of INT_MAX exceeds the 32-bit range. The
    // sum has to be checked, or it would wrap to a negative price.
    config.upCostDatas.Add("big", CostRow("10002", 1, 1, 1, INT_MAX));
    EXPECT_THROW(config.GetCurrencyForAtkUp(1), qf::OverflowError);
    EXPECT_EQ(config.GetCostSoldierLevelUp(2, "10001"), 300);
    EXPECT_THROW(config.GetCostSoldierLevelUp(4, "10001"), qf::InvalidOperationError);
    EXPECT_FLOAT_EQ(config.GetInkCost(1, DrawItem::Archer), 8.5f);
    // A price for an item without a cost row throws, while the unit lookup for the same item
    // returns null.
    EXPECT_THROW(config.GetInkCost(1, DrawItem::Rocket), qf::InvalidOperationError);
}

TEST_F(ConfigTest, UnitRowsSkillsAndStages) {
    ConfigData& config = Loaded();
    ASSERT_NE(config.GetUnitData(DrawItem::Archer), nullptr);
    EXPECT_EQ(config.GetUnitData(DrawItem::Archer)->soliderName, "弓箭手");
    EXPECT_EQ(config.GetUnitData(DrawItem::Rocket), nullptr);  // an item without a soldier row
    ASSERT_NE(config.GetHeroUnitData(HeroItem::Ostrel), nullptr);
    EXPECT_EQ(config.GetHeroUnitData(HeroItem::Ostrel)->skillID, 101);
    EXPECT_EQ(config.GetHeroUnitData(HeroItem::Tavish), nullptr);
    // A hero is looked up through the item table first. None fails at that step and throws, while
    // Tavish gets past it and has no soldier row, which gives null.
    EXPECT_THROW(config.GetHeroUnitData(HeroItem::None), qf::KeyNotFoundError);  // no item row for None

    // Skill 100 has more than one level. The call without a level takes the first matching row, so
    // the order of rows in the table matters.
    EXPECT_FLOAT_EQ(config.GetSkillParam(100), 8.0f);  // the first row of the skill, level 1
    EXPECT_FLOAT_EQ(config.GetHeroSkillParam(101), 10.0f);
    EXPECT_THROW(config.GetSkillParam(999), qf::InvalidOperationError);
    ASSERT_NE(config.GetSkillData(100, 2), nullptr);
    EXPECT_FLOAT_EQ(config.GetSkillData(100, 2)->CD, 7.5f);
    EXPECT_EQ(config.GetSkillData(100, 3), nullptr);
    ASSERT_NE(config.GetSkillEffect("3"), nullptr);
    EXPECT_FLOAT_EQ(config.GetSkillEffect("3")->value, 0.35f);
    EXPECT_EQ(config.GetSkillEffect("9"), nullptr);
    EXPECT_EQ(config.GetStage(2)->inkCapacity, 150);
    EXPECT_EQ(config.GetStage(3), nullptr);

    SkillDataManager& skills = SkillDataManager::Instance();
    // The pointers are equal, so the manager hands out the configuration's own rows and keeps no
    // copies.
    EXPECT_EQ(skills.GetSkillData(100, 2), config.GetSkillData(100, 2));
    EXPECT_EQ(skills.GetSkillEffect("1"), config.GetSkillEffect("1"));
    EXPECT_FLOAT_EQ(skills.GetSkillParam(10), 25.0f);
    EXPECT_THROW(skills.GetSkillParam(999), qf::InvalidOperationError);

    EXPECT_EQ(ConfigData::GetGameItemIdForDrawItem(DrawItem::Infantry), 10000);
    EXPECT_EQ(ConfigData::GetGameItemIdForDrawItem(DrawItem::TempBoss0), 10015);
}

TEST_F(ConfigTest, AdGiftRewardIsRow50000) {
    ConfigData& config = Loaded();
    auto gift = config.GetAdGiftReward();
    EXPECT_EQ(gift->BonusType, "3");
    EXPECT_EQ(gift->Amount, 20);
    // The amount is stored as text and parsed on each call. A bad number therefore shows up here
    // and not when the table is loaded.
    config.rewardDatas.At("50000").rewardNum = "2x";
    EXPECT_THROW(config.GetAdGiftReward(), qf::FormatError);
}

// Dereferences each row, so the sequences must not produce null for a key they do not find.
std::vector<std::string> Ids(const std::vector<const RewardData*>& rows) {
    std::vector<std::string> ids;
    for (const RewardData* row : rows) ids.push_back(row->id);
    return ids;
}

TEST_F(ConfigTest, RewardListsSkipUnknownKeysAndStartAfreshOnEveryWalk) {
    ConfigData& config = Loaded();
    struct Case {
        const char* text;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"99999,51001", {"51001"}},  {"51000,,51000", {"51000", "51000"}}, {"", {}}, {",", {}},
        {"51002, 51003", {"51002"}},  // keys are compared verbatim
        {"51006", {"51006"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RewardSequence rewards = config.GetRewards(c.text);
        EXPECT_EQ(Ids(rewards.ToList()), c.ids);
        EXPECT_EQ(Ids(rewards.ToList()), c.ids);  // the same sequence walked again
        EXPECT_EQ(Ids(RewardDataManager::Instance().GetRewards(c.text).ToList()), c.ids);
    }
    EXPECT_EQ(RewardDataManager::Instance().object().name(), "RewardDataManager");
    // The manager sits on an object in the world, so the world is cleared once the test is done
    // with it.
    qf::ResetWorld();
}

TEST_F(ConfigTest, RewardListsReadTheTableWhenWalked) {
    ConfigData& config = Loaded();
    RewardSequence rewards = config.GetRewards("77777,51000");
    RewardData late;
    late.id = "77777";
    // Added after the sequence was made but before it is walked. The row is found, so keys are
    // looked up during the walk.
    config.rewardDatas.Add("77777", late);
    EXPECT_EQ(Ids(rewards.ToList()), (std::vector<std::string>{"77777", "51000"}));
    EXPECT_EQ(Ids(config.GetLuckyDraw().ToList()), (std::vector<std::string>{"51003", "51004", "51007"}));
}

TEST_F(ConfigTest, RewardSequencesKeepTheirTablesAliveWhenHeldPastTheConfiguration) {
    RewardSequence rewards = Loaded().GetRewards("51001,51000");
    RewardTypeSequence draws = Config().GetLuckyDraw();
    RewardSequence managed = RewardDataManager::Instance().GetRewards("51006");
    // The three sequences must share ownership of their tables, since the configuration they came
    // from is replaced here.
    ResetSingletons();  // a fresh configuration replaces the one the sequences came from
    EXPECT_TRUE(Config().rewardDatas.empty());
    EXPECT_EQ(Ids(rewards.ToList()), (std::vector<std::string>{"51001", "51000"}));
    EXPECT_EQ(Ids(draws.ToList()), (std::vector<std::string>{"51003", "51004", "51007"}));
    EXPECT_EQ(Ids(managed.ToList()), (std::vector<std::string>{"51006"}));
    qf::ResetWorld();

    // A sequence over a table of its own borrows it.
    qf::OrderedMap<RewardData> table;
    table.Add("7", RewardData{});
    EXPECT_EQ(RewardSequence(&table, "7,8").ToList().size(), 1u);
}

TEST_F(ConfigTest, DrawPoolEntriesFollowColumnsAndRows) {
    ConfigData& config = Loaded();
    auto entries = config.GetBonusConfig(config.luckyDrawDatas.At("1"));
    ASSERT_EQ(entries.size(), 10u);
    // heroGuarantee "51004,5|51003,15"
    EXPECT_EQ(entries[0].Content.id, "51004");
    EXPECT_EQ(entries[0].Weight, 5);
    EXPECT_EQ(entries[1].Content.id, "51003");
    EXPECT_EQ(entries[1].Weight, 15);
    for (int i : {0, 1}) {
        EXPECT_EQ(entries[i].Position, static_cast<int32_t>(GameBonusPosition::HeroGuarantee));
        EXPECT_EQ(entries[i].Id, 1);
        EXPECT_EQ(entries[i].Type, 0);
    }
    EXPECT_EQ(entries.back().Position, static_cast<int32_t>(GameBonusPosition::EquipmentRandom));

    auto all = config.GetBonusConfig();
    // The three draw tables follow one another: 10 entries from row 1, then 9 from row 101 at
    // indexes 10 to 18, then 6 from rows 201 and 202 starting at index 19.
    ASSERT_EQ(all.size(), 10u + 9u + 6u);
    EXPECT_EQ(all[0].Id, 1);
    EXPECT_EQ(all[10].Id, 101);
    EXPECT_EQ(all[18].Id, 101);
    EXPECT_EQ(all[19].Id, 201);
    EXPECT_EQ(all[19].Position, 6);
    EXPECT_EQ(all[20].Position, 7);
    EXPECT_EQ(all.back().Id, 202);
    EXPECT_EQ(all.back().Position, 7);

    auto guide = config.GetUserGuideBonus();
    ASSERT_EQ(guide.size(), 7u);
    // Two entries with the same position come from one column that lists two rewards, so an index
    // into the list is not a column number.
    EXPECT_EQ(guide[3].Position, 3);
    EXPECT_EQ(guide[4].Position, 3);
}

TEST_F(ConfigTest, MalformedDrawPoolsAreErrors) {
    ConfigData& config = Loaded();
    struct Case {
        // The text of one column. An unknown reward key is an error in a draw pool, while a plain
        // reward list skips it.
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"51000,5", true},
        {"51000,5,9", true},  // parts after the weight are ignored
        {"51000,5|51001,-2", true},
        {"", false},         // one empty piece: no such reward key
        {"51000", false},    // no weight
        {"51000,x", false},  // weight not an integer
        {"51000,", false},
        {"nokey,5", false},
        {"51000,5|", false},  // trailing empty piece
        {"51000,99999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.ok) {
            EXPECT_NO_THROW(config.AnalysisLuckyDrawRandom(3, {c.text}, 0));
        } else {
            // The causes differ, such as an unknown key, an absent weight or one too large for 32
            // bits, so only the common base class is expected.
            EXPECT_THROW(config.AnalysisLuckyDrawRandom(3, {c.text}, 0), qf::Error);
        }
    }
    // A copy, so the bad id does not get into the table used by the later checks. The id has to be
    // a whole number because it becomes the Id of each entry.
    MainLuckyDrawData row = config.mainLuckyDrawDatas.At("201");
    row.id = "abc";
    EXPECT_THROW(config.GetBonusConfig(row), qf::FormatError);
    config.highLuckyDrawDatas.At("101").equipRandom = "";
    EXPECT_THROW(config.GetBonusConfig(), qf::KeyNotFoundError);
}

// The rule is the same in three row types, so each case goes through all of them. With "3,5",
// stage 2 is outside and stages 3 to 5 are inside. With "3", stage 2 is rejected by the lower
// bound alone, while stage 3 needs the upper bound and throws.
TEST(StageRangeTest, BothEndsInclusiveAndTheUpperBoundReadOnlyWhenNeeded) {
    struct Case {
        const char* range;
        int32_t stage;
        int expected;  // 1 true, 0 false, -1 error
    };
    const Case cases[] = {
        {"3,5", 2, 0},  {"3,5", 3, 1}, {"3,5", 4, 1},
        {"3,5", 5, 1},  {"3,5", 6, 0}, {"3", 2, 0},  // below the lower bound: the missing upper bound is not read
        {"3", 3, -1},                                // the upper bound is needed and missing
        {"x,5", 4, -1},                              // the lower bound is always read
        {"3,y", 4, -1}, {"3,y", 1, 0}, {"", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " / " << c.stage);
        LuckyDrawData draw;
        draw.stageID = c.range;
        MainLuckyDrawData main;
        main.stageID = c.range;
        PremiumData premium;
        premium.stageID = c.range;
        if (c.expected < 0) {
            EXPECT_THROW(draw.ContainsStage(c.stage), qf::Error);
            EXPECT_THROW(main.ContainsStage(c.stage), qf::Error);
            EXPECT_THROW(premium.ContainsStage(c.stage), qf::Error);
        } else {
            EXPECT_EQ(draw.ContainsStage(c.stage), c.expected == 1);
            EXPECT_EQ(main.ContainsStage(c.stage), c.expected == 1);
            EXPECT_EQ(premium.ContainsStage(c.stage), c.expected == 1);
        }
    }
}

}  // namespace
