#pragma once
// Wall clock: the real date and time, behind an interface so tests and `--now` can set it.
//
// LocalDateTime holds naive local fields. Differences and additions work on those fields as if every day had
// 86400 seconds: a daylight-saving change between two values is not corrected for (the timers that care treat a
// negative time away as zero). Text form everywhere: "yyyy-MM-dd HH:mm:ss" (24 h, zero-padded).
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qf {

struct LocalDateTime {
    int32_t year = 1;   // 1..9999
    int32_t month = 1;  // 1..12
    int32_t day = 1;    // 1..31
    int32_t hour = 0;   // 0..23
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;

    // Validated construction; ArgumentError for a field out of range or a day the month does not have.
    static LocalDateTime FromFields(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                                    int32_t second = 0, int32_t millisecond = 0);
    // The current local time of WallClock::current().
    static LocalDateTime now();
    // Today at 00:00:00 local.
    static LocalDateTime today();
    // 0001-01-01 00:00:00, the earliest value.
    static LocalDateTime minValue();
    // 9999-12-31 23:59:59.999, the latest value.
    static LocalDateTime maxValue();
    // 1970-01-01 00:00:00.
    static LocalDateTime bigBang();

    // Milliseconds since MinValue, and back (ArgumentError outside MinValue..MaxValue).
    int64_t totalMilliseconds() const;
    static LocalDateTime FromTotalMilliseconds(int64_t ms);

    // Adds seconds rounded to the nearest millisecond; ArgumentError when the result leaves MinValue..MaxValue or
    // `seconds` is not finite.
    LocalDateTime AddSeconds(double seconds) const;
    // The same date at 00:00:00.
    LocalDateTime date() const;
    bool SameDate(const LocalDateTime& other) const;
    // Seconds from `other` to this (fractional; naive field difference).
    double operator-(const LocalDateTime& other) const;
    auto operator<=>(const LocalDateTime&) const = default;

    // "yyyy-MM-dd HH:mm:ss" (milliseconds are not shown).
    std::string ToText() const;
    // Exactly "yyyy-MM-dd HH:mm:ss" naming a real date and time; anything else throws FormatError.
    static LocalDateTime Parse(std::string_view text);
    static bool TryParse(std::string_view text, LocalDateTime& out);
};

// Prints as ToText() inside Format.
inline std::string ToText(const LocalDateTime& t) {
    return t.ToText();
}

class IWallClock {
public:
    virtual ~IWallClock() = default;
    // Whole seconds since 1970-01-01 00:00:00 UTC, the fraction dropped.
    virtual int64_t UnixSeconds() = 0;
    virtual LocalDateTime localNow() = 0;
    virtual LocalDateTime utcNow() = 0;
};

// The operating system's clock and time zone (localtime_r / gmtime_r).
class SystemWallClock : public IWallClock {
public:
    int64_t UnixSeconds() override;
    LocalDateTime localNow() override;
    LocalDateTime utcNow() override;
};

// A clock that moves only when told: an instant plus a fixed local offset from UTC.
class FakeWallClock : public IWallClock {
public:
    // Local time `local` in a zone `utcOffsetSeconds` east of UTC.
    explicit FakeWallClock(LocalDateTime local = LocalDateTime::FromFields(2024, 1, 1), int32_t utcOffsetSeconds = 0);
    void Set(LocalDateTime local, int32_t utcOffsetSeconds = 0);
    void SetUnixMilliseconds(int64_t unixMs);
    void Advance(double seconds);
    int64_t UnixMilliseconds() const { return unixMs_; }
    int32_t UtcOffsetSeconds() const { return offsetSeconds_; }

    int64_t UnixSeconds() override;
    LocalDateTime localNow() override;
    LocalDateTime utcNow() override;

private:
    int64_t unixMs_ = 0;
    int32_t offsetSeconds_ = 0;
};

// A clock started at a given local time that runs on with `elapsedSeconds()` (the engine's real time, for `--now`).
// The UTC offset is the system zone's offset at the start time unless given.
class GameTimeWallClock : public IWallClock {
public:
    GameTimeWallClock(LocalDateTime start, std::function<double()> elapsedSeconds,
                      std::optional<int32_t> utcOffsetSeconds = std::nullopt);
    // Runs on a steady clock from construction.
    explicit GameTimeWallClock(LocalDateTime start);

    int64_t UnixSeconds() override;
    LocalDateTime localNow() override;
    LocalDateTime utcNow() override;

private:
    int64_t NowUnixMs();
    int64_t startUnixMs_ = 0;
    int32_t offsetSeconds_ = 0;
    std::function<double()> elapsed_;
};

// The system zone's offset from UTC (seconds east) at a local time, DST included; 0 when it cannot be resolved.
int32_t SystemUtcOffsetAt(const LocalDateTime& local);

class WallClock {
public:
    // The installed clock (a SystemWallClock until Set is called).
    static IWallClock& current();
    static std::shared_ptr<IWallClock> currentShared();
    // Installs a clock; null restores the system clock.
    static void Set(std::shared_ptr<IWallClock> clock);
};

// Installs a clock for the scope's lifetime and restores the previous one (tests).
class ScopedWallClock {
public:
    explicit ScopedWallClock(std::shared_ptr<IWallClock> clock);
    ~ScopedWallClock();
    ScopedWallClock(const ScopedWallClock&) = delete;
    ScopedWallClock& operator=(const ScopedWallClock&) = delete;

private:
    std::shared_ptr<IWallClock> previous_;
};

}  // namespace qf
