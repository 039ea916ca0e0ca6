/*
 * Checks that named timers survive a restart of the game through three store entries: one per
 * timer mode and the time of the last snapshot. Adding, changing or removing a timer writes the
 * snapshot, as does losing focus, while frames only change the values in memory. On the next start
 * the manager reads the entries back and applies the clock time that has passed since the stop
 * time. The tests drive the two sources of time separately: the fake clock for time away, and Tick
 * or engine steps for time in play.
 */
#include "core/framework/timer_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/player/prefs_data_manager.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/kv_store.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "support/player_test_support.h"

namespace {

using qf::LocalDateTime;
using Mode = TimerManager::Mode;

class TimerManagerTest : public playertest::PlayerTest {
protected:
    // A new run of the game: the old manager is gone and the new one restores the snapshot.
    TimerManager& RestartTimers() {
        // The store and the fake clock outlive the reset, which is what lets the new manager find
        // the old entries. References to the old manager must not be used afterwards, so callers
        // take the returned one.
        qf::ResetWorld();
        TimerManager& timers = TimerManager::Instance();
        timers.Initialize();
        return timers;
    }
};

TEST_F(TimerManagerTest, CountdownResumesWithTheTimeAwaySubtracted) {
    TimerManager::Instance().AddTimer("gate", 10, Mode::Remaining);
    clock_->Advance(4);
    EXPECT_FLOAT_EQ(RestartTimers().GetTiming("gate"), 6.0f);

    // The snapshot written at the add still stands: 12 s after it the countdown has run out while away.
    clock_->Advance(8);
    // 10 - 12 is below zero and reads as -1, the same value GetTiming gives for an unknown key.
    EXPECT_EQ(RestartTimers().GetTiming("gate"), -1.0f);
}

TEST_F(TimerManagerTest, CountUpAddsTheTimeAwayUpToTwoToTheThirtyOne) {
    TimerManager::Instance().AddTimer("played", 100, Mode::Cumulative);
    clock_->Advance(50);
    TimerManager& timers = RestartTimers();
    EXPECT_FLOAT_EQ(timers.GetTiming("played"), 150.0f);
    // Adding this timer also moves the stop time forward, so the 10000 s below count from here.
    // The sum would be about 2147493000 and is held at 2^31.
    timers.AddTimer("long", 2147483000.0f, Mode::Cumulative);
    clock_->Advance(10000);
    EXPECT_EQ(RestartTimers().GetTiming("long"), 2147483648.0f);
}

TEST_F(TimerManagerTest, SnapshotEntriesAndTheirEncoding) {
    auto& timers = TimerManager::Instance();
    timers.AddTimer("a", 10, Mode::Remaining);
    timers.AddTimer("b", 2.5f, Mode::Cumulative);
    EXPECT_EQ(*store_->GetString("RemainingTimer"), R"({"a":10.0})");
    EXPECT_EQ(*store_->GetString("CumulativeTimer"), R"({"b":2.5})");
    EXPECT_EQ(*store_->GetString("StopTime"), "2024-06-01 10:00:00");

    // Frames change values without a write; losing focus writes them.
    timers.Tick(0.5f);
    EXPECT_EQ(*store_->GetString("RemainingTimer"), R"({"a":10.0})");
    // Moving the clock alone leaves running timers untouched; it only shows up in the stop time
    // written next.
    clock_->Advance(1);
    timers.OnFocusChanged(false);
    EXPECT_EQ(*store_->GetString("RemainingTimer"), R"({"a":9.5})");
    EXPECT_EQ(*store_->GetString("CumulativeTimer"), R"({"b":3.0})");
    EXPECT_EQ(*store_->GetString("StopTime"), "2024-06-01 10:00:01");
    // Regaining focus writes nothing and credits nothing.
    clock_->Advance(30);
    timers.OnFocusChanged(true);
    EXPECT_EQ(*store_->GetString("StopTime"), "2024-06-01 10:00:01");
    EXPECT_FLOAT_EQ(timers.GetTiming("a"), 9.5f);

    // Unlike a tick, a change is written at once: 9.5 - 4 = 5.5.
    timers.ChangeTime("a", -4);
    EXPECT_EQ(*store_->GetString("RemainingTimer"), R"({"a":5.5})");
    timers.RemoveTimer("a");
    EXPECT_EQ(*store_->GetString("RemainingTimer"), "{}");
}

TEST_F(TimerManagerTest, AFinishedCountdownRestsJustBelowZero) {
    auto& timers = TimerManager::Instance();
    timers.AddTimer("box", 1, Mode::Remaining);
    // 1 - 0.6 - 0.6 leaves about -0.2. The tick that crosses zero is applied in full, and later
    // ticks are skipped, so the value depends on the length of that last frame.
    timers.Tick(0.6f);
    timers.Tick(0.6f);
    const float rest = timers.GetTiming("box");
    EXPECT_LT(rest, 0.0f);
    EXPECT_GT(rest, -0.6f);
    timers.Tick(0.6f);
    EXPECT_EQ(timers.GetTiming("box"), rest);
    // A positive change restarts it.
    timers.ChangeTime("box", 5);
    timers.Tick(1);
    // The change is added to the resting value, not to zero: -0.2 + 5 - 1 = 3.8.
    EXPECT_FLOAT_EQ(timers.GetTiming("box"), rest + 4);
}

TEST_F(TimerManagerTest, KeysReplaceLookupsAndErrors) {
    auto& timers = TimerManager::Instance();
    EXPECT_EQ(timers.GetTiming("none"), -1.0f);
    EXPECT_THROW(timers.ChangeTime("none", 1), qf::KeyNotFoundError);
    EXPECT_THROW(timers.GetTimer("none"), qf::KeyNotFoundError);
    // Removing an unknown key does nothing, whereas changing or fetching one throws.
    timers.RemoveTimer("none");

    timers.AddTimer("t", 5, Mode::Remaining);
    // One key holds one timer across both modes, so the second add replaces the countdown. The
    // tick proves it by going up from 5 to 6.
    timers.AddTimer("t", 5, Mode::Cumulative);
    EXPECT_EQ(timers.Count(), 1u);
    timers.Tick(1);
    EXPECT_FLOAT_EQ(timers.GetTiming("t"), 6.0f);
    EXPECT_NE(dynamic_cast<CumulativeTimer*>(timers.GetTimer("t").get()), nullptr);
    timers.ClearAll();
    EXPECT_EQ(timers.GetTiming("t"), -1.0f);
}

TEST_F(TimerManagerTest, AClockSetBackNeverLengthensACountdown) {
    TimerManager::Instance().AddTimer("gate", 10, Mode::Remaining);
    clock_->Advance(-3600);
    EXPECT_FLOAT_EQ(RestartTimers().GetTiming("gate"), 10.0f);
    // Restoring does not write a new stop time, so the distance is still measured from the add and
    // is negative here.
    EXPECT_LT(TimerManager::Instance().GetStopTimeDistance(), 0.0);
}

TEST_F(TimerManagerTest, StopTimeOfTheLastSnapshot) {
    auto& timers = TimerManager::Instance();
    timers.AddTimer("x", 1, Mode::Remaining);
    clock_->Advance(90);
    EXPECT_DOUBLE_EQ(timers.GetStopTimeDistance(), 90.0);
    EXPECT_TRUE(timers.StopIsToday());
    // The day test compares calendar dates, not elapsed hours: only about 14 hours separate this
    // moment from the snapshot.
    clock_->Set(LocalDateTime::FromFields(2024, 6, 2, 0, 0, 1));
    EXPECT_FALSE(timers.StopIsToday());
}

TEST_F(TimerManagerTest, UnreadableSnapshotsAreSetAside) {
    store_->SetString("StopTime", "2024-06-01 09:59:50");
    // One entry is valid JSON with a value of the wrong type, the other does not parse at all.
    // Both end the same way: an error in the log, the raw text kept under a .corrupt key, and no
    // timers.
    store_->SetString("RemainingTimer", R"({"a":"ten"})");
    store_->SetString("CumulativeTimer", "{oops");
    qf::ScopedLogCapture log;
    TimerManager& timers = RestartTimers();
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "RemainingTimer: stored value unreadable, reset to default"));
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "CumulativeTimer: stored value unreadable, reset to default"));
    EXPECT_TRUE(log->Contains(qf::LogLevel::Info, "计时器管理器启动"));
    EXPECT_EQ(*store_->GetString("RemainingTimer.corrupt"), R"({"a":"ten"})");
    EXPECT_EQ(*store_->GetString("CumulativeTimer.corrupt"), "{oops");
    EXPECT_EQ(timers.Count(), 0u);

    // A later run starts clean.
    timers.AddTimer("b", 3, Mode::Remaining);
    EXPECT_FLOAT_EQ(RestartTimers().GetTiming("b"), 3.0f);

    // Seconds beyond single precision are no timer value either.
    for (const char* text : {R"({"a":1e39})", R"({"a":-1e39})", R"({"a":[1]})"}) {
        store_->SetString("RemainingTimer", text);
        // A capture per round keeps a message from an earlier text from satisfying the check for
        // this one.
        qf::ScopedLogCapture later;
        EXPECT_EQ(RestartTimers().Count(), 0u) << text;
        EXPECT_TRUE(later->Contains(qf::LogLevel::Error, "RemainingTimer: stored value unreadable, reset to default"));
        EXPECT_EQ(*store_->GetString("RemainingTimer.corrupt"), text);
    }
}

