/*
 * Checks how time away from the game is measured and how it turns into income. The clock cases
 * move a fake wall clock and read the manager's two timestamps back from an in-memory store, so
 * hours pass without waiting. The income case needs no fixture, as it passes the seconds and rates
 * straight in.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "economy/offline/offline_bonus_manager.h"
#include "engine/base/wall_clock.h"
#include "engine/content/kv_store.h"
#include "support/fresh_process.h"

namespace {

class OfflineClockTest : public ::testing::Test {
protected:
    void SetUp() override { FreshGameProcess(); }
    void TearDown() override { FreshGameProcess(); }
    OfflineBonusManager& Offline() { return OfflineBonusManager::Instance(); }

    qf::ScopedMemoryStore store_;
    // Declared before wall_, because members are initialised in declaration order and wall_ takes
    // this clock.
    std::shared_ptr<qf::FakeWallClock> clock_ =
        std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 6, 1, 10, 0, 0));
    qf::ScopedWallClock wall_{clock_};
};

TEST_F(OfflineClockTest, AFirstReadStampsBothClocksAndTimeCountsFromTheCollectionUpToTheCap) {
    const auto now = static_cast<int32_t>(clock_->UnixSeconds());
    EXPECT_EQ(Offline().GetOfflineTime(28800), 0);
    EXPECT_EQ(store_->GetInt("GotRewardsTimestamp"), now);
    EXPECT_EQ(store_->GetInt("ApplicationLeftTimestamp"), now);

    clock_->Advance(2 * 3600);
    Offline().OnLeftApplication();
    EXPECT_EQ(store_->GetInt("ApplicationLeftTimestamp"), now + 7200);
    EXPECT_EQ(store_->GetInt("GotRewardsTimestamp"), now);  // leaving does not restart the income
    EXPECT_EQ(Offline().GetOfflineTime(28800), 7200);
    clock_->Advance(18 * 3600);
    // 2 h and 18 h make 72000 s since the last collection, so the cap of 28800 s applies.
    EXPECT_EQ(Offline().GetOfflineTime(28800), 28800);  // 20 h away pays 8 h

    Offline().OnRewardsApplied();
    EXPECT_EQ(Offline().GetOfflineTime(28800), 0);
    EXPECT_EQ(store_->GetInt("ApplicationLeftTimestamp"), store_->GetInt("GotRewardsTimestamp"));

    clock_->Advance(-600);  // the clock set back
    // The cap bounds the time only from above, so a negative span comes back as it is.
    // OfflineIncome::For is what turns it into zero income.
    EXPECT_EQ(Offline().GetOfflineTime(28800), -600);
}

TEST(OfflineIncomeTest, HoursTimesRatesRoundHalvesToEvenAndNeverGoNegative) {
    struct Case {
        int32_t seconds, gold, diamonds;
        int64_t wantGold, wantDiamonds;
    };
    // The first two rows fix the rounding together: truncation would give 1 for 1.5, and rounding
    // halves up would give 3 for 2.5.
    const Case cases[] = {
        {5400, 100, 1, 150, 2},   // 1.5 h: 1.5 diamonds round to the even 2
        {9000, 100, 1, 250, 2},   // 2.5 h: 2.5 rounds to 2
        {7200, 120, 1, 240, 2},
        {3600, 60, 1, 60, 1},
        {0, 100, 1, 0, 0},
        {-600, 100, 1, 0, 0},     // a clock set back takes nothing away
    };
    for (const Case& c : cases) {
        const OfflineIncome income = OfflineIncome::For(c.seconds, c.gold, c.diamonds);
        EXPECT_EQ(income.gold, c.wantGold) << c.seconds;
        EXPECT_EQ(income.diamonds, c.wantDiamonds) << c.seconds;
    }
}

}  // namespace
