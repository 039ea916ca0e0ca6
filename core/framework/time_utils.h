#pragma once
// Timestamps and the countdown texts shown on buttons, boxes and cards.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/wall_clock.h"

class TimeUtils {
public:
    static constexpr std::string_view kTypeName = "TimeUtils";

    // 1970-01-01 00:00:00, the origin of every timestamp.
    static const qf::LocalDateTime BigBang;

    // The local now as "yyyy-MM-dd HH:mm:ss".
    static std::string GetDateTimeString();
    // Whole seconds from 1970-01-01 00:00:00 UTC to now, the fraction dropped.
    static int64_t GetTimestampSeconds();
    // Seconds from 1970-01-01 00:00:00 to `t` (naive local fields).
    static double FromBigBang(const qf::LocalDateTime& t);
    static qf::LocalDateTime GetBigBangDateTime();

    // Display word of "day", "hour" and "minute"; any other text unchanged.
    static std::string GetChinese(std::string_view english);

    // Display text of `t` seconds. Type 0 is the clock form ("5:07", "01:00:00", "25:01:01"),
    // type 1 the worded form ("2小时5分钟", "1天").
    static std::string TimeToDisplayString(int32_t t, int32_t type);
};
