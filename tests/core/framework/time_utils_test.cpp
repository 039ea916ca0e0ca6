/*
 * Pins the texts and numbers that TimeUtils returns for durations, unit words and timestamps. The
 * first two tests pass plain values in, while the last installs a fake clock for its own scope,
 * because the timestamp calls read whichever clock is installed.
 */
#include "core/framework/time_utils.h"

#include <gtest/gtest.h>

#include "engine/base/wall_clock.h"

namespace {

struct DisplayCase {
    int32_t seconds;
    int32_t type;
    const char* text;
};

TEST(TimeUtilsTest, DisplayStringsCoverEveryRange) {
    // Below a minute the minutes read 00, and from there to an hour they are unpadded: 307 = 5 x
    // 60 + 7 gives 5:07. The worded form drops zero minutes below a day but keeps them beside a
    // day count, as 7200 and 90000 show.
    const DisplayCase cases[] = {
        {0, 0, "00:00"},
        {59, 0, "00:59"},
        {59, 1, "00:59"},
        {-1, 0, "00:-01"},
        {-1, 1, "00:-01"},
        {60, 1, "1:00"},
        {307, 0, "5:07"},
        {600, 0, "10:00"},
        {600, 1, "10:00"},
        {3599, 1, "59:59"},
        {3600, 0, "01:00:00"},
        {3600, 1, "1小时"},
        {3661, 1, "1小时1分钟"},
        {3601, 0, "01:00:01"},
        {43210, 0, "12:00:10"},
        {43210, 1, "12小时"},
        {45296, 0, "12:34:56"},
        {45296, 1, "12小时34分钟"},
        {86399, 1, "23小时59分钟"},
        {7200, 1, "2小时"},
        {7500, 1, "2小时5分钟"},
        {86399, 0, "23:59:59"},
        {86400, 0, "24:00:00"},
        {86400, 1, "1天"},
        {86460, 1, "1天0小时1分钟"},
        {90000, 1, "1天1小时0分钟"},
        {90061, 0, "25:01:01"},
        // Types other than 0 and 1 take the worded form from an hour on, every day included.
        {3661, 2, "1小时1分钟"},
        {86400, 7, "1天"},
        {2147483647, 0, "596523:14:07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtils::TimeToDisplayString(c.seconds, c.type), c.text) << c.seconds << " type " << c.type;
    }
}

TEST(TimeUtilsTest, ChineseWordsAndPassThrough) {
    EXPECT_EQ(TimeUtils::GetChinese("day"), "天");
    EXPECT_EQ(TimeUtils::GetChinese("hour"), "小时");
    EXPECT_EQ(TimeUtils::GetChinese("minute"), "分钟");
    // A word without an entry comes back unchanged, and the match is case-sensitive.
    EXPECT_EQ(TimeUtils::GetChinese("second"), "second");
    EXPECT_EQ(TimeUtils::GetChinese("Day"), "Day");
}

TEST(TimeUtilsTest, TimestampsFollowTheInstalledClock) {
    auto clock = std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 3, 5, 8, 30, 15), 8 * 3600);
    qf::ScopedWallClock scoped(clock);
    EXPECT_EQ(TimeUtils::GetDateTimeString(), "2024-03-05 08:30:15");
    // 2024-03-05 00:30:15 UTC.
    EXPECT_EQ(TimeUtils::GetTimestampSeconds(), 1709598615);
    // Part seconds are cut, not rounded: 615.75 still ends in 615.
    clock->Advance(0.75);
    EXPECT_EQ(TimeUtils::GetTimestampSeconds(), 1709598615);
    EXPECT_EQ(TimeUtils::GetBigBangDateTime().ToText(), "1970-01-01 00:00:00");
    EXPECT_DOUBLE_EQ(TimeUtils::FromBigBang(qf::LocalDateTime::FromFields(1970, 1, 2, 0, 0, 1)), 86401.0);
}

}  // namespace
