/*
 * Checks what happens when a reward is applied: the amount is multiplied, the reward is sorted
 * into currency, soldier fragment or box, the matching manager is credited and an event announces
 * it. The base fixture gathers the announced objects and reasons in rewards and reasons, in the
 * order they were raised. An id that fits none of the three kinds is logged as an error and
 * announces nothing.
 */
#include <gtest/gtest.h>

#include "core/config/game_bonus.h"
#include "core/player/player_assets_manager.h"
#include "economy/box/main_box_manager.h"
#include "support/economy_test_support.h"

namespace {

class RewardTest : public economytest::EconomyTest {
protected:
    void SetUp() override {
        Tables({});
        StartRun();
    }
};

TEST_F(RewardTest, ApplyCreditsTheMultipliedRewardAndAnnouncesThatObject) {
    // The listener below holds a reference to this list, so it is usable only while the test body
    // runs.
    std::vector<std::pair<int64_t, std::string>> changes;
    PlayerAssetsManager::Instance().AssetEvent.Add(
        [&](const Currency& delta, const std::string& reason) { changes.emplace_back(delta.amount, reason); });
    qf::ScopedLogCapture log;
    auto gold = std::make_shared<GameBonus>("1", 150);
    gold->Apply("通关", 2);
    ASSERT_EQ(rewards.size(), 1u);
    // A multiplier of 2 announces a separate object with 150 x 2 = 300, while a multiplier of 1,
    // further down, passes on the original.
    EXPECT_NE(rewards[0], gold);
    EXPECT_EQ(rewards[0]->Amount, 300);
    EXPECT_TRUE(log->Contains("本次奖励结果：1-300"));
    gold->Apply("通关", 0);  // a zero credit still reaches the wallet and its event
    EXPECT_EQ(changes, (std::vector<std::pair<int64_t, std::string>>{{300, "通关"}, {0, "通关"}}));
    EXPECT_EQ(PlayerAssetsManager::Instance().GetFinancial(0), 300);

    auto diamonds = std::make_shared<GameBonus>("3", 5);
    diamonds->Apply("开宝箱", 1);
    // The earlier events are the 300 gold and the zero credit, so the diamonds are the third
    // entry, at index 2.
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[2], diamonds);  // applied once: the event carries the very object
    EXPECT_EQ(reasons[2], "开宝箱");

    // A refused wallet change still counts as applied.
    std::make_shared<GameBonus>("1", -1000)->Apply("x", 1);
    EXPECT_EQ(rewards.size(), 4u);
    // Taking 1000 from a balance of 300 would go below zero. The wallet keeps its 300, yet the
    // event count above still went up.
    EXPECT_EQ(PlayerAssetsManager::Instance().GetFinancial(0), 300);
}

TEST_F(RewardTest, FragmentsBoxesAndItemsThatAreNoReward) {
    qf::ScopedLogCapture log;
    // 4294967301 is 2^32 + 5, so keeping the low 32 bits leaves 5. Fragment 30000 counts towards
    // soldier 10000.
    std::make_shared<GameBonus>("30000", 4294967301LL)->Apply("r", 1);  // low 32 bits: 5
    int32_t count = 0, need = 0;
    Soldiers().GetChipCountNeedRatio("10000", count, need);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(rewards.size(), 1u);

    // A fragment no mapping row names: only the result line.
    const size_t before = log->lines().size();
    std::make_shared<GameBonus>("30012", 3)->Apply("r", 1);
    EXPECT_EQ(log->lines().size(), before + 1);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Info, "本次奖励结果：30012-3"));
    EXPECT_EQ(rewards.size(), 1u);

    for (const char* id : {"4", "999999"}) {
        std::optional<Currency> currency;
        std::optional<std::string> soldier;
        std::shared_ptr<MainBoxData> box;
        EXPECT_FALSE(GameBonus(id, 1).TryGet(currency, soldier, box)) << id;
        // On failure all three outputs are empty, so a caller can't mistake a leftover for a
        // reward.
        EXPECT_FALSE(currency || soldier || box);
        GameBonus(id, 1).Apply("r", 1);
        EXPECT_TRUE(log->Contains(qf::LogLevel::Error, std::string("抽到了意料之外的结果. Type: ") + id));
    }
    EXPECT_EQ(rewards.size(), 1u);

    // One output per kind; a box is full, counting down, at the current stage.
    Prefs().Stage.Set(3);
    // The same three outputs serve all the calls below without being cleared here. The
    // EXPECT_FALSE checks therefore also show that TryGet empties what an earlier kind filled in,
    // such as the currency from id 3 once 30011 is read.
    std::optional<Currency> currency;
    std::optional<std::string> soldier;
    std::shared_ptr<MainBoxData> box;
    ASSERT_TRUE(GameBonus("3", 7).TryGet(currency, soldier, box));
    EXPECT_EQ(currency, (Currency{1, 7}));
    EXPECT_FALSE(soldier || box);
    ASSERT_TRUE(GameBonus("30011", 7).TryGet(currency, soldier, box));
    EXPECT_EQ(soldier, "20001");
    EXPECT_FALSE(currency || box);
    ASSERT_TRUE(GameBonus("40001", 3).TryGet(currency, soldier, box));
    ASSERT_TRUE(box);
    EXPECT_FALSE(currency || soldier);
    EXPECT_EQ(box->type, MainBoxType::High);
    EXPECT_EQ(box->state, MainBoxState::Timing);
    EXPECT_EQ(box->stage, 3);
    EXPECT_EQ(box->grade, box->GetMaxGrade());

    // A box reward of amount 3 adds one box, counting down.
    std::make_shared<GameBonus>("40000", 3)->Apply("r", 1);
    auto& boxes = MainBoxManager::Instance().GetMainBox();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->state, MainBoxState::Timing);
    // The countdown is kept in the timers under the box's id, so a box in the Timing state needs a
    // running timer as well.
    EXPECT_GT(Timers().GetTiming(MainBoxManager::Id(*boxes[0])), 0.0f);
    EXPECT_TRUE(store_->GetString("MainBox").has_value());
}

TEST(RewardValueTest, MultiplyIsSinglePrecisionAndMergeKeepsTheFirstKind) {
    // 16777217 is 2^24 + 1, which a float can't hold. It becomes 16777216 before doubling, so the
    // result is 33554432 and not 33554434.
    EXPECT_EQ(GameBonus("1", 16777217).Multiply(2)->Amount, 33554432);
    // Merging adds the amounts without requiring equal kinds: 10 of kind 1 and 5 of kind 3 become
    // 15 of kind 1.
    auto merged = GameBonus("1", 10).Merge(GameBonus("3", 5));
    EXPECT_EQ(merged->BonusType, "1");
    EXPECT_EQ(merged->Amount, 15);
}

}  // namespace
