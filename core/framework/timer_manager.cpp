/*
 * Holds the named timers in one list and mirrors them into three preference entries: the stop time
 * and one JSON document per timer kind. Game time flows in through OnUpdate and Tick; wall-clock
 * time enters just once, in LoadTimer, as the gap between the stored stop time and now. Ticking
 * alone writes nothing, so a restart works from the last SaveTimer. LoadTimer must come before the
 * first save, because SaveTimer overwrites the stop time and both documents.
 */
#include "core/framework/timer_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/framework/date_text.h"
#include "core/player/prefs_data_manager.h"
#include "core/framework/stored_document.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/frame/time.h"

namespace {

// Limits a count-up when it is restored; ticking is not held to it.
constexpr float kCumulativeCeiling = 2147483648.0f;  // 2^31

// Tested while still a double, because converting an out-of-range double to float is undefined
// behaviour.
bool FitsFloat(double d) {
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

qf::LocalDateTime Now() {
    return qf::WallClock::current().localNow();
}

// key -> seconds of one snapshot document; nothing when absent or empty. An unreadable document is set aside and
// reads as empty.
std::vector<std::pair<std::string, float>> ReadSnapshot(const PrefString& pref) {
    std::vector<std::pair<std::string, float>> entries;
    const std::string text = pref.Get().value_or(std::string());
    if (qf::Trim(text).empty()) return entries;
    try {
        const qf::Json document = qf::ParseJson(text);
        if (document.is_null()) return entries;
        if (document.is_object()) {
            bool readable = true;
            for (const auto& [key, value] : document.items()) {
                // Seconds are single precision: a number beyond that range is no timer value.
                if (!value.is_number() || !FitsFloat(value.get<double>())) {
                    readable = false;
                    break;
                }
                entries.emplace_back(key, static_cast<float>(value.get<double>()));
            }
            if (readable) return entries;
        }
    } catch (const qf::JsonError&) {
    }
    // Reached for malformed JSON, a root that is not an object, or a single bad value. Entries
    // already collected are dropped with the rest: a document loads whole or not at all.
    SetAsideUnreadableDocument(pref.Key(), text);
    return {};
}

}  // namespace

std::vector<std::shared_ptr<TimerBase>>::const_iterator TimerManager::Find(const std::string& key) const {
    return std::find_if(timers.begin(), timers.end(), [&](const auto& timer) { return timer->key == key; });
}

void TimerManager::AddTimer(const std::string& key, float startTiming, Mode mode) {
    std::shared_ptr<TimerBase> timer;
    if (mode == Mode::Cumulative) {
        timer = std::make_shared<CumulativeTimer>(key, startTiming);
    } else {
        timer = std::make_shared<RemainingTimer>(key, startTiming);
    }
    auto it = Find(key);
    if (it != timers.end()) {
        // Replacing in the same slot keeps the timer's place in the tick order.
        timers[static_cast<size_t>(it - timers.begin())] = std::move(timer);
    } else {
        timers.push_back(std::move(timer));
    }
    SaveTimer();
}

void TimerManager::RemoveTimer(const std::string& key) {
    auto it = Find(key);
    if (it == timers.end()) return;
    timers.erase(it);
    SaveTimer();
}

float TimerManager::GetTiming(const std::string& key) const {
    auto it = Find(key);
    // A finished countdown is also below 0, and a restored one is exactly -1, so this result does
    // not prove that the key is missing.
    return it == timers.end() ? -1.0f : (*it)->GetTiming();
}

void TimerManager::ChangeTime(const std::string& key, float seconds) {
    // GetTimer throws before anything changes, so an unknown key causes no save.
    GetTimer(key)->ChangeTime(seconds);
    SaveTimer();
}

std::shared_ptr<TimerBase> TimerManager::GetTimer(const std::string& key) const {
    auto it = Find(key);
    if (it == timers.end()) throw qf::KeyNotFoundError("TimerManager: no timer \"" + key + "\"");
    return *it;
}

// Any later save, such as the one on focus loss, then writes both documents empty.
void TimerManager::ClearAll() {
    timers.clear();
}

double TimerManager::GetStopTimeDistance() const {
    return Now() - _stopTime;
}

bool TimerManager::StopIsToday() const {
    return _stopTime.SameDate(Now());
}

void TimerManager::Initialize() {
    LoadTimer();
    qf::Log::Info("计时器管理器启动");
}

void TimerManager::LoadTimer() {
    auto& prefs = PrefsDataManager::Instance();
    const qf::LocalDateTime now = Now();
    const std::string stopText = prefs.StopTime.Get().value_or(std::string());
    if (stopText.empty()) {
        // Without a stop time the time away spans from 1970 to now, so practically any countdown
        // found in the snapshot comes back finished.
        _stopTime = qf::LocalDateTime::bigBang();
    } else if (auto parsed = ParseDateTimeText(stopText)) {
        _stopTime = *parsed;
    } else {
        qf::Log::Warning("StopTime: stored value unreadable, no time away counted");
        _stopTime = now;
    }
    // A clock set back never lengthens a countdown: time away below zero counts as zero.
    const double away = std::max(0.0, now - _stopTime);

    // Loading merges into the list: timers under other keys stay. A key present in both documents
    // ends as a count-up, since those are put last.
    auto put = [&](std::shared_ptr<TimerBase> timer) {
        auto it = Find(timer->key);
        if (it != timers.end()) {
            timers[static_cast<size_t>(it - timers.begin())] = std::move(timer);
        } else {
            timers.push_back(std::move(timer));
        }
    };
    for (const auto& [key, saved] : ReadSnapshot(prefs.RemainingTimer)) {
        // With 100 s saved, 40 s away leaves 60, while 100 s or more away gives -1. A value below
        // 0 keeps UpdateTiming from running the countdown again.
        const float left =
            away < static_cast<double>(saved) ? static_cast<float>(static_cast<double>(saved) - away) : -1.0f;
        put(std::make_shared<RemainingTimer>(key, left));
    }
    for (const auto& [key, saved] : ReadSnapshot(prefs.CumulativeTimer)) {
        // The sum is made in double to keep precision over long absences: 50 s saved and 3600 s
        // away give 3650. A negative total becomes 0.
        const float counted =
            std::clamp(static_cast<float>(away + static_cast<double>(saved)), 0.0f, kCumulativeCeiling);
        put(std::make_shared<CumulativeTimer>(key, counted));
    }
}

// Both documents are rebuilt from the list, so a timer skipped below also loses its earlier stored
// value.
void TimerManager::SaveTimer() {
    _stopTime = Now();
    qf::Json remaining = qf::Json::object();
    qf::Json cumulative = qf::Json::object();
    for (const auto& timer : timers) {
        const float value = timer->GetTiming();
        qf::Json* target = nullptr;
        if (dynamic_cast<const RemainingTimer*>(timer.get())) {
            target = &remaining;
        } else if (dynamic_cast<const CumulativeTimer*>(timer.get())) {
            target = &cumulative;
        } else {
            qf::Log::Error("计时器中存在类型不明对象");
            continue;
        }
        // JSON has no notation for NaN or infinity; skipping the one timer keeps the document
        // readable for the others.
        if (!std::isfinite(value)) {
            qf::Log::Error("TimerManager: timer \"" + timer->key + "\" is not a finite number, not saved");
            continue;
        }
        (*target)[timer->key] = qf::detail::FloatToJson(value);
    }
    auto& prefs = PrefsDataManager::Instance();
    prefs.StopTime.Set(DateTimeText(_stopTime));
    prefs.RemainingTimer.Set(qf::DumpJson(remaining));
    prefs.CumulativeTimer.Set(qf::DumpJson(cumulative));
}

void TimerManager::Tick(float deltaTime) {
    // A snapshot of the list: a timer added or removed by its owner meanwhile takes effect from the next frame.
    const auto running = timers;
    // The copied shared pointers keep a timer alive to the end of the loop even if it is removed
    // meanwhile.
    for (const auto& timer : running) timer->UpdateTiming(deltaTime);
}

void TimerManager::OnUpdate() {
    Tick(qf::Time::delta());
}

void TimerManager::OnFocusChanged(bool hasFocus) {
    // Captures the progress made by ticking since the last add, remove or change.
    if (!hasFocus) SaveTimer();
}