TEST_F(TimerManagerTest, AnUnreadableStopTimeCountsNoTimeAway) {
    // If the stop time cannot be read, the countdown resumes at its saved 10 s. A missing stop
    // time is different: it counts as 1970, so the time away exceeds the countdown and it has run
    // out.
    store_->SetString("StopTime", "last tuesday");
    store_->SetString("RemainingTimer", R"({"a":10.0})");
    EXPECT_FLOAT_EQ(RestartTimers().GetTiming("a"), 10.0f);
    // A fresh store has the epoch as its stop time.
    store_->DeleteKey("StopTime");
    EXPECT_EQ(RestartTimers().GetTiming("a"), -1.0f);
}

TEST_F(TimerManagerTest, TimersRunWithGameTimeAndSaveWhenFocusIsLost) {
    auto& timers = TimerManager::Instance();
    timers.AddTimer("a", 10, Mode::Remaining);
    timers.AddTimer("up", 0, Mode::Cumulative);
    for (int i = 0; i < 4; ++i) qf::Engine::Step(0.25);
    EXPECT_NEAR(timers.GetTiming("a"), 9.0f, 1e-4);
    EXPECT_NEAR(timers.GetTiming("up"), 1.0f, 1e-4);
    qf::Time::SetTimeScale(0);
    qf::Engine::Step(0.25);
    EXPECT_NEAR(timers.GetTiming("a"), 9.0f, 1e-4) << "stopped game time stops the timers";
    // The scale has to go back to 1, or the step after focus returns would not take 9.0 down to
    // 8.75.
    qf::Time::SetTimeScale(1);

    qf::App::SimulateFocus(false);
    EXPECT_NEAR(qf::ParseJson(*store_->GetString("RemainingTimer"))["a"].get<double>(), 9.0, 1e-4);
    qf::App::SimulateFocus(true);
    qf::Engine::Step(0.25);
    // A quit from the player or the system loses focus first, and so saves.
    qf::App::RequestQuitFromSystem();
    qf::Engine::Step(0.25);
    // The save comes before the last frame is counted; after it the entry would read 8.5.
    EXPECT_NEAR(qf::ParseJson(*store_->GetString("RemainingTimer"))["a"].get<double>(), 8.75, 1e-4);
}

TEST_F(TimerManagerTest, APlainQuitSavesNothing) {
    auto& timers = TimerManager::Instance();
    timers.AddTimer("a", 10, Mode::Remaining);
    qf::Engine::Step(0.25);
    // The add has already written a snapshot, so the store is emptied first; otherwise the checks
    // below could not tell an old entry from one written by the quit.
    store_->DeleteAll();
    qf::App::Quit();
    qf::Engine::Step(0.25);
    EXPECT_FALSE(store_->HasKey("RemainingTimer"));
    EXPECT_FALSE(store_->HasKey("StopTime"));
}

}  // namespace
