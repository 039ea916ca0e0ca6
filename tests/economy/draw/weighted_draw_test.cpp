/*
 * Checks the weighted draw underneath the lucky draw: how candidates are pooled and ordered, how a
 * random number selects one, and how interceptors and the fragment adjuster change the outcome.
 * Most tests go through Pick, which scripts one random number and returns the reward as short
 * text. Pools are kept between draws and loaded again when hero fragments change, which the last
 * test proves by counting log lines. That test depends on order: the adjuster has to exist and one
 * frame has to pass before it hears any event.
 */
#include <gtest/gtest.h>

#include "core/config/game_bonus.h"
#include "economy/draw/bonus_adjust.h"
#include "economy/draw/bonus_manager.h"
#include "engine/frame/testing.h"
#include "support/economy_test_support.h"

namespace {

using economytest::EconomyTest;

// Normal row 1 and high row 1 share the (1, SoldierRandom) candidates: weights 0, 10, 30 and 40.
const char* kNormal = R"({"1": {"id": "1", "stageID": "1,10", "heroGuarantee": "9003,10|9001,10",
  "heroRandom": "9002,0|9001,0", "heroCircle": 1, "soldierGuarantee": "9001,10", "soldierRandom": "9003,30|9002,10|9001,0",
  "soldierCircle": 1, "equipGuarantee": "9020,100", "equipRandom": "9021,10", "equipCircle": 1}})";
// Carries the same row id as the normal table on purpose: candidates are pooled by id and
// position, so entries from both tables compete in one draw.
const char* kHigh = R"({"1": {"id": "1", "stageID": "1,10", "heroGuarantee": "9001,10", "heroRandom": "9002,0",
  "heroCircle": 1, "soldierGuarantee": "9001,10", "soldierRandom": "9011,40", "soldierCircle": 1,
  "equipGuarantee": "9001,10", "equipRandom": "9001,10", "equipCircle": 1}})";
// Its id is 21, so asking for id 1 in the main-screen column finds no candidate.
const char* kMain = R"({"21": {"id": "21", "stageID": "1,10", "itemGuarantee": "9001,10", "itemRandom": "9002,10",
  "heroCircle": 1, "type": 1}})";

class WeightedDrawTest : public EconomyTest {
protected:
    void SetUp() override { Tables({{"普通抽取表", kNormal}, {"高级抽取表", kHigh}, {"大厅抽取表", kMain}}); }
    GameBonusManager& Manager() { return GameBonusManager::Instance(); }
    // The reward a draw of (id, position) gives with t.
    std::string Pick(int32_t id, GameBonusPosition position, uint32_t t) {
        source_->values.clear();
        Draws({t});
        auto bonus = Manager().GetBonusItem(id, static_cast<int32_t>(position));
        return bonus ? bonus->BonusType + ":" + std::to_string(bonus->Amount) : "none";
    }
};

class Interceptor : public BonusResultInterceptor<std::string, RewardData> {
public:
    std::shared_ptr<BonusResult<std::string>> answer;
    bool zeroWeights = false;
    // A null answer, the default, means that the normal draw goes ahead.
    std::shared_ptr<BonusResult<std::string>> GetBonusItem(int32_t, int32_t) override { return answer; }
    bool AlterContent(const BonusConfigItem<RewardData>& item, BonusConfigItem<RewardData>& altered) override {
        if (!zeroWeights) return false;
        // Works on a clone, so the weight of 0 is not written into the pool's own entry. Returning
        // true adds the altered item beside the original instead of replacing it.
        altered = item.Clone();
        altered.Weight = 0;
        return true;
    }
};

