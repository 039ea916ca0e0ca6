/*
 * Checks how a table row becomes a reward and how rewards combine. CreateFrom reads the amount
 * from text, and Merge and Multiply return new rewards with the left operand's type. Malformed
 * text and out-of-range results raise different errors.
 */
#include "core/config/game_bonus.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/base/errors.h"

namespace {

RewardData Row(const std::string& item, const std::string& num) {
    RewardData row;
    row.item_ID = item;
    row.rewardNum = num;
    return row;
}

TEST(GameBonusTest, CreateFromParsesTheAmountAsA64BitInteger) {
    // 9000000000 is above the 32-bit maximum of 2147483647, so a narrower parse would fail here.
    auto bonus = GameBonusFactory::Instance().CreateFrom(Row("1", "9000000000"));
    EXPECT_EQ(bonus->BonusType, "1");
    EXPECT_EQ(bonus->Amount, 9000000000LL);
    EXPECT_EQ(GameBonusFactory::Instance().CreateFrom(Row("3", " -5 "))->Amount, -5);
    // The whole text must be one integer: a fraction, an exponent or trailing words are refused.
    for (const char* bad : {"", "1.5", "abc", "1e3", "10 gold"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(GameBonusFactory::Instance().CreateFrom(Row("1", bad)), qf::FormatError);
    }
    // One above the 64-bit maximum: well formed, so the error is overflow and not format.
    EXPECT_THROW(GameBonusFactory::Instance().CreateFrom(Row("1", "9223372036854775808")), qf::OverflowError);
}

TEST(GameBonusTest, MergeAndMultiplyBuildNewRewards) {
    GameBonus gold("1", 10);
    GameBonus diamonds("3", 5);
    auto merged = gold.Merge(diamonds);
    EXPECT_EQ(merged->BonusType, "1");
    EXPECT_EQ(merged->Amount, 15);
    EXPECT_EQ(gold.Amount, 10);
    EXPECT_EQ(diamonds.Amount, 5);

    // Single precision: 16777217 is not a float and becomes 16777216 before the product.
    EXPECT_EQ(GameBonus("1", 16777217).Multiply(2.0f)->Amount, 33554432);
    EXPECT_EQ(GameBonus("1", 7).Multiply(0.5f)->Amount, 3);  // truncated toward zero
    // -3.5 becomes -3; rounding down would give -4.
    EXPECT_EQ(GameBonus("1", -7).Multiply(0.5f)->Amount, -3);
    EXPECT_EQ(GameBonus("1", 150).Multiply(0.0f)->Amount, 0);
    EXPECT_EQ(GameBonus("1", 150).Multiply(2.0f)->BonusType, "1");
    // As a float LLONG_MAX rounds up to 2^63, and the product 2^64 does not fit.
    EXPECT_THROW(GameBonus("1", LLONG_MAX).Multiply(2.0f), qf::OverflowError);
    EXPECT_THROW(GameBonus("1", LLONG_MAX).Merge(GameBonus("1", 1)), qf::OverflowError);
}

TEST(GameBonusTest, PoolEntriesAndPositions) {
    BonusConfigItem<RewardData> entry;
    EXPECT_EQ(entry.Id, 0);
    EXPECT_EQ(entry.Position, 0);
    EXPECT_EQ(entry.Weight, 0);
    EXPECT_EQ(entry.Type, 0);
    EXPECT_TRUE(entry.Content.id.empty());
    entry.Id = 4;
    entry.Weight = 30;
    entry.Content.id = "51000";
    BonusConfigItem<RewardData> copy = entry.Clone();
    EXPECT_EQ(copy.Id, 4);
    EXPECT_EQ(copy.Weight, 30);
    EXPECT_EQ(copy.Content.id, "51000");
    EXPECT_EQ(qf::EnumName(GameBonusPosition::MainViewRandom), "MainViewRandom");
    EXPECT_EQ(static_cast<int>(GameBonusPosition::EquipmentGuarantee), 4);
}

}  // namespace
