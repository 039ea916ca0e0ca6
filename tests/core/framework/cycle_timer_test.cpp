/*
 * Checks how repeating timers count finished periods, using a fake clock that moves only when a
 * test moves it and a store held in memory. Timers pass from AddCycleTimer into one JSON text
 * under the key LocalTimeSaver, and a manager built later picks them up from there. Dropping the
 * singleton while keeping the store therefore stands for quitting and starting the game again. The
 * last test covers a separate holder of values shared between scenes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/framework/cycle_timer_manager.h"
#include "core/framework/scene_data_holder.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/kv_store.h"

namespace {

using qf::LocalDateTime;

// The store and the fake clock are members, so both are in place before the constructor body drops
// the old manager, and both outlive the drop in the destructor. The manager is not built until a
// test first asks for it, which lets a test fill the store beforehand.
class CycleTimerTest : public ::testing::Test {
protected:
    CycleTimerTest()
        : clock_(std::make_shared<qf::FakeWallClock>(LocalDateTime::FromFields(2024, 5, 10, 12, 0, 0))),
          scopedClock_(clock_) {
        CycleTimerManager::ForgetInstance();
    }
    ~CycleTimerTest() override { CycleTimerManager::ForgetInstance(); }

    // A new run of the game: the manager reads the store afresh.
    CycleTimerManager& Restart() {
        CycleTimerManager::ForgetInstance();
        return CycleTimerManager::Instance();
    }

    // Needs the key to be present, because the result of GetString is dereferenced unchecked.
    qf::Json Stored() { return qf::ParseJson(*store_->GetString("LocalTimeSaver")); }

    qf::ScopedMemoryStore store_;
    std::shared_ptr<qf::FakeWallClock> clock_;
    qf::ScopedWallClock scopedClock_;
};

TEST_F(CycleTimerTest, QueryCountsWholePeriodsFromAStoredTimer) {
    store_->SetString(
        "LocalTimeSaver",
        R"({"offer":{"key":"offer","startTime":"2024-05-10 12:00:00","cycle":100,"cycleSpan":1,"timing":30}})");
    // The stored timer is 30 s into its period, so 250 s more makes 280: two whole periods of 100
    // on top of the stored count of 1 give 3, and the 80 s left over leave 20 to run.
    clock_->Advance(250);
    auto& timers = CycleTimerManager::Instance();
    EXPECT_EQ(timers.GetCycleSpan("offer"), 3);
    EXPECT_FLOAT_EQ(timers.GetTimeRemaining("offer"), 20.0f);
    // A second query with no time between changes nothing.
    EXPECT_EQ(timers.GetCycleSpan("offer"), 3);
    EXPECT_FLOAT_EQ(timers.GetCycle("offer"), 100.0f);

    // Queries keep their updates in memory; the next write carries them.
    EXPECT_EQ(Stored()["offer"]["cycleSpan"], 1);
    // The reset clears the count but not the progress within the period: the saved start is now,
    // 250 s after 12:00:00, and the 80 s already run stay in timing.
    timers.ReSetCycleSpan("offer");
    const qf::Json saved = Stored();
    EXPECT_EQ(saved["offer"]["cycleSpan"], 0);
    EXPECT_EQ(saved["offer"]["startTime"], "2024-05-10 12:04:10");
    EXPECT_FLOAT_EQ(saved["offer"]["timing"].get<float>(), 80.0f);

    // 80 + 19 = 99 is one second short; the next second reaches exactly 100, and a period counts
    // as passed at that instant.
    clock_->Advance(19);
    EXPECT_EQ(timers.GetCycleSpan("offer"), 0);
    clock_->Advance(1);
    EXPECT_EQ(timers.GetCycleSpan("offer"), 1);
}

TEST_F(CycleTimerTest, UnknownKeysAnswerMinusOneAndWriteNothing) {
    auto& timers = CycleTimerManager::Instance();
    EXPECT_EQ(timers.GetCycleSpan("none"), -1);
    EXPECT_FLOAT_EQ(timers.GetCycle("none"), -1.0f);
    EXPECT_FLOAT_EQ(timers.GetTimeRemaining("none"), -1.0f);
    EXPECT_FALSE(timers.RemoveCycleTimer("none"));
    EXPECT_FALSE(store_->HasKey("LocalTimeSaver"));
    // Unlike the queries and the failed removal, a reset writes the store even when the key is
    // unknown, here as an empty object.
    timers.ReSetCycleSpan("none");
    EXPECT_EQ(*store_->GetString("LocalTimeSaver"), "{}");
}

TEST_F(CycleTimerTest, StoredFormIsOneObjectPerKey) {
    auto& timers = CycleTimerManager::Instance();
    timers.AddCycleTimer("普通士兵抽奖", LocalDateTime::FromFields(2024, 5, 10), 86400);
    const qf::Json saved = Stored();
    ASSERT_TRUE(saved.is_object());
    const qf::Json& t = saved["普通士兵抽奖"];
    EXPECT_EQ(t["key"], "普通士兵抽奖");
    // The saved startTime is the moment of the save, not the midnight passed in; the 12 hours
    // since midnight are held in timing as 43200 s.
    EXPECT_EQ(t["startTime"], "2024-05-10 12:00:00");
    EXPECT_EQ(t["cycle"], 86400);
    EXPECT_EQ(t["cycleSpan"], 0);
    EXPECT_EQ(t["timing"], 43200);
    EXPECT_TRUE(timers.RemoveCycleTimer("普通士兵抽奖"));
    EXPECT_EQ(*store_->GetString("LocalTimeSaver"), "{}");
}

TEST_F(CycleTimerTest, ANewDayIsReportedOnceAcrossRestarts) {
    const char* key = "普通英雄抽奖";
    clock_->Set(LocalDateTime::FromFields(2024, 5, 10, 23, 0, 0));
    // The midnight passed in is worked out from the fake clock, so the clock has to be set before
    // this call.
    Restart().AddCycleTimer(key, LocalDateTime::today(), 86400);
    EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan(key), 0);

    // Past midnight, the next run re-bases on the new day: one period has passed.
    clock_->Set(LocalDateTime::FromFields(2024, 5, 11, 0, 30, 0));
    Restart().AddCycleTimer(key, LocalDateTime::today(), 86400);
    EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan(key), 1);
    // Half an hour of the new day has run: 86400 - 1800 = 84600.
    EXPECT_FLOAT_EQ(CycleTimerManager::Instance().GetTimeRemaining(key), 84600.0f);

    // A further run on the same day does not count that day again.
    clock_->Set(LocalDateTime::FromFields(2024, 5, 11, 9, 0, 0));
    // The count of 1 was not reset, so it is carried through the restart; it stays 1 because the
    // period start is the same midnight as before.
    Restart().AddCycleTimer(key, LocalDateTime::today(), 86400);
    EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan(key), 1);
    CycleTimerManager::Instance().ReSetCycleSpan(key);

    // Three days later at once: three periods.
    clock_->Set(LocalDateTime::FromFields(2024, 5, 14, 8, 0, 0));
    // The period start moves from midnight on the 11th to midnight on the 14th, which is three
    // cycles, added to a count that was reset to 0.
    Restart().AddCycleTimer(key, LocalDateTime::today(), 86400);
    EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan(key), 3);
}

TEST_F(CycleTimerTest, StartInTheFutureCountsFromThatStart) {
    auto& timers = CycleTimerManager::Instance();
    timers.AddCycleTimer("soon", clock_->localNow().AddSeconds(30), 100);
    // The wait before the start is included: 30 s until it begins plus a full period of 100.
    EXPECT_FLOAT_EQ(timers.GetTimeRemaining("soon"), 130.0f);
    timers.AddCycleTimer("later", clock_->localNow().AddSeconds(250), 100);
    // Periods that have not begun never count as passed, and never as negative.
    EXPECT_EQ(timers.GetCycleSpan("later"), 0);
    // For "soon", 250 - 30 = 220 s have run, so two periods are over and 20 s of the third are
    // used. "later" begins at this very moment and has finished none.
    clock_->Advance(250);
    EXPECT_EQ(timers.GetCycleSpan("soon"), 2);
    EXPECT_FLOAT_EQ(timers.GetTimeRemaining("soon"), 80.0f);
    EXPECT_EQ(timers.GetCycleSpan("later"), 0);
    clock_->Advance(100);
    EXPECT_EQ(timers.GetCycleSpan("later"), 1);
}

TEST_F(CycleTimerTest, ADayThatStartsAfterMidnightIsReportedOnceWhenARunBeginsBeforeIt) {
    // A daily period that begins at 05:00, re-based on every run.
    const char* key = "PremiumStore";
    // A lambda rather than a fixed value, since each run must take 05:00 of the day the clock then
    // shows.
    auto fiveOClock = [] { return LocalDateTime::today().AddSeconds(5 * 3600); };
    Restart().AddCycleTimer(key, fiveOClock(), 86400);
    EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan(key), 0);

    // The next run starts at 03:00, before that day's period has begun.
    clock_->Set(LocalDateTime::FromFields(2024, 5, 11, 3, 0, 0));
    Restart().AddCycleTimer(key, fiveOClock(), 86400);
    auto& timers = CycleTimerManager::Instance();
    EXPECT_EQ(timers.GetCycleSpan(key), 0);
    // The period begun at 05:00 on the 10th is still running and ends in two hours. A timer with
    // no stored past would also add its first full cycle, as "soon" does in the test above.
    EXPECT_FLOAT_EQ(timers.GetTimeRemaining(key), 7200.0f);
    clock_->Set(LocalDateTime::FromFields(2024, 5, 11, 4, 59, 59));
    EXPECT_EQ(timers.GetCycleSpan(key), 0);
    clock_->Set(LocalDateTime::FromFields(2024, 5, 11, 5, 0, 0));
    EXPECT_EQ(timers.GetCycleSpan(key), 1);
    timers.ReSetCycleSpan(key);

    // A later run on the same day does not report it again; the next day does.
    clock_->Set(LocalDateTime::FromFields(2024, 5, 11, 12, 0, 0));
    Restart().AddCycleTimer(key, fiveOClock(), 86400);
    EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan(key), 0);
    clock_->Set(LocalDateTime::FromFields(2024, 5, 12, 4, 0, 0));
    Restart().AddCycleTimer(key, fiveOClock(), 86400);
    EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan(key), 0);
    clock_->Set(LocalDateTime::FromFields(2024, 5, 12, 9, 0, 0));
    // The run at 04:00 left the count at 0; 05:00 passed between the two runs, and this one still
    // reports it.
    Restart().AddCycleTimer(key, fiveOClock(), 86400);
    EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan(key), 1);
}

TEST_F(CycleTimerTest, ACycleOfZeroOrLessIsRefused) {
    qf::ScopedLogCapture log;
    auto& timers = CycleTimerManager::Instance();
    timers.AddCycleTimer("zero", clock_->localNow(), 0);
    timers.AddCycleTimer("negative", clock_->localNow(), -5);
    // One error for each refused timer. Neither is kept, so the queries below answer as for an
    // unknown key.
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 2u);
    EXPECT_EQ(timers.GetCycleSpan("zero"), -1);
    EXPECT_EQ(timers.GetCycleSpan("negative"), -1);
    EXPECT_FALSE(store_->HasKey("LocalTimeSaver"));
}

TEST_F(CycleTimerTest, UnreadableStoredTimersAreSetAside) {
    // Each text fails at a different point: nesting depth, syntax, a top level that is not an
    // object, an unreadable date, a zero cycle, a fractional count, and numbers beyond the range
    // of a float, whose largest value is about 3.4e38.
    const std::string cases[] = {
        // nested far beyond what a stored document may hold, with a member after it
        R"({"1": )" + std::string(100000, '[') + std::string(100000, ']') + R"(, "2": 0})",
        "{not json",
        "[1,2]",
        R"({"a":{"key":"a","startTime":"yesterday","cycle":100,"cycleSpan":0,"timing":0}})",
        R"({"a":{"key":"a","startTime":"2024-05-10 12:00:00","cycle":0,"cycleSpan":0,"timing":0}})",
        R"({"a":{"key":"a","startTime":"2024-05-10 12:00:00","cycle":10,"cycleSpan":1.5,"timing":0}})",
        R"({"a":{"key":"a","startTime":"2024-05-10 12:00:00","cycle":1e39,"cycleSpan":0,"timing":0}})",
        R"({"a":{"key":"a","startTime":"2024-05-10 12:00:00","cycle":10,"cycleSpan":0,"timing":-1e39}})",
    };
    for (const std::string& text : cases) {
        store_->SetString("LocalTimeSaver", text);
        // The capture must be open before Restart, because the stored text is read and the error
        // logged while the manager is being built.
        qf::ScopedLogCapture log;
        auto& timers = Restart();
        EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "LocalTimeSaver: stored value unreadable, reset to default"))
            << text.substr(0, 80);
        // The rejected text is kept whole under a second key, replacing the one from the previous
        // round, and the main key is removed.
        EXPECT_EQ(*store_->GetString("LocalTimeSaver.corrupt"), text);
        EXPECT_FALSE(store_->HasKey("LocalTimeSaver"));
        EXPECT_EQ(timers.GetCycleSpan("a"), -1);
    }
}

TEST_F(CycleTimerTest, SubSecondStartTimesSurviveARestart) {
    clock_->Advance(0.25);
    CycleTimerManager::Instance().AddCycleTimer("t", clock_->localNow(), 10);
    // The fraction has to be in the saved text, because the manager made by Restart below knows
    // the start only from there.
    EXPECT_EQ(Stored()["t"]["startTime"], "2024-05-10 12:00:00.250");
    clock_->Advance(9.5);
    EXPECT_EQ(Restart().GetCycleSpan("t"), 0);
    // 9.5 + 0.5 s completes the period of 10 exactly.
    clock_->Advance(0.5);
    EXPECT_EQ(CycleTimerManager::Instance().GetCycleSpan("t"), 1);
}

// The data is static and shared by the whole process, so the test clears it at both ends. GetInt
// falls back to its default only when the entry is absent; an entry of another type throws
// instead.
TEST(SceneDataHolderTest, EntriesLastUntilReplaced) {
    SceneDataHolder::Data().clear();
    EXPECT_EQ(SceneDataHolder::GetInt("Level", 1), 1);
    EXPECT_THROW(SceneDataHolder::Get("Level"), qf::KeyNotFoundError);
    SceneDataHolder::Put("Level", 7);
    EXPECT_EQ(SceneDataHolder::GetInt("Level", 1), 7);
    SceneDataHolder::Put("Level", std::string("seven"));
    EXPECT_THROW(SceneDataHolder::GetInt("Level", 1), qf::InvalidCastError);
    SceneDataHolder::Data().clear();
}

}  // namespace
