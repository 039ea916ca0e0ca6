/*
 * Counts how many fixed-length periods of wall-clock time have passed for each named timer.
 * Nothing ticks: the getters go through FindUpdated, which calls CycleTimer::Update to book the
 * time since startTime into timing and cycleSpan. The constructor loads the timers from one JSON
 * text in the store, and AddCycleTimer, RemoveCycleTimer and ReSetCycleSpan write the whole text
 * back through SaveTimer. The getters change only memory; the stored startTime lets a reload count
 * the same stretch again.
 */
#include "core/framework/cycle_timer_manager.h"

#include <cmath>
#include <limits>

#include "core/framework/date_text.h"
#include "core/framework/singleton_registry.h"
#include "core/framework/stored_document.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/content/kv_store.h"

namespace {

qf::LocalDateTime Now() {
    return qf::WallClock::current().localNow();
}

// Converting a double beyond the float range is undefined, so this check comes before the casts in
// FromJson.
bool FitsFloat(double d) {
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

// The cycle is a divisor in WholePeriods and in fmod, so zero, negative, infinite and NaN values
// are refused.
bool ValidCycle(float cycle) {
    return std::isfinite(cycle) && cycle > 0;
}

// Whole periods in `sum` seconds, toward zero, never negative: a period that has not begun has not passed.
int32_t WholePeriods(float sum, float cycle) {
    if (!(sum >= cycle)) return 0;
    const float periods = std::trunc(sum / cycle);
    // The literal rounds to 2147483648 as a float, so a value that passes is below that and fits
    // the cast.
    if (!(periods < 2147483647.0f)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(periods);
}

// Adds in 64 bits and clamps, so the span stops at the int32 limit instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace

// With cycle 60, timing 50 and 80 seconds elapsed, sum is 130: cycleSpan grows by 2 and timing
// becomes 10. While the sum is below one cycle, as it can be with a negative timing or a clock set
// back, no period is counted and timing takes the sum.
void CycleTimer::Update(const qf::LocalDateTime& now) {
    const float elapsed = static_cast<float>(now - startTime);
    const float sum = timing + elapsed;
    const int32_t periods = WholePeriods(sum, cycle);
    cycleSpan = SaturatingAdd(cycleSpan, periods);
    timing = sum - cycle * static_cast<float>(periods);
    // Moves last, since elapsed was measured from the old value; leaving it would count the same
    // seconds twice.
    startTime = now;
}

qf::Json CycleTimer::ToJson() const {
    qf::Json value = qf::Json::object();
    value["key"] = key;
    value["startTime"] = DateTimeText(startTime);
    value["cycle"] = qf::detail::FloatToJson(cycle);
    value["cycleSpan"] = cycleSpan;
    value["timing"] = qf::detail::FloatToJson(timing);
    return value;
}

std::optional<CycleTimer> CycleTimer::FromJson(const qf::Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto member = [&](const char* name) -> const qf::Json* {
        auto it = value.find(name);
        return it == value.end() ? nullptr : &*it;
    };
    const qf::Json* key = member("key");
    const qf::Json* start = member("startTime");
    const qf::Json* cycle = member("cycle");
    const qf::Json* span = member("cycleSpan");
    const qf::Json* timing = member("timing");
    if (!key || !key->is_string() || !start || !start->is_string() || !cycle || !cycle->is_number() || !span ||
        !span->is_number_integer() || !timing || !timing->is_number()) {
        return std::nullopt;
    }
    CycleTimer timer;
    timer.key = key->get<std::string>();
    auto startTime = ParseDateTimeText(start->get<std::string>());
    if (!startTime) return std::nullopt;
    timer.startTime = *startTime;
    // Both are single precision: a number beyond that range is no period or timing.
    const double cycleValue = cycle->get<double>();
    const double timingValue = timing->get<double>();
    if (!FitsFloat(cycleValue) || !FitsFloat(timingValue)) return std::nullopt;
    timer.cycle = static_cast<float>(cycleValue);
    if (span->is_number_unsigned()) {
        // Compared in its own type, because a huge number read as int64_t could turn negative:
        // 18446744073709551615 would become -1 and pass.
        const uint64_t v = span->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        timer.cycleSpan = static_cast<int32_t>(v);
    } else {
        const int64_t v = span->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
        timer.cycleSpan = static_cast<int32_t>(v);
    }
    timer.timing = static_cast<float>(timingValue);
    // The cycle is checked after the cast because a tiny positive double such as 1e-60 becomes 0
    // as a float.
    if (!ValidCycle(timer.cycle) || !std::isfinite(timer.timing)) return std::nullopt;
    return timer;
}

CycleTimerManager& CycleTimerManager::Instance() {
    return SingletonSlot<CycleTimerManager>::Get([] { return new CycleTimerManager(); });
}

void CycleTimerManager::ForgetInstance() {
    SingletonSlot<CycleTimerManager>::Forget();
}

CycleTimerManager::CycleTimerManager() {
    const std::string text = LocalTimeSaver();
    if (qf::Trim(text).empty()) return;
    // Timers are gathered here and adopted only when every record was readable, so one bad record
    // discards the whole set rather than leaving part of it.
    std::vector<CycleTimer> loaded;
    bool readable = true;
    try {
        const qf::Json document = qf::ParseJson(text);
        if (document.is_null()) return;
        if (!document.is_object()) {
            readable = false;
        } else {
            for (const auto& [name, value] : document.items()) {
                auto timer = CycleTimer::FromJson(value);
                if (!timer) {
                    readable = false;
                    break;
                }
                // The member name replaces the record's own key, matching how SaveTimer names each
                // member.
                timer->key = name;
                loaded.push_back(std::move(*timer));
            }
        }
    } catch (const qf::JsonError&) {
        readable = false;
    }
    if (!readable) {
        // The raw text is handed over now because the next SaveTimer overwrites the same store
        // key.
        SetAsideUnreadableDocument(kStoreKey, text);
        return;
    }
    _cycleTimers = std::move(loaded);
}

std::string CycleTimerManager::LocalTimeSaver() const {
    return qf::Store::current().GetString(kStoreKey, std::string()).value_or(std::string());
}

void CycleTimerManager::LocalTimeSaver(const std::string& text) {
    qf::Store::current().SetString(kStoreKey, text);
}

// The pointer goes into the vector, so adding or removing a timer can invalidate it.
CycleTimer* CycleTimerManager::Find(const std::string& key) {
    for (auto& timer : _cycleTimers) {
        if (timer.key == key) return &timer;
    }
    return nullptr;
}

CycleTimer* CycleTimerManager::FindUpdated(const std::string& key) {
    CycleTimer* timer = Find(key);
    if (timer) timer->Update(Now());
    return timer;
}

void CycleTimerManager::AddCycleTimer(const std::string& key, const qf::LocalDateTime& startTime, float cycle) {
    if (!ValidCycle(cycle)) {
        qf::Log::Error("CycleTimerManager: cycle of \"" + key + "\" must be more than 0 seconds, got " +
                       qf::FormatFloat(cycle));
        return;
    }
    const qf::LocalDateTime now = Now();
    CycleTimer* timer = Find(key);
    const bool existing = timer != nullptr;
    if (existing) {
        // Must run before the cycle is replaced, so that the time already passed is counted in
        // periods of the old length.
        timer->Update(now);
    } else {
        CycleTimer fresh;
        fresh.key = key;
        _cycleTimers.push_back(std::move(fresh));
        timer = &_cycleTimers.back();
    }
    timer->cycle = cycle;
    timer->startTime = now;
    if (startTime <= now) {
        // A start 130 seconds ago with a cycle of 60 gives timing 10; the two full periods before
        // are not added to cycleSpan.
        timer->timing = std::fmod(static_cast<float>(now - startTime), cycle);
    } else if (existing) {
        // A known timer is in the middle of a period that ends at `startTime` (the periods before were just
        // counted): the period that begins there is reported when it begins, not one period later.
        const float ahead = std::fmod(static_cast<float>(startTime - now), cycle);
        // With the start 100 seconds ahead and a cycle of 60, ahead is 40 and timing 20, so the
        // current period ends in 40 seconds and the next one at the start time.
        timer->timing = ahead > 0 ? cycle - ahead : 0.0f;
    } else {
        // A new timer starts counting at `startTime`.
        timer->timing = -static_cast<float>(startTime - now);
    }
    SaveTimer();
}

bool CycleTimerManager::RemoveCycleTimer(const std::string& key) {
    for (auto it = _cycleTimers.begin(); it != _cycleTimers.end(); ++it) {
        if (it->key == key) {
            _cycleTimers.erase(it);
            SaveTimer();
            return true;
        }
    }
    return false;
}

float CycleTimerManager::GetCycle(const std::string& key) {
    CycleTimer* timer = FindUpdated(key);
    return timer ? timer->cycle : -1.0f;
}

// For a new timer still 90 seconds before its start, timing is -90, so a cycle of 60 reports 150
// seconds.
float CycleTimerManager::GetTimeRemaining(const std::string& key) {
    CycleTimer* timer = FindUpdated(key);
    return timer ? timer->cycle - timer->timing : -1.0f;
}

int32_t CycleTimerManager::GetCycleSpan(const std::string& key) {
    CycleTimer* timer = FindUpdated(key);
    return timer ? timer->cycleSpan : -1;
}

// Find is used without an update, so a period that ended since the last read is not lost: the next
// GetCycleSpan still counts it.
void CycleTimerManager::ReSetCycleSpan(const std::string& key) {
    if (CycleTimer* timer = Find(key)) timer->cycleSpan = 0;
    SaveTimer();
}

void CycleTimerManager::SaveTimer() {
    qf::Json document = qf::Json::object();
    for (const auto& timer : _cycleTimers) document[timer.key] = timer.ToJson();
    LocalTimeSaver(qf::DumpJson(document));
}
