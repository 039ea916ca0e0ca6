/*
 * Checks which table row a lucky draw uses for a stage, how many rounds it runs, what replaces an
 * empty result and which reason is credited. The tests install small draw tables, start a run and
 * put the random numbers into source_->values, so that results are fixed. The Draw helper holds
 * the returned rewards against those credited through the base fixture and folds both into one
 * text, which the case table compares. Incomplete tables are covered at the end with a fixture
 * that installs nothing by itself.
 */
#include <gtest/gtest.h>

#include "economy/draw/lucky_draw_base.h"
#include "support/economy_test_support.h"

namespace {

using Mode = LuckyDrawBase::Mode;

// In this data 9001, 9002 and 9003 give 10, 20 and 30 of type "1", 9011 gives 5 of type "3", and
// 9000 gives an amount of 0. Row 2 puts 9000 in its hero and equipment random columns to force the
// fallback, and has different rounds for soldiers (3) and equipment (2), so a mixed-up column
// shows in the count.
const char* kNormal = R"({
 "1": {"id": "1", "stageID": "1,10", "heroGuarantee": "9001,10", "heroRandom": "9001,10", "heroCircle": 1,
       "soldierGuarantee": "9001,10", "soldierRandom": "9001,10", "soldierCircle": 1, "equipGuarantee": "9001,10",
       "equipRandom": "9001,10", "equipCircle": 1},
 "2": {"id": "2", "stageID": "11,30", "heroGuarantee": "9011,10", "heroRandom": "9000,10", "heroCircle": 1,
       "soldierGuarantee": "9001,10", "soldierRandom": "9001,10|9002,10|9003,10", "soldierCircle": 3,
       "equipGuarantee": "9001,10", "equipRandom": "9000,10", "equipCircle": 2}})";
// heroCircle 0 is the case of a valid row that runs no round at all.
const char* kHigh = R"({
 "5": {"id": "5", "stageID": "1,100", "heroGuarantee": "9001,10", "heroRandom": "9001,10", "heroCircle": 0,
       "soldierGuarantee": "9001,10", "soldierRandom": "9001,10", "soldierCircle": 2, "equipGuarantee": "9001,10",
       "equipRandom": "9001,10", "equipCircle": 1}})";
// Both rows cover the same stages, so only the type can decide between them.
const char* kMain = R"({
 "21": {"id": "21", "stageID": "1,3", "itemGuarantee": "9011,10", "itemRandom": "9001,10", "heroCircle": 3, "type": 1},
 "22": {"id": "22", "stageID": "1,3", "itemGuarantee": "9011,10", "itemRandom": "9002,10", "heroCircle": 5, "type": 2}})";

class LuckyDrawTest : public economytest::EconomyTest {
protected:
    void SetUp() override {
        Tables({{"普通抽取表", kNormal}, {"高级抽取表", kHigh}, {"大厅抽取表", kMain}});
        StartRun();
    }
    // The credited rewards as "item:amount" and their reasons.
    std::string Draw(GameBonusPosition position, Mode mode, int32_t stage) {
        // Cleared first, so that index i below means the same reward in the returned and the
        // credited list.
        rewards.clear();
        reasons.clear();
        auto drawn = LuckyDrawBase::LuckyDraw(position, mode, stage);
        std::string text;
        for (size_t i = 0; i < drawn.size(); ++i) {
            // Compares pointers: the credited reward is the very object returned. at() throws if
            // fewer were credited than returned.
            EXPECT_EQ(drawn[i], rewards.at(i));  // credited, in draw order
            text += (i ? " " : "") + drawn[i]->BonusType + ":" + std::to_string(drawn[i]->Amount) + "@" + reasons[i];
        }
        // Catches rewards that were credited but not returned.
        EXPECT_EQ(drawn.size(), rewards.size());
        return text;
    }
};