// Candidates are sorted by weight, and the first whose running total is greater than t wins. The
// soldier totals are 0, 10, 40 and 80: t = 9 gives the 10 entry, t = 10 the 30 entry and t = 40
// the last. The entry of weight 0 cannot win there, because even t = 0 is not below its total of
// 0.
TEST_F(WeightedDrawTest, TheDrawFollowsTheCumulativeWeightsInStableAscendingOrder) {
    struct Case {
        GameBonusPosition position;
        uint32_t t;
        const char* expected;
    };
    const Case cases[] = {
        // weights 0 (9001), 10 (9002), 30 (9003) and the high row's 40 (9011): total 80
        {GameBonusPosition::SoldierRandom, 0, "1:20"},
        {GameBonusPosition::SoldierRandom, 9, "1:20"},
        {GameBonusPosition::SoldierRandom, 10, "1:30"},
        {GameBonusPosition::SoldierRandom, 39, "1:30"},
        {GameBonusPosition::SoldierRandom, 40, "3:5"},
        {GameBonusPosition::SoldierRandom, 79, "3:5"},
        // every weight 0: the first candidate in pool order
        {GameBonusPosition::HeroRandom, 0, "1:20"},
        // equal weights keep the pool order (the high row adds 9001 of weight 10 last)
        {GameBonusPosition::HeroGuarantee, 9, "1:30"},
        {GameBonusPosition::HeroGuarantee, 10, "1:10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pick(1, c.position, c.t), c.expected) << qf::EnumName(c.position) << " t=" << c.t;
    // An unknown id, and below it a known id without entries in that column, both give null and
    // not an error.
    EXPECT_EQ(Pick(99, GameBonusPosition::SoldierRandom, 0), "none");
    EXPECT_EQ(Pick(1, GameBonusPosition::MainViewRandom, 0), "none");
}

TEST_F(WeightedDrawTest, InterceptorsAnswerFirstOrMultiplyTheCandidates) {
    auto first = std::make_shared<Interceptor>();
    auto second = std::make_shared<Interceptor>();
    first->zeroWeights = true;
    Manager().RegisterInterceptor(first);
    Manager().RegisterInterceptor(first);  // once only
    Manager().RegisterInterceptor(second);
    // Candidates 9001 x2 (0, 0), 9002 (0, 10), 9003 (0, 30), 9011 (0, 40): cumulative 0 0 0 10 10 40 40 80.
    EXPECT_EQ(Pick(1, GameBonusPosition::SoldierRandom, 5), "1:20");
    // The totals 40 and 40 are not greater than 45, so the last entry with 80 wins.
    EXPECT_EQ(Pick(1, GameBonusPosition::SoldierRandom, 45), "3:5");
    // The first interceptor still gives no answer, so the second is asked. Its result bypasses the
    // weights, which would have given "1:20" for t = 0.
    second->answer = std::make_shared<GameBonus>("3", 77);
    EXPECT_EQ(Pick(1, GameBonusPosition::SoldierRandom, 0), "3:77");
    Manager().UnregisterInterceptor(first);
    Manager().UnregisterInterceptor(second);
    // With both removed the fixed answer is gone and the pool draws by its own weights again; the
    // copies of weight 0 never changed the odds.
    EXPECT_EQ(Pick(1, GameBonusPosition::SoldierRandom, 45), "3:5");
    EXPECT_EQ(Pick(1, GameBonusPosition::SoldierRandom, 5), "1:20");
}

TEST(WeightAdjustmentTest, TheLimitedFragmentWeightFallsWithTheFragmentsOwned) {
    struct Case {
        int32_t need, count, w, expected;
    };
    // The expected values follow (1 - count / (need - 1)) x w, rounded up and not below 0. For 5,
    // 2, 100 that is (1 - 2/4) x 100 = 50; for 10, 12, 90 it is negative and becomes 0. A need of
    // 1 would divide by zero and is expected to give 0, while a need of 0 divides by -1: (1 + 2) x
    // 10 = 30.
    const Case cases[] = {
        {5, 2, 100, 50}, {10, 4, 90, 51},  // (1 - 4/9) x 90 is 50.0000038 in float
        {10, 9, 90, 0},  {10, 12, 90, 0},  {1, 0, 90, 0}, {1, 5, 90, 0}, {0, 2, 10, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameBonusFactory::AdjustedWeight(c.need, c.count, c.w), c.expected)
            << c.need << " " << c.count << " " << c.w;
}

TEST_F(WeightedDrawTest, TheOstrelFragmentsReloadThePoolAndSoldierFragmentsDoNot) {
    qf::ScopedLogCapture log;
    BonusAdjust::Instance();
    qf::RunFrames(1);  // the adjuster subscribes when it starts
    // One adjustment line per pool load: the pool holds one Ostrel fragment entry of weight 100.
    auto loads = [&] {
        size_t n = 0;
        // rfind with position 0 tests for a prefix, and the bool adds 0 or 1. The new weight is
        // left out of the match because it depends on the fragments owned.
        for (const auto& text : log->texts()) n += text.rfind("调整OstrelFragment权重，100 -> ", 0) == 0;
        return n;
    };
    Pick(1, GameBonusPosition::EquipmentGuarantee, 0);
    Pick(1, GameBonusPosition::EquipmentGuarantee, 0);
    // Two draws, one load: the second draw used the pool already in memory.
    EXPECT_EQ(loads(), 1u);
    Soldiers().ObtainChip("10000", 3);
    // Drawing again before counting makes sure that a reload put off until the next draw would be
    // seen.
    Pick(1, GameBonusPosition::EquipmentGuarantee, 0);
    EXPECT_EQ(loads(), 1u);
    Heroes().ObtainChip("20001", 1);
    Pick(1, GameBonusPosition::EquipmentGuarantee, 0);
    EXPECT_EQ(loads(), 2u);
    // An adjuster made again after a world reset adds no second handler.
    const size_t handlers = EventManager::Instance().ListenerCount(EventDictionary::英雄碎片改变);
    // The reset takes the adjuster away, and the new one again needs a frame before it subscribes;
    // without that frame the count below would prove nothing.
    qf::ResetWorld();
    BonusAdjust::Instance();
    qf::RunFrames(1);
    EXPECT_EQ(EventManager::Instance().ListenerCount(EventDictionary::英雄碎片改变), handlers);
    EXPECT_EQ(BonusAdjust::不能抽的碎片(), (std::vector<std::string>{"20001"}));  // only Ostrel has a mapping row
}

}  // namespace
