// Routines and delayed calls: first step, waits, stop rules, nesting, value generators, isolation.
#include "engine/object/routine.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/frame/engine.h"
#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"

using Strings = std::vector<std::string>;

namespace {

// A bare component: routines and delayed calls belong to a component and need one to run on.
struct Host : qf::Component {};

// Gives each test a fresh world and one active host. The world has to be declared before the host,
// whose initializer creates an object in it.
class Routines : public ::testing::Test {
protected:
    qf::TestWorld world;
    qf::ScopedLogCapture log;
    Host& host = qf::Object::Create("Host").AddComponent<Host>();
    Strings trace;
};

// Never ends by itself, so it shows whether and when something else stops it. The coroutine keeps
// only a reference and a pointer to its arguments, which must outlive it.
qf::Routine Ticker(Strings& trace, int* ticks) {
    trace.push_back("first");
    for (;;) {
        co_await qf::NextFrame();
        ++*ticks;
    }
}

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    int ticks = 0;
    auto h = host.StartRoutine(Ticker(trace, &ticks));
    EXPECT_EQ(trace, (Strings{"first"}));
    EXPECT_TRUE(h.running());
    qf::RunFrames(3);
    // One resume per frame: the step made by the start call ran up to the first wait and counted
    // nothing.
    EXPECT_EQ(ticks, 3);
}

qf::Routine EverySecond(std::vector<float>& at) {
    for (int i = 0; i < 3; ++i) {
        co_await qf::WaitSeconds(1);
        at.push_back(qf::Time::time());
    }
}

TEST_F(Routines, WaitSecondsFollowsScaledTimeAndStandsStillAtScaleZero) {
    std::vector<float> at;
    qf::RunFrames(1);
    float start = qf::Time::time();
    auto h = host.StartRoutine(EverySecond(at));
    // The routine is already inside its first wait when time stops, so a wait in progress has to
    // stand still too.
    qf::Time::SetTimeScale(0);
    qf::RunSeconds(3);
    EXPECT_TRUE(at.empty()) << "3 s of real time pass no game time";
    qf::Time::SetTimeScale(1);
    qf::RunSeconds(3.0);
    ASSERT_EQ(at.size(), 3u);
    // The waits end at 1, 2 and 3 s after the start. The narrow tolerance would show any drift
    // from one wait to the next.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[static_cast<size_t>(i)] - start, float(i + 1), 1e-4f);
    EXPECT_FALSE(h.running());
}

qf::Routine ReusedDelay(Strings& trace) {
    qf::WaitSeconds delay(0.1f);
    co_await delay;
    trace.push_back("a");
    // Awaiting the same value again starts a full new delay. The counts in the test fit frames of
    // 0.02 s, so 0.1 s takes five of them.
    co_await delay;
    trace.push_back("b");
    co_await qf::WaitSeconds(0);  // zero waits one frame
    trace.push_back("c");
}

TEST_F(Routines, AWaitValueCanBeReusedAndZeroWaitsOneFrame) {
    host.StartRoutine(ReusedDelay(trace));
    qf::RunFrames(5);
    EXPECT_EQ(trace, (Strings{"a"}));
    qf::RunFrames(5);
    EXPECT_EQ(trace, (Strings{"a", "b"}));
    qf::RunFrames(1);
    EXPECT_EQ(trace, (Strings{"a", "b", "c"}));
}

qf::Routine WaitOnce(Strings& trace, float seconds) {
    co_await qf::WaitSeconds(seconds);
    trace.push_back("resumed");
}