// One table for the choice of row, the rounds, the fallback and the reason. With soldier weights
// of 10 each, the numbers 0, 10 and 20 fall into the first, second and third entry, giving 10, 20
// and 30.
TEST_F(LuckyDrawTest, RowsRoundsFallbacksAndReasons) {
    struct Case {
        GameBonusPosition position;
        Mode mode;
        int32_t stage;
        std::vector<uint32_t> draws;
        const char* expected;
    };
    const Case cases[] = {
        // stage 40 lies past both ranges: the last row; three rounds in draw order
        {GameBonusPosition::SoldierRandom, Mode::Normal, 40, {0, 10, 20},
         "1:10@2_SoldierRandom 1:20@2_SoldierRandom 1:30@2_SoldierRandom"},
        // an amount-0 draw is replaced from the guarantee column; the reason still names the column asked for
        {GameBonusPosition::HeroRandom, Mode::Normal, 12, {0, 0}, "3:5@2_HeroRandom"},
        {GameBonusPosition::EquipmentRandom, Mode::Normal, 12, {}, "1:10@2_EquipmentRandom 1:10@2_EquipmentRandom"},
        // circle 0
        {GameBonusPosition::HeroRandom, Mode::High, 1, {}, ""},
        // a Guarantee column has one round
        {GameBonusPosition::HeroGuarantee, Mode::Normal, 12, {}, "3:5@2_HeroGuarantee"},
        // main-screen rows by box type, their heroCircle rounds whatever the column
        {GameBonusPosition::MainViewRandom, Mode::Main, 2, {}, "1:10@21_MainViewRandom 1:10@21_MainViewRandom 1:10@21_MainViewRandom"},
        {GameBonusPosition::MainViewRandom, Mode::MainHigh, 9, {},
         "1:20@22_MainViewRandom 1:20@22_MainViewRandom 1:20@22_MainViewRandom 1:20@22_MainViewRandom "
         "1:20@22_MainViewRandom"},
    };
    for (const Case& c : cases) {
        // Replaces what an earlier case left over. Cases without numbers either run no round or
        // draw from columns with one candidate, where the number makes no difference.
        source_->values.assign(c.draws.begin(), c.draws.end());
        EXPECT_EQ(Draw(c.position, c.mode, c.stage), c.expected)
            << qf::EnumName(c.position) << " " << qf::EnumName(c.mode) << " stage " << c.stage;
    }
}

TEST_F(LuckyDrawTest, EmptyRoundsAreLoggedAndStageZeroIsThePlayersStage) {
    qf::ScopedLogCapture log;
    // Normal rows have no main-screen column: every round is empty (two rounds by equipCircle).
    EXPECT_EQ(Draw(GameBonusPosition::MainViewRandom, Mode::Normal, 12), "");
    // One message for each of the two rounds, naming row 2 and the column asked for.
    EXPECT_EQ(log->Count("抽到了空的结果:2, MainViewRandom"), 2u);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 2u);
    // Stage 11 is the first stage of row 2. A draw that took 0 literally would not land there, and
    // the reasons would not begin with "2_".
    Prefs().Stage.Set(11);
    source_->values.assign({10, 0, 0});
    EXPECT_EQ(Draw(GameBonusPosition::SoldierRandom, Mode::Normal, 0),
              "1:20@2_SoldierRandom 1:10@2_SoldierRandom 1:10@2_SoldierRandom");
}

// Has no SetUp of its own, so the test can install an incomplete table before the run starts.
class MainDrawRowsTest : public economytest::EconomyTest {};

TEST_F(MainDrawRowsTest, AMissingMainRowTypeDrawsNothing) {
    Tables({{"大厅抽取表", R"({"21": {"id": "21", "stageID": "1,3", "itemGuarantee": "9011,10",
        "itemRandom": "9001,10", "heroCircle": 3, "type": 1}})"}});
    StartRun();
    qf::ScopedLogCapture log;
    // A missing type does not fall back to the row of the other type, even though stage 1 lies in
    // its range.
    EXPECT_TRUE(LuckyDrawBase::LuckyDraw(GameBonusPosition::MainViewRandom, Mode::MainHigh, 1).empty());
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "LuckyDraw: no main-screen draw row of type 2"));
    // A stage past every row of the type: the last row of that type.
    EXPECT_EQ(LuckyDrawBase::LuckyDraw(GameBonusPosition::MainViewRandom, Mode::Main, 50).size(), 3u);
    // Counts over both draws, so it also shows that the failed one credited nothing.
    EXPECT_TRUE(rewards.size() == 3u);
}

}  // namespace
