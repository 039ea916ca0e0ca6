#include "core/framework/time_utils.h"

namespace {

constexpr int32_t kSecondsPerDay = 86400;

// Two digits with the sign kept in front, as "07" or "-01".
std::string TwoDigits(int64_t v) {
    std::string sign;
    if (v < 0) {
        sign = "-";
        v = -v;
    }
    std::string digits = std::to_string(v);
    if (digits.size() < 2) digits.insert(0, "0");
    return sign + digits;
}

std::string Compose(int32_t t, int32_t type) {
    const int64_t v = t;
    if (v >= kSecondsPerDay) {
        const int64_t days = v / kSecondsPerDay;
        const int64_t hours = (v % kSecondsPerDay) / 3600;
        const int64_t minutes = (v % 3600) / 60;
        const int64_t seconds = v % 60;
        if (type == 0) {
            return std::to_string(days * 24 + hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
        }
        std::string text = std::to_string(days) + "天";
        if (hours == 0 && minutes == 0) return text;
        return text + std::to_string(hours) + "小时" + std::to_string(minutes) + "分钟";
    }
    if (v >= 3600) {
        const int64_t hours = v / 3600;
        const int64_t minutes = (v % 3600) / 60;
        const int64_t seconds = v % 60;
        if (type == 0) return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
        std::string text = std::to_string(hours) + "小时";
        if (minutes >= 1) text += std::to_string(minutes) + "分钟";
        return text;
    }
    if (v >= 60) return std::to_string(v / 60) + ":" + TwoDigits(v % 60);
    return "00:" + TwoDigits(v % 60);
}

}  // namespace

const qf::LocalDateTime TimeUtils::BigBang = qf::LocalDateTime::bigBang();

std::string TimeUtils::GetDateTimeString() {
    return qf::WallClock::current().localNow().ToText();
}

int64_t TimeUtils::GetTimestampSeconds() {
    return qf::WallClock::current().UnixSeconds();
}

double TimeUtils::FromBigBang(const qf::LocalDateTime& t) {
    return t - qf::LocalDateTime::bigBang();
}

qf::LocalDateTime TimeUtils::GetBigBangDateTime() {
    return qf::LocalDateTime::bigBang();
}

std::string TimeUtils::GetChinese(std::string_view english) {
    if (english == "day") return "天";
    if (english == "hour") return "小时";
    if (english == "minute") return "分钟";
    return std::string(english);
}

std::string TimeUtils::TimeToDisplayString(int32_t t, int32_t type) {
    // Built on each call: a few short strings, far below a frame, and no one-off stall the first time a countdown
    // shows (a table of both forms for every second of a day took two frames to build).
    return Compose(t, type);
}
