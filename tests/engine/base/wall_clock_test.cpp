/*
 * Checks a date-time value type and the clocks that supply it. The value tests turn fields or text
 * into values and compare whole results, so one wrong field fails the comparison. The clock tests
 * either install a clock for a scope and read it back through the static calls, or drive a clock
 * object directly. Only the last test reads the real system time, so it allows a tolerance where
 * the others expect exact values.
 */
#include "engine/base/wall_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/base/errors.h"

namespace {

using qf::LocalDateTime;

// The defaults make At(2024, 3, 10) midnight of that day. Fields go on unchecked, so an impossible
// date throws out of FromFields.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return LocalDateTime::FromFields(y, mo, d, h, mi, s, ms);
}

TEST(LocalDateTimeTest, TextRoundTripsExactly) {
    for (const char* text : {"1970-01-01 00:00:00", "2024-02-29 23:59:59", "0001-01-01 00:00:00", "9999-12-31 23:59:59",
                             "2026-07-04 09:05:03"}) {
        EXPECT_EQ(LocalDateTime::Parse(text).ToText(), text);
    }
    // The text has no milliseconds and cuts them off: 999 ms does not round second 9 up to 10.
    EXPECT_EQ(At(2024, 3, 5, 7, 8, 9, 999).ToText(), "2024-03-05 07:08:09");
    EXPECT_EQ(LocalDateTime::bigBang().ToText(), "1970-01-01 00:00:00");
    EXPECT_EQ(LocalDateTime::minValue().ToText(), "0001-01-01 00:00:00");
}

TEST(LocalDateTimeTest, ParseRefusesAnyOtherForm) {
    for (const char* bad : {"", "2023-02-29 00:00:00", "2024-1-01 00:00:00", "2024-01-01T00:00:00",
                            "2024-01-01 24:00:00", "2024-01-01 00:60:00", "2024-13-01 00:00:00", "0000-01-01 00:00:00",
                            " 2024-01-01 00:00:00", "2024-01-01 00:00:00 ", "2024-01-01 00:00", "2024/01/01 00:00:00",
                            "2024-01-01 00:00:00.5", "１９７０-01-01 00:00:00"}) {
        EXPECT_THROW(LocalDateTime::Parse(bad), qf::FormatError) << bad;
        LocalDateTime keep = LocalDateTime::bigBang();
        // A refused parse reports false and leaves keep equal to the value it was given.
        EXPECT_FALSE(LocalDateTime::TryParse(bad, keep));
        EXPECT_EQ(keep, LocalDateTime::bigBang());
    }
}

TEST(LocalDateTimeTest, DifferencesAndAdditionsUseNaiveFields) {
    EXPECT_EQ(At(2024, 3, 1) - At(2024, 2, 28), 2 * 86400.0);  // leap year
    EXPECT_EQ(At(2025, 1, 1) - At(2024, 12, 31, 23, 59, 59, 500), 0.5);
    EXPECT_EQ(At(2024, 1, 1) - At(2024, 1, 2), -86400.0);
    // A spring-forward night still counts two hours between 01:00 and 03:00.
    EXPECT_EQ(At(2024, 3, 31, 3) - At(2024, 3, 31, 1), 7200.0);
    // There are 719162 days between the two dates, and 719162 * 86400 = 62135596800, which a
    // double holds exactly.
    EXPECT_EQ(At(1970, 1, 1) - LocalDateTime::minValue(), 62135596800.0);

    EXPECT_EQ(At(2024, 2, 28, 23).AddSeconds(3600 * 2.5), At(2024, 2, 29, 1, 30));
    // Halves round away from zero on both sides: -0.5 ms becomes -1 ms here, and 1234.5 ms becomes
    // 1235 ms below.
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(-0.0005), At(2023, 12, 31, 23, 59, 59, 999));  // rounded to the millisecond
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(1.2345), At(2024, 1, 1, 0, 0, 1, 235));
    // Leaving the range at either end throws; the value neither wraps nor sticks at the limit.
    EXPECT_THROW(LocalDateTime::minValue().AddSeconds(-1), qf::ArgumentError);
    EXPECT_THROW(LocalDateTime::maxValue().AddSeconds(1), qf::ArgumentError);
    EXPECT_THROW(At(2024, 1, 1).AddSeconds(std::nan("")), qf::ArgumentError);
    EXPECT_THROW(At(2024, 2, 30), qf::ArgumentError);

    EXPECT_TRUE(At(2024, 5, 6, 23, 59).SameDate(At(2024, 5, 6)));
    EXPECT_FALSE(At(2024, 5, 6).SameDate(At(2024, 5, 7)));
    EXPECT_LT(LocalDateTime::minValue(), LocalDateTime::bigBang());
    EXPECT_LT(At(2024, 5, 6, 1), At(2024, 5, 6, 1, 0, 0, 1));
}

TEST(WallClockTest, FakeClockDrivesNowTodayAndUnixSeconds) {
    // The second argument is the UTC offset in seconds, so UTC is 15:30:05 minus 8 hours,
    // 07:30:05.
    auto fake = std::make_shared<qf::FakeWallClock>(At(2024, 3, 10, 15, 30, 5), 8 * 3600);
    qf::ScopedWallClock use(fake);
    EXPECT_EQ(LocalDateTime::now(), At(2024, 3, 10, 15, 30, 5));
    EXPECT_EQ(LocalDateTime::today(), At(2024, 3, 10));
    EXPECT_EQ(qf::WallClock::current().utcNow(), At(2024, 3, 10, 7, 30, 5));
    const int64_t unix = 1710055805;  // 2024-03-10 07:30:05 UTC
    EXPECT_EQ(qf::WallClock::current().UnixSeconds(), unix);
    fake->Advance(0.9);
    EXPECT_EQ(qf::WallClock::current().UnixSeconds(), unix);  // the fraction is dropped
    // 0.9 and 0.1 add up to a whole second, so the clock has to keep the fraction that UnixSeconds
    // leaves out.
    fake->Advance(0.1);
    EXPECT_EQ(qf::WallClock::current().UnixSeconds(), unix + 1);
    // 15:30:06 plus 9 hours is 00:30:06 on the next day.
    fake->Advance(9 * 3600);
    EXPECT_EQ(LocalDateTime::today(), At(2024, 3, 11));
}

TEST(WallClockTest, GameTimeClockRunsOnFromItsStart) {
    double elapsed = 0;
    // The clock calls the lambda for elapsed seconds, and the capture by reference lets the
    // assignment below move it. Offset 0 makes local time equal UTC.
    auto clock = std::make_shared<qf::GameTimeWallClock>(
        At(2024, 1, 1), [&] { return elapsed; }, 0);
    EXPECT_EQ(clock->UnixSeconds(), 1704067200);
    elapsed = 90.5;
    EXPECT_EQ(clock->localNow(), At(2024, 1, 1, 0, 1, 30, 500));
    EXPECT_EQ(clock->UnixSeconds(), 1704067290);
}

TEST(WallClockTest, SystemClockAgreesWithTheOperatingSystem) {
    qf::SystemWallClock clock;
    int64_t before = static_cast<int64_t>(std::time(nullptr));
    int64_t now = clock.UnixSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 2);
    // The two clock readings happen at slightly different moments, so the skew is near zero but
    // not exactly zero.
    double skew = (clock.localNow() - clock.utcNow()) - qf::SystemUtcOffsetAt(clock.localNow());
    EXPECT_LT(std::abs(skew), 5.0);
}

}  // namespace