TEST_F(Routines, UnusualWaitLengths) {
    struct Case {
        float seconds;
        int framesToResume;  // 0: never
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Negative, NaN and negative infinite lengths act like zero and take one frame. For 0.05 s,
    // two frames give only 0.04 s, so the third one resumes.
    const Case cases[] = {{-1.0f, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}, {-inf, 1}, {inf, 0}, {0.05f, 3}};
    for (const Case& c : cases) {
        Strings t;
        auto h = host.StartRoutine(WaitOnce(t, c.seconds));
        int frames = 0;
        // The limit of 50 frames stands in for never and is reported as 0 below.
        while (t.empty() && frames < 50) {
            qf::RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(t.empty() ? 0 : frames, c.framesToResume) << "WaitSeconds(" << c.seconds << ")";
        // The routine with the infinite wait is still suspended and refers to t, which ends with
        // this pass of the loop.
        host.StopRoutine(h);
    }
    int calls = 0;
    host.CallAfter([&] { ++calls; }, inf);
    host.CallAfter([&] { ++calls; }, std::numeric_limits<float>::quiet_NaN());
    qf::RunFrames(50);
    EXPECT_EQ(calls, 1) << "a NaN delay runs at the next frame, an infinite one never";
}

TEST_F(Routines, DeactivationStopsButDisablingDoesNot) {
    int ticks = 0;
    auto h = host.StartRoutine(Ticker(trace, &ticks));
    host.SetEnabled(false);
    qf::RunFrames(2);
    EXPECT_EQ(ticks, 2) << "a disabled host keeps its routines";
    host.object().SetActive(false);
    EXPECT_FALSE(h.running());
    host.object().SetActive(true);
    qf::RunFrames(2);
    EXPECT_EQ(ticks, 2) << "not restarted on re-activation";

    auto& off = qf::Object::Create("Off").AddComponent<Host>();
    off.object().SetActive(false);
    // Calling the coroutine only creates it; the body begins when it is started. A refused start
    // therefore leaves no entry in the trace.
    auto none = off.StartRoutine(Ticker(trace, &ticks));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(
        log->Contains(qf::LogLevel::Error, "StartRoutine: object \"Off\" is inactive, the routine is not started"));
    // The single entry comes from the first host's routine.
    EXPECT_EQ(trace, (Strings{"first"})) << "the routine never ran";
}

TEST_F(Routines, DestroyStopsTheHostsRoutinesAndDelayedCalls) {
    int ticks = 0;
    int calls = 0;
    auto h = host.StartRoutine(Ticker(trace, &ticks));
    // Due after five frames, well within the ten that run after Destroy.
    host.CallAfter([&] { ++calls; }, 0.1f);
    qf::RunFrames(1);
    qf::Destroy(host.object());
    qf::RunFrames(10);
    // The one tick is from the frame before Destroy.
    EXPECT_EQ(ticks, 1) << "ends at the next resume once Destroy was called";
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, StopByHandleByNameAndAll) {
    int a = 0, b = 0, c = 0;
    auto ha = host.StartRoutine(Ticker(trace, &a), "a");
    host.StartRoutine(Ticker(trace, &b), "b");
    // Two routines share the name "b", and stopping by that name ends both.
    host.StartRoutine(Ticker(trace, &c), "b");
    EXPECT_EQ(host.routineCount(), 3);
    qf::RunFrames(1);
    host.StopRoutine(ha);
    qf::RunFrames(1);
    host.StopRoutine("b");
    qf::RunFrames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(host.routineCount(), 0);
    host.StartRoutine(Ticker(trace, &a));
    host.StopAllRoutines();
    EXPECT_EQ(host.routineCount(), 0);
}

qf::Routine StopsItself(Host& host, Strings& trace) {
    trace.push_back("before");
    // A coroutine can be destroyed only while it is suspended, so the current step runs on to its
    // next wait and ends there.
    host.StopAllRoutines();
    trace.push_back("still in the step");
    co_await qf::NextFrame();
    trace.push_back("never");
}

TEST_F(Routines, StopInsideTheOwnStepTakesEffectAtTheNextSuspension) {
    auto h = host.StartRoutine(StopsItself(host, trace));
    // The stop came inside the first step, so the handle is already finished when StartRoutine
    // returns.
    EXPECT_FALSE(h.running());
    qf::RunFrames(2);
    EXPECT_EQ(trace, (Strings{"before", "still in the step"}));
}

// With frames at 0 it never suspends and ends inside its first step.
qf::Routine Child(Strings& trace, int frames) {
    trace.push_back("child first @" + std::to_string(qf::Time::frameCount()));
    for (int i = 0; i < frames; ++i) co_await qf::NextFrame();
    trace.push_back("child last @" + std::to_string(qf::Time::frameCount()));
}

qf::Routine Parent(Strings& trace, int childFrames) {
    trace.push_back("parent first");
    co_await Child(trace, childFrames);
    trace.push_back("parent after @" + std::to_string(qf::Time::frameCount()));
}

TEST_F(Routines, NestedRoutineResumesItsParentRightAfterItsLastStep) {
    qf::RunFrames(1);
    host.StartRoutine(Parent(trace, 2));
    qf::RunFrames(3);
    // Started after frame 1, the child takes its first step at once, then waits through frames 2
    // and 3. The parent goes on within frame 3 and loses no frame.
    EXPECT_EQ(trace, (Strings{"parent first", "child first @1", "child last @3", "parent after @3"}));
}

TEST_F(Routines, ChildEndingInItsFirstStepResumesItsParentNextFrame) {
    qf::RunFrames(1);
    host.StartRoutine(Parent(trace, 0));
    // The child is finished, but its parent is not resumed inside the start call.
    EXPECT_EQ(trace, (Strings{"parent first", "child first @1", "child last @1"}));
    qf::RunFrames(1);
    EXPECT_EQ(trace.back(), "parent after @2");
}

qf::Routine FailingChild() {
    // The wait makes the exception come from a later frame and not from the first step.
    co_await qf::NextFrame();
    throw std::runtime_error("child failed");
}

qf::Routine CatchingParent(Strings& trace) {
    try {
        // The child's exception is thrown again at this await, where an ordinary catch can handle
        // it.
        co_await FailingChild();
    } catch (const std::runtime_error& e) {
        trace.push_back(std::string("caught ") + e.what());
    }
    co_await qf::NextFrame();
    // No routine awaits this one, so its exception ends up in the log.
    throw std::logic_error("parent failed");
}

TEST_F(Routines, ChildExceptionReachesTheParentsAwaitAndAFailedRoutineIsLoggedOnce) {
    auto h = host.StartRoutine(CatchingParent(trace));
    qf::RunFrames(5);
    EXPECT_EQ(trace, (Strings{"caught child failed"}));
    EXPECT_EQ(log->Count("LogicError: parent failed"), 1u);
    // An exception that the parent caught leaves no trace in the log.
    EXPECT_FALSE(log->ContainsPart("child failed"));
    EXPECT_FALSE(h.running());
}

// Despite its name it stops nothing; it is a plain child with three steps.
qf::Routine StopsParent(Strings& trace) {
    trace.push_back("c0");
    co_await qf::NextFrame();
    trace.push_back("c1");
    co_await qf::NextFrame();
    trace.push_back("c2");
}

qf::Routine OuterOfStopped(Strings& trace) {
    co_await StopsParent(trace);
    trace.push_back("outer");
}

TEST_F(Routines, StoppingTheParentStopsTheChild) {
    auto h = host.StartRoutine(OuterOfStopped(trace));
    qf::RunFrames(1);
    // Only the outer routine is stopped, while the child is in its second wait. Neither "c2" nor
    // "outer" may follow.
    host.StopRoutine(h);
    qf::RunFrames(3);
    EXPECT_EQ(trace, (Strings{"c0", "c1"}));
}

enum class Result { Waiting, Success, Fail };

// Each co_yield publishes a value and suspends until the next frame, so Success comes after the
// given number of waiting frames.
qf::ValueRoutine<Result> Purchase(int waits) {
    for (int i = 0; i < waits; ++i) co_yield Result::Waiting;
    co_yield Result::Success;
}

qf::Routine Buyer(Strings& trace) {
    // Awaiting a value routine gives the last value it yielded.
    std::optional<Result> last = co_await Purchase(2);
    trace.push_back(last == Result::Success ? "bought" : "not bought");
}

TEST_F(Routines, ValueGeneratorYieldsOneValuePerFrame) {
    auto h = host.StartRoutine(Purchase(2));
    // The first value is there at once, because the start call runs up to the first co_yield.
    std::vector<std::optional<Result>> seen{h.current()};
    for (int i = 0; i < 4; ++i) {
        qf::RunFrames(1);
        seen.push_back(h.current());
    }
    // The values after frames 1 and 2 are Waiting and Success. The routine ends in frame 3, and
    // its last value stays readable.
    EXPECT_EQ(seen, (std::vector<std::optional<Result>>{Result::Waiting, Result::Waiting, Result::Success,
                                                        Result::Success, Result::Success}));
    EXPECT_FALSE(h.running()) << "ends one resume after its final value";
    host.StartRoutine(Buyer(trace));
    qf::RunFrames(4);
    EXPECT_EQ(trace, (Strings{"bought"}));
}

qf::Routine EndOfFrameWaiter(Strings& trace) {
    co_await qf::EndOfFrame();
    trace.push_back("eof @" + std::to_string(qf::Time::frameCount()));
    co_await qf::EndOfFrame();
    trace.push_back("eof @" + std::to_string(qf::Time::frameCount()));
}

TEST_F(Routines, EndOfFrameResumesAfterRenderAndAWaitStartedThereResumesNextFrame) {
    // The hook marks the point of rendering in the trace, so the order within a frame can be seen.
    int id = qf::Engine::AddRenderHook([&](qf::RenderFrame*) { trace.push_back("render"); });
    struct Starter : qf::Component {
        Strings* trace = nullptr;
        void OnUpdate() override {
            // Started from an update, the first wait can still end in the same frame.
            if (qf::Time::frameCount() == 1) StartRoutine(EndOfFrameWaiter(*trace));
        }
    };
    qf::Object::Create("S").AddComponent<Starter>().trace = &trace;
    qf::RunFrames(2);
    // The hook refers to the fixture's trace, so it must not stay registered after the test.
    qf::Engine::RemoveHook(id);
    // The second wait begins at the end of frame 1 and must not be served in that same pass.
    EXPECT_EQ(trace, (Strings{"render", "eof @1", "render", "eof @2"}));
}

// The flag is taken by reference, so the condition sees later changes and the caller's variable
// must outlive the wait.
qf::Routine UntilFlag(Strings& trace, const bool& flag) {
    co_await qf::WaitUntil([&] { return flag; });
    trace.push_back("flag @" + std::to_string(qf::Time::frameCount()));
}

TEST_F(Routines, WaitUntilChecksEachFrame) {
    bool flag = true;
    host.StartRoutine(UntilFlag(trace, flag));
    EXPECT_TRUE(trace.empty()) << "checked from the next frame on";
    qf::RunFrames(1);
    EXPECT_EQ(trace, (Strings{"flag @1"}));
    flag = false;
    host.StartRoutine(UntilFlag(trace, flag));
    qf::RunFrames(3);
    flag = true;
    qf::RunFrames(1);
    // Frames 2 to 4 see false, and the change is noticed at the check in frame 5.
    EXPECT_EQ(trace.back(), "flag @5");
}

TEST_F(Routines, DelayedCallsRunOnceInScaledTimeAndSurviveDisableAndDeactivation) {
    int calls = 0;
    host.CallAfter([&] { ++calls; }, 0.2f);
    host.SetEnabled(false);
    // This would stop a routine for good, but a delayed call stays due. The host remains disabled
    // and inactive for the rest of the test.
    host.object().SetActive(false);
    // 0.2 s is ten frames, so nothing may run in the first nine.
    qf::RunFrames(9);
    EXPECT_EQ(calls, 0);
    qf::RunFrames(1);
    EXPECT_EQ(calls, 1);
    qf::RunFrames(20);
    EXPECT_EQ(calls, 1);

    host.CallAfter([&] { ++calls; }, 0.1f);
    host.CancelCalls();
    qf::Time::SetTimeScale(0);
    // Added after CancelCalls, which drops only what was pending at that moment.
    host.CallAfter([&] { ++calls; }, 0.1f);
    qf::RunFrames(20);
    EXPECT_EQ(calls, 1) << "stalled at time scale 0, cancelled one never runs";
    qf::Time::SetTimeScale(1);
    // Runs before the 0.1 s call is due. Its exception is logged, and the other call still runs
    // and brings the count to 2.
    host.CallAfter([] { throw std::runtime_error("call failed"); }, 0);
    qf::RunFrames(5);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log->Contains("RuntimeError: call failed"));
}

}  // namespace
