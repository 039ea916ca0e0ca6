/*
 * Converts between date and time fields and two millisecond counts, one from 0001-01-01 and one
 * from the Unix epoch, and builds the system, fake and game-time clocks on that arithmetic. Fields
 * become a day number plus the milliseconds of the day, and kEpochMs shifts between the two
 * counts. The fake and game-time clocks hold a UTC instant and add a fixed offset to get local
 * fields, while the system clock asks localtime_r. LocalDateTime::now() reads whichever clock sits
 * in one mutex-guarded slot, which ScopedWallClock swaps and later restores.
 */
#include "engine/base/wall_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/base/errors.h"

namespace qf {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (the well-known era/day-of-era computation).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counts years from March, so a leap day falls at the end of its year and needs no special
    // case. 2024-02-29 becomes year 2023, day-of-year 365, and ends as day 19782.
    y -= m <= 2;
    // Division truncates toward zero, so the shift by 399 is what rounds negative years down to
    // their era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, using the same March-based year. Day 19782 gives era 5, year-of-era
// 23, day-of-year 365 and month index 11, which is 2024-02-29 once January and February move to
// the next year.
void CivilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int32_t>(y + (month <= 2));
}

bool IsLeap(int32_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int32_t DaysInMonth(int32_t y, int32_t m) {
    static const int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool FieldsValid(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t ms) {
    // The month test must come before DaysInMonth, which indexes its table with m - 1;
    // short-circuiting keeps a month such as 0 or 13 away from it.
    return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 && h <= 23 &&
           mi >= 0 && mi <= 59 && s >= 0 && s <= 59 && ms >= 0 && ms <= 999;
}

constexpr int64_t kMinDays = DaysFromCivil(1, 1, 1);
// Milliseconds from MinValue to the Unix epoch.
constexpr int64_t kEpochMs = -kMinDays * kMsPerDay;
// The + 1 counts the last day in full and the - 1 steps back to its final millisecond,
// 23:59:59.999.
constexpr int64_t kMaxTotalMs = (DaysFromCivil(9999, 12, 31) - kMinDays + 1) * kMsPerDay - 1;

// Rounds toward negative infinity where plain division truncates: -1 ms over 1000 gives second -1,
// not 0, so instants before 1970 land in the right second.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

LocalDateTime FromUnixMs(int64_t unixMs) {
    return LocalDateTime::FromTotalMilliseconds(unixMs + kEpochMs);
}
int64_t ToUnixMs(const LocalDateTime& t) {
    return t.totalMilliseconds() - kEpochMs;
}

int64_t SystemUnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::mutex g_clockMutex;
// Creates the system clock on first use. Callers hold g_clockMutex while they read or replace the
// slot.
std::shared_ptr<IWallClock>& ClockSlot() {
    static std::shared_ptr<IWallClock> clock = std::make_shared<SystemWallClock>();
    return clock;
}

}  // namespace

LocalDateTime LocalDateTime::FromFields(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                        int32_t second, int32_t millisecond) {
    if (!FieldsValid(year, month, day, hour, minute, second, millisecond))
        throw ArgumentError("date and time fields out of range");
    return LocalDateTime{year, month, day, hour, minute, second, millisecond};
}

LocalDateTime LocalDateTime::now() {
    return WallClock::current().localNow();
}
LocalDateTime LocalDateTime::today() {
    return now().date();
}
LocalDateTime LocalDateTime::minValue() {
    return LocalDateTime{};
}
LocalDateTime LocalDateTime::maxValue() {
    return LocalDateTime{9999, 12, 31, 23, 59, 59, 999};
}
LocalDateTime LocalDateTime::bigBang() {
    return LocalDateTime{1970, 1, 1, 0, 0, 0, 0};
}

int64_t LocalDateTime::totalMilliseconds() const {
    // The fields are public and can be set without FromFields, so they are checked again before
    // the arithmetic.
    if (!FieldsValid(year, month, day, hour, minute, second, millisecond))
        throw ArgumentError("date and time fields out of range");
    int64_t days = DaysFromCivil(year, month, day) - kMinDays;
    return days * kMsPerDay + ((int64_t{hour} * 60 + minute) * 60 + second) * 1000 + millisecond;
}

LocalDateTime LocalDateTime::FromTotalMilliseconds(int64_t ms) {
    // With negatives rejected here, the divisions and remainders below need no floor correction.
    // 90061001 ms splits into day 1 and 01:01:01.001, giving 0001-01-02.
    if (ms < 0 || ms > kMaxTotalMs) throw ArgumentError("date and time out of range");
    LocalDateTime t;
    int64_t days = ms / kMsPerDay;
    int64_t rest = ms % kMsPerDay;
    CivilFromDays(days + kMinDays, t.year, t.month, t.day);
    t.millisecond = static_cast<int32_t>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int32_t>(rest % 60);
    rest /= 60;
    t.minute = static_cast<int32_t>(rest % 60);
    t.hour = static_cast<int32_t>(rest / 60);
    return t;
}

LocalDateTime LocalDateTime::AddSeconds(double seconds) const {
    double ms = std::round(seconds * 1000.0);  // half away from zero
    // Converting a NaN or too large double to int64_t is undefined, so the bound is tested before
    // the cast. It also keeps the sum below from overflowing; FromTotalMilliseconds then rejects a
    // sum outside the calendar.
    if (!std::isfinite(ms) || std::fabs(ms) > static_cast<double>(kMaxTotalMs))
        throw ArgumentError("added time out of range");
    return FromTotalMilliseconds(totalMilliseconds() + static_cast<int64_t>(ms));
}

LocalDateTime LocalDateTime::date() const {
    return LocalDateTime{year, month, day, 0, 0, 0, 0};
}

bool LocalDateTime::SameDate(const LocalDateTime& other) const {
    return year == other.year && month == other.month && day == other.day;
}

double LocalDateTime::operator-(const LocalDateTime& other) const {
    return static_cast<double>(totalMilliseconds() - other.totalMilliseconds()) / 1000.0;
}

std::string LocalDateTime::ToText() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

bool LocalDateTime::TryParse(std::string_view text, LocalDateTime& out) {
    // "yyyy-MM-dd HH:mm:ss"
    static constexpr std::string_view pattern = "dddd-dd-dd dd:dd:dd";
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        // A 'd' in the pattern demands an ASCII digit, and other characters must match exactly.
        // This lets num subtract '0' without checks of its own.
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    auto num = [&](size_t at, size_t len) {
        int32_t v = 0;
        for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    LocalDateTime t{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2), 0};
    // The shape alone admits impossible dates: "2023-02-29 00:00:00" matches the pattern but fails
    // here. `out` is written only after both tests pass.
    if (!FieldsValid(t.year, t.month, t.day, t.hour, t.minute, t.second, 0)) return false;
    out = t;
    return true;
}

LocalDateTime LocalDateTime::Parse(std::string_view text) {
    LocalDateTime t;
    if (!TryParse(text, t))
        throw FormatError("'" + std::string(text) + "' is not a date and time of the form yyyy-MM-dd HH:mm:ss");
    return t;
}

int64_t SystemWallClock::UnixSeconds() {
    return FloorDiv(SystemUnixMs(), 1000);
}

LocalDateTime SystemWallClock::localNow() {
    int64_t ms = SystemUnixMs();
    std::time_t secs = static_cast<std::time_t>(FloorDiv(ms, 1000));
    std::tm tm{};
    // Falls back to UTC fields if the zone conversion fails.
    if (!localtime_r(&secs, &tm)) return FromUnixMs(ms);
    // A leap second reported as 60 is held at 59 to satisfy FieldsValid. The millisecond is the
    // remainder from the floored second, so it stays in 0..999 even before 1970: -1 ms gives 999.
    LocalDateTime t{tm.tm_year + 1900,
                    tm.tm_mon + 1,
                    tm.tm_mday,
                    tm.tm_hour,
                    tm.tm_min,
                    tm.tm_sec > 59 ? 59 : tm.tm_sec,
                    static_cast<int32_t>(ms - FloorDiv(ms, 1000) * 1000)};
    return t;
}

LocalDateTime SystemWallClock::utcNow() {
    return FromUnixMs(SystemUnixMs());
}

int32_t SystemUtcOffsetAt(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // A negative value asks mktime to work out whether daylight saving applies at that local time.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return 0;
    std::tm resolved{};
    if (!localtime_r(&t, &resolved)) return 0;
    return static_cast<int32_t>(resolved.tm_gmtoff);
}

FakeWallClock::FakeWallClock(LocalDateTime local, int32_t utcOffsetSeconds) {
    Set(local, utcOffsetSeconds);
}

void FakeWallClock::Set(LocalDateTime local, int32_t utcOffsetSeconds) {
    offsetSeconds_ = utcOffsetSeconds;
    // Local time minus the eastward offset is UTC: 02:00 with an offset of 7200 is stored as 00:00
    // UTC.
    unixMs_ = ToUnixMs(local) - int64_t{utcOffsetSeconds} * 1000;
}

// Moves the instant only; the offset from the last Set still shapes localNow().
void FakeWallClock::SetUnixMilliseconds(int64_t unixMs) {
    unixMs_ = unixMs;
}

// Rounds to the nearest millisecond, and a negative amount moves the clock back.
void FakeWallClock::Advance(double seconds) {
    double ms = std::round(seconds * 1000.0);
    if (!std::isfinite(ms) || std::fabs(ms) > static_cast<double>(kMaxTotalMs))
        throw ArgumentError("advance out of range");
    unixMs_ += static_cast<int64_t>(ms);
}

int64_t FakeWallClock::UnixSeconds() {
    return FloorDiv(unixMs_, 1000);
}
LocalDateTime FakeWallClock::localNow() {
    return FromUnixMs(unixMs_ + int64_t{offsetSeconds_} * 1000);
}
LocalDateTime FakeWallClock::utcNow() {
    return FromUnixMs(unixMs_);
}

GameTimeWallClock::GameTimeWallClock(LocalDateTime start, std::function<double()> elapsedSeconds,
                                     std::optional<int32_t> utcOffsetSeconds)
    : offsetSeconds_(utcOffsetSeconds ? *utcOffsetSeconds : SystemUtcOffsetAt(start)),
      elapsed_(std::move(elapsedSeconds)) {
    // The offset is fixed here for the clock's lifetime, so a daylight-saving change during the
    // run does not shift localNow().
    startUnixMs_ = ToUnixMs(start) - int64_t{offsetSeconds_} * 1000;
}

GameTimeWallClock::GameTimeWallClock(LocalDateTime start)
    : GameTimeWallClock(start, [origin = std::chrono::steady_clock::now()] {
          // `origin` is captured once, at construction, and steady_clock ignores adjustments to
          // the system time.
          return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
      }) {}

int64_t GameTimeWallClock::NowUnixMs() {
    double elapsed = elapsed_ ? elapsed_() : 0.0;
    // A missing, negative or non-finite elapsed time counts as zero, so the clock never reads
    // earlier than its start.
    if (!std::isfinite(elapsed) || elapsed < 0) elapsed = 0;
    return startUnixMs_ + static_cast<int64_t>(std::floor(elapsed * 1000.0));
}

int64_t GameTimeWallClock::UnixSeconds() {
    return FloorDiv(NowUnixMs(), 1000);
}
LocalDateTime GameTimeWallClock::localNow() {
    return FromUnixMs(NowUnixMs() + int64_t{offsetSeconds_} * 1000);
}
LocalDateTime GameTimeWallClock::utcNow() {
    return FromUnixMs(NowUnixMs());
}

IWallClock& WallClock::current() {
    std::lock_guard lock(g_clockMutex);
    return *ClockSlot();
}

// Shares ownership, so the returned clock stays alive after another one is installed.
std::shared_ptr<IWallClock> WallClock::currentShared() {
    std::lock_guard lock(g_clockMutex);
    return ClockSlot();
}

void WallClock::Set(std::shared_ptr<IWallClock> clock) {
    if (!clock) clock = std::make_shared<SystemWallClock>();
    std::lock_guard lock(g_clockMutex);
    ClockSlot() = std::move(clock);
}

// `previous_` is initialised before the body installs the new clock; the other order would save
// the new clock as the one to restore. Nested scopes must end in reverse order.
ScopedWallClock::ScopedWallClock(std::shared_ptr<IWallClock> clock) : previous_(WallClock::currentShared()) {
    WallClock::Set(std::move(clock));
}
ScopedWallClock::~ScopedWallClock() {
    WallClock::Set(previous_);
}

}  // namespace qf
