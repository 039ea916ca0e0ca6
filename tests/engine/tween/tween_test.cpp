// Tweens and sequences: eases, timing, sequences, loops, control, lifetime of targets, shapes.
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"

using qf::Ease;
using qf::Tween;
using qf::Tweens;
using qf::Vector3;
using Strings = std::vector<std::string>;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Members are constructed in the order written, so the world exists before the object is created
// in it, and the capture is in place before a test body runs.
class TweenTest : public ::testing::Test {
protected:
    qf::TestWorld world;
    qf::ScopedLogCapture log;
    qf::Object& obj = qf::Object::Create("Target");

    // Tests that trace values by hand pass steps such as 0.25, which floating point holds exactly,
    // so four of them add up to 1 s without rounding.
    void Frames(int n, double dt = kFrame) { qf::RunFrames(n, dt); }
};

// ---------------------------------------------------------------- eases

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // The loop takes its values from the enum itself, so an ease added later is covered without
    // touching this test.
    for (Ease e : qf::EnumInfo<Ease>::Values()) {
        SCOPED_TRACE(qf::EnumName(e));
        EXPECT_EQ(qf::EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(qf::EaseValue(e, 1.0f), 1.0f);
        // Input outside 0 to 1 is clamped, also for curves that overshoot inside that range. The
        // comparisons are exact because a finished tween must land on its end value without an
        // error.
        EXPECT_EQ(qf::EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(qf::EaseValue(e, 2.0f), 1.0f);
    }
}

TEST(EaseTest, OutIsTheMirrorOfInAndInOutJoinsThemAtTheMiddle) {
    const char* families[] = {"Sine", "Quad", "Cubic", "Quart", "Quint", "Expo", "Circ", "Back", "Elastic", "Bounce"};
    for (const char* f : families) {
        // The curves are looked up by name, so each family needs its In, Out and InOut members
        // spelled exactly this way.
        auto in = *qf::EnumInfo<Ease>::Parse(std::string("In") + f);
        auto out = *qf::EnumInfo<Ease>::Parse(std::string("Out") + f);
        auto inOut = *qf::EnumInfo<Ease>::Parse(std::string("InOut") + f);
        for (float t : {0.1f, 0.25f, 0.4f, 0.5f, 0.7f, 0.9f}) {
            SCOPED_TRACE(std::string(f) + " at " + std::to_string(t));
            // Out is In run backwards and upside down. For Quad at 0.25 that is 1 - 0.75 * 0.75 =
            // 0.4375.
            EXPECT_NEAR(qf::EaseValue(out, t), 1.0f - qf::EaseValue(in, 1.0f - t), 2e-5f);
            // The first half is In squeezed into half the time and half the height, and the second
            // half is Out treated the same way. For Quad at 0.25 this gives 0.5 * 0.5 / 2 = 0.125.
            float expected = t < 0.5f ? qf::EaseValue(in, 2 * t) / 2 : 0.5f + qf::EaseValue(out, 2 * t - 1) / 2;
            // Back and Elastic scale their overshoot in the joined form, so only the ends of the halves match.
            if (std::string(f) != "Back" && std::string(f) != "Elastic") {
                EXPECT_NEAR(qf::EaseValue(inOut, t), expected, 2e-5f);
            }
        }
        // This stands outside the exception above, so Back and Elastic must also pass through the
        // middle.
        EXPECT_NEAR(qf::EaseValue(inOut, 0.5f), 0.5f, 1e-6f);
    }
}

TEST(EaseTest, KnownValuesOfTheClosedForms) {
    struct Row {
        Ease ease;
        float at25, at50;
    };
    // The values follow from the formulas: InCubic at 0.25 is 0.25 cubed, 0.015625, and OutQuint
    // at 0.5 is 1 - 0.5 to the fifth, 0.96875. InBack and InElastic are negative here because they
    // first swing away from the target.
    const Row rows[] = {
        {Ease::Linear, 0.25f, 0.5f},          {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},      {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},   {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::OutQuint, 0.7626953f, 0.96875f}, {Ease::InSine, 0.0761205f, 0.2928932f},
        {Ease::OutSine, 0.3826834f, 0.7071068f}, {Ease::InExpo, 0.0055243f, 0.03125f},
        {Ease::OutExpo, 0.8232233f, 0.96875f}, {Ease::InCirc, 0.0317542f, 0.1339746f},
        {Ease::OutCirc, 0.6614378f, 0.8660254f}, {Ease::InBack, -0.0641366f, -0.0876975f},
        {Ease::OutBack, 0.8174098f, 1.0876975f}, {Ease::OutBounce, 0.4726563f, 0.765625f},
        {Ease::InBounce, 0.0273437f, 0.234375f}, {Ease::OutElastic, 0.9116117f, 1.015625f},
        {Ease::InElastic, -0.0055243f, -0.015625f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(qf::EnumName(row.ease));
        EXPECT_NEAR(qf::EaseValue(row.ease, 0.25f), row.at25, 2e-6f);
        EXPECT_NEAR(qf::EaseValue(row.ease, 0.5f), row.at50, 2e-6f);
    }
}

// An ease that passes 1 before the end (back, elastic) moves past the end value there instead of snapping to it.
TEST_F(TweenTest, OvershootingEasesPassTheEndValueBeforeTheEnd) {
    Tweens::MoveX(obj, 2.0f, 1.0f).Ease(Ease::OutBack);
    Tweens::Scale(obj, 2.0f, 1.0f).Ease(Ease::OutBack);
    Frames(2, 0.25);
    // Half way, OutBack is at 1.0876975. The move covers 0 to 2 and so stands at twice that. The
    // scale covers 1 to 2, so the curve value is added to its start of 1.
    EXPECT_NEAR(obj.position().x, 2.0f * 1.0876975f, 1e-5f);
    EXPECT_NEAR(obj.localScale().x, 1.0f + 1.0876975f, 1e-5f);
    Frames(2, 0.25);
    EXPECT_EQ(obj.position().x, 2.0f);
    EXPECT_EQ(obj.localScale().x, 2.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndOneSettingChangesIt) {
    EXPECT_EQ(Tweens::defaultEase(), Ease::OutQuad);
    Tweens::MoveX(obj, 1.0f, 1.0f);
    Frames(2, 0.25);
    // After 0.5 s of 1 s, OutQuad is at 1 - 0.5 * 0.5 = 0.75. The linear tween below reaches 0.5
    // in the same time.
    EXPECT_NEAR(obj.position().x, 0.75f, 1e-5f);

    Tweens::SetDefaultEase(Ease::Linear);
    Tweens::MoveY(obj, 1.0f, 1.0f);
    Frames(2, 0.25);
    EXPECT_NEAR(obj.position().y, 0.5f, 1e-5f);
    // The default ease is static and would carry over into later tests, so it is put back.
    Tweens::SetDefaultEase(Ease::OutQuad);
}

// ---------------------------------------------------------------- timing and sequences

// A unit's drop-in: grow while falling, then a bump, 0.6 s in all, created in its spawn frame.
TEST_F(TweenTest, DropInSequenceEndsInThe36thFrameAndEachSlotStartsWhereThePreviousEnded) {
    std::vector<int64_t> doneFrames;
    Strings calls;
    qf::Object* model = &obj;
    Frames(3);
    // The spawn frame: the sequence is created inside it, so its own delta is not counted.
    int64_t spawn = qf::Time::frameCount() + 1;
    bool made = false;
    qf::Object& spawner = qf::Object::Create("Spawner");
    struct Spawn : qf::Component {
        std::function<void()> fn;
        void OnUpdate() override {
            if (fn) fn();
            // Emptied after its first run, or a new sequence would be built in each later frame.
            fn = nullptr;
        }
    };
    spawner.AddComponent<Spawn>().fn = [&] {
        made = true;
        model->SetLocalScale(Vector3::zero());
        model->SetLocalPosition({0, 2, 0});
        // With starts an item together with the one before it, so the 0.1 s scale and the 0.3 s
        // move share a slot as long as the longer of them. The next Then begins at 0.3 s, and the
        // total is 0.3 + 0.15 + 0.15 = 0.6 s.
        auto s = Tweens::Sequence();
        s.Then(Tweens::Scale(*model, 1.0f, 0.1f))
            .With(Tweens::LocalMoveY(*model, 0.0f, 0.3f).Ease(Ease::InQuad))
            .Then(Tweens::Scale(*model, 1.2f, 0.15f).Ease(Ease::Linear))
            .Then(Tweens::Scale(*model, 1.0f, 0.15f).Ease(Ease::Linear))
            .Call([&] { calls.push_back("end call"); })
            .OnDone([&] { doneFrames.push_back(qf::Time::frameCount()); });
        EXPECT_NEAR(s.duration(), 0.6f, 1e-6f);
    };
    Frames(1);  // the spawn frame
    ASSERT_TRUE(made);
    // The model still has the scale set at creation, which shows that the spawn frame did not
    // advance the sequence.
    EXPECT_EQ(obj.localScale(), Vector3::zero());

    Frames(6);  // 0.1 s: the first scale has ended, the move has not
    EXPECT_NEAR(obj.localScale().x, 1.0f, 1e-6f);
    // InQuad is slow at first: a third of the way through its time the move has covered only a
    // ninth of the 2 units, so y is still about 1.78.
    EXPECT_GT(obj.localPosition().y, 0.5f);
    Frames(12);  // 0.3 s: the move has landed; the bump begins from 1, not from the 0 the model had at the spawn
    EXPECT_NEAR(obj.localPosition().y, 0.0f, 1e-6f);
    Frames(1);
    EXPECT_GT(obj.localScale().x, 1.0f);
    // One frame is a ninth of the 0.15 s bump, so the scale is 1 + 0.2 / 9, about 1.022. Had the
    // start value been read when the sequence was made, it would be far below 1.
    EXPECT_LT(obj.localScale().x, 1.03f);
    Frames(16);  // frame 35 after the spawn: not done yet
    // 6 + 12 + 1 + 16 = 35 frames are about 0.583 s. The 36th reaches 0.6 s.
    EXPECT_TRUE(doneFrames.empty());
    Frames(1);
    EXPECT_EQ(doneFrames, (std::vector<int64_t>{spawn + 36}));
    EXPECT_EQ(calls, Strings{"end call"});
    EXPECT_NEAR(obj.localScale().x, 1.0f, 1e-6f);
    Frames(5);
    // Running on after the end must not report completion a second time.
    EXPECT_EQ(doneFrames.size(), 1u);
}

TEST_F(TweenTest, SequenceItemsRunInOrderWithCallsAtTheirTimeAndADelayedChildInsideItsSlot) {
    Strings trace;
    float alpha = 1.0f;
    qf::Color colour{1, 1, 1, 1};
    auto fade = Tweens::Alpha(
        obj, [&] { return colour; }, [&](qf::Color c) { colour = c; alpha = c.a; }, 0.0f, 0.1f);
    fade.Delay(0.5f).Ease(Ease::Linear);
    auto s = Tweens::Sequence();
    s.Call([&] { trace.push_back("start"); })
        .Then(Tweens::MoveX(obj, 6.0f, 0.6f).Ease(Ease::Linear))
        .With(fade)
        .Wait(0.2f)
        .Call([&] { trace.push_back("after wait"); })
        .OnDone([&] { trace.push_back("done"); });
    // The fade's delay counts as part of its length: 0.5 + 0.1 fills the move's 0.6 s slot
    // exactly, and the wait adds 0.2.
    EXPECT_NEAR(s.duration(), 0.8f, 1e-6f);
    Frames(1, 0.1);
    EXPECT_EQ(trace, Strings{"start"});
    Frames(3, 0.1);  // 0.4 s: the fade waits for its delay
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(colour.r, 1.0f);
    Frames(1, 0.1);  // 0.5 s
    Frames(1, 0.05);
    // At 0.55 s the fade is 0.05 s into its 0.1 s, so alpha has gone half way from 1 to 0.
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    EXPECT_EQ(colour.g, 1.0f);  // only the alpha moves
    Frames(1, 0.05);            // 0.6 s: move and fade end together
    EXPECT_NEAR(obj.position().x, 6.0f, 1e-6f);
    EXPECT_EQ(alpha, 0.0f);
    Frames(1, 0.1);
    EXPECT_EQ(trace, Strings{"start"});
    Frames(1, 0.1);
    // At 0.8 s the last call and the end fall in the same frame, and the call runs before OnDone.
    EXPECT_EQ(trace, (Strings{"start", "after wait", "done"}));
}

TEST_F(TweenTest, SequenceIsLockedOnceBegunAndRefusesNestedSequences) {
    auto s = Tweens::Sequence();
    s.Then(Tweens::MoveX(obj, 1.0f, 0.1f));
    // The nested sequence is refused with a log message, and the outer one keeps the move it
    // already holds and still runs.
    s.Then(Tweens::Sequence());
    EXPECT_TRUE(log->ContainsPart("cannot hold another sequence"));
    Frames(1);
    // The frame before this began the sequence, so its items are fixed. The refused move is not
    // run on its own either: y is still 0 at the end.
    s.Then(Tweens::MoveY(obj, 1.0f, 0.1f));
    EXPECT_TRUE(log->ContainsPart("already started"));
    Frames(10);
    EXPECT_EQ(obj.position().y, 0.0f);
    EXPECT_FALSE(s.active());
}

// ---------------------------------------------------------------- loops

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
    struct Row {
        const char* name;
        int loops;
        qf::LoopMode mode;
        int frames;  // of 0.25 s, the tween lasts 1 s per cycle
        float expected;
        bool active;
    };
    // The loop count is the number of cycles in all, and -1 means endless. Six steps are 1.5 s,
    // half way through a second cycle. A yoyo at 1.25 s is a quarter of the way back, at 0.75.
    // After 41 steps it is 10.25 cycles in; cycle 10, counted from 0, runs forward, so it stands
    // at 0.25.
    const Row rows[] = {
        {"restart, mid second cycle", 2, qf::LoopMode::Restart, 6, 0.5f, true},
        {"restart, ends on the end", 2, qf::LoopMode::Restart, 8, 1.0f, false},
        {"yoyo, on the way back", 2, qf::LoopMode::Yoyo, 5, 0.75f, true},
        {"yoyo of two ends at the start", 2, qf::LoopMode::Yoyo, 8, 0.0f, false},
        {"yoyo of three ends at the end", 3, qf::LoopMode::Yoyo, 12, 1.0f, false},
        {"endless yoyo keeps going", -1, qf::LoopMode::Yoyo, 41, 0.25f, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A tween takes its start from the object, so each row has to begin at zero for its
        // expected value to hold.
        obj.SetPosition(Vector3::zero());
        auto t = Tweens::MoveX(obj, 1.0f, 1.0f).Ease(Ease::Linear).Loops(row.loops, row.mode);
        Frames(row.frames, 0.25);
        EXPECT_NEAR(obj.position().x, row.expected, 1e-5f);
        EXPECT_EQ(t.active(), row.active);
        // Some rows leave their tween running, and without this it would keep writing x during the
        // next row.
        t.Kill();
    }
}

TEST_F(TweenTest, RelativeRestartLoopsReturnToTheOriginEachCycle) {
    obj.SetLocalPosition({0, 5, 0});
    Tweens::LocalMoveY(obj, 2.0f, 1.0f).Relative().Ease(Ease::Linear).Loops(-1, qf::LoopMode::Restart);
    Frames(2, 0.25);
    // Relative adds 2 to the 5 found at the start, so the tween runs from 5 to 7 and is at 6 half
    // way.
    EXPECT_NEAR(obj.localPosition().y, 6.0f, 1e-5f);
    Frames(3, 0.25);  // the second cycle starts from 5 again, never from 7
    EXPECT_NEAR(obj.localPosition().y, 5.5f, 1e-5f);
    Frames(4, 0.25);
    // 2.25 s is a quarter into the third cycle and gives the same 5.5 as in the second, so nothing
    // builds up from cycle to cycle.
    EXPECT_NEAR(obj.localPosition().y, 5.5f, 1e-5f);
}

// A trap's cycle: rise, then fall, endlessly; the rise opens detection on each update and its rewind closes it.
TEST_F(TweenTest, RestartLoopingSequenceRewindsBegunChildrenEachNewCycle) {
    Strings trace;
    int riseUpdates = 0;
    // The y of 0 set here is the start value the rise has to return to in each cycle.
    obj.SetLocalScale({1, 0, 1});
    auto rise = Tweens::ScaleY(obj, 1.0f, 0.2f).Ease(Ease::Linear);
    rise.OnRewound([&] { trace.push_back("rise rewound"); }).OnEachUpdate([&] { ++riseUpdates; });
    auto fall = Tweens::ScaleY(obj, 0.5f, 0.2f).Ease(Ease::Linear);
    fall.OnRewound([&] { trace.push_back("fall rewound"); });
    auto s = Tweens::Sequence();
    s.Then(rise).Then(fall).Loops(-1);
    Frames(1, 0.1);
    EXPECT_TRUE(trace.empty());  // not at the first start
    Frames(2, 0.1);              // 0.3 s: half way down
    // The fall begins from the 1 the rise ended on, so half way to 0.5 it is at 0.75.
    EXPECT_NEAR(obj.localScale().y, 0.75f, 1e-5f);
    Frames(2, 0.1);
    EXPECT_EQ(trace, (Strings{"fall rewound", "rise rewound"}));  // last first
    // At 0.5 s the second cycle is half way through its rise from 0 to 1. Had the start been read
    // again after the fall, the rise would run from 0.5 and be at 0.75.
    EXPECT_NEAR(obj.localScale().y, 0.5f, 1e-5f);                 // the rise runs from its first start value 0
    // One frame longer than the rise: the rise still gets its update in that cycle.
    riseUpdates = 0;
    trace.clear();
    Frames(1, 0.3);  // 0.5 + 0.3 = 0.8: crosses the end of the second cycle
    EXPECT_EQ(trace, (Strings{"fall rewound", "rise rewound"}));
    Frames(1, 0.35);  // deep into the fall of the third cycle, past the whole rise
    // The third cycle starts at 0.8 s and its rise is over by 1.0 s, while this frame ends at 1.15
    // s. The rise must still get an update in it, besides at least one in the frame before.
    EXPECT_GE(riseUpdates, 2);
    EXPECT_TRUE(s.active());
}

// ---------------------------------------------------------------- control

TEST_F(TweenTest, KillStopsInPlaceWithoutCallbacksAndCompleteEndsAPunchAtItsStart) {
    int done = 0;
    auto move = Tweens::MoveX(obj, 10.0f, 1.0f).Ease(Ease::Linear).OnDone([&] { ++done; });
    Frames(2, 0.25);
    // Half of the 1 s has run, so x stays at 5 of 10 through the next 2.5 s, and OnDone is not
    // called.
    move.Kill();
    EXPECT_FALSE(move.active());
    Frames(5, 0.5);
    EXPECT_NEAR(obj.position().x, 5.0f, 1e-5f);
    EXPECT_EQ(done, 0);

    obj.SetLocalScale(Vector3::one());
    auto punch = Tweens::PunchScale(obj, {0.6f, 0.6f, 0.6f}, 0.2f, 10, 1).OnDone([&] { ++done; });
    Frames(1, 0.013);
    EXPECT_NE(obj.localScale().x, 1.0f);
    // A punch ends where it began, so completing it writes the start scale exactly, whatever
    // offset the frame before had left. Unlike Kill, Complete calls OnDone.
    punch.Complete();
    EXPECT_EQ(obj.localScale(), Vector3::one());
    EXPECT_EQ(done, 1);
    punch.Complete();
    // The tween is already finished, so neither this nor the second Complete may run OnDone again.
    punch.Kill(true);
    EXPECT_EQ(done, 1);
    // A second punch completed before it ever ran also ends on the start value.
    Tweens::PunchScale(obj, {0.1f, 0.1f, 0.1f}, 0.2f, 2, 1).Kill(true);
    EXPECT_EQ(obj.localScale(), Vector3::one());
}

TEST_F(TweenTest, CompletedSequenceFinishesEveryChildAndRunsTheCallsItSkipped) {
    Strings trace;
    qf::Object& icon = qf::Object::Create("Icon");
    auto s = Tweens::Sequence();
    s.Then(Tweens::Move(icon, {3, 0, 0}, 1.0f).OnDone([&] { trace.push_back("move done"); }))
        .Call([&] { trace.push_back("destroy icon"); })
        .Then(Tweens::Scale(icon, 0.0f, 1.0f))
        .OnDone([&] { trace.push_back("sequence done"); });
    Frames(1, 0.25);
    s.Complete();
    // The rest is played in sequence order: the move finishes, then the skipped call runs, and the
    // sequence reports last. The scale had not begun, yet it still ends on its final value of 0.
    EXPECT_EQ(trace, (Strings{"move done", "destroy icon", "sequence done"}));
    EXPECT_EQ(icon.position(), (Vector3{3, 0, 0}));
    EXPECT_EQ(icon.localScale(), Vector3::zero());
    EXPECT_FALSE(s.active());
}

TEST_F(TweenTest, DeadAndEmptyHandlesDoNothingAndChildrenCannotBeControlledAlone) {
    Tween empty;
    empty.Kill();
    empty.Complete();
    // The setters on an empty handle return something that can be chained further, so callers need
    // no check before they configure a tween.
    empty.Ease(Ease::InBack).Wait(1.0f).Call([] {});
    EXPECT_FALSE(empty.active());

    auto child = Tweens::MoveX(obj, 1.0f, 1.0f);
    auto s = Tweens::Sequence();
    s.Then(child);
    // Once added, a child is controlled through its sequence: its own Kill is refused with a log
    // message, and killing the sequence ends it.
    child.Kill();
    EXPECT_TRUE(log->ContainsPart("belongs to a sequence"));
    EXPECT_TRUE(child.active());
    s.Kill();
    EXPECT_FALSE(child.active());
    s.Complete();  // dead: nothing, no warning
    Frames(3);
    EXPECT_EQ(qf::Tweens::activeCount(), 0);
}

TEST_F(TweenTest, CallbackExceptionsAreLoggedAndASetterExceptionKillsItsTween) {
    int updates = 0;
    auto t = Tweens::MoveX(obj, 1.0f, 1.0f).OnEachUpdate([&] {
        ++updates;
        throw std::runtime_error("boom");
    });
    Frames(3, 0.1);
    // An exception from the update callback is logged in each of the three frames, and the tween
    // goes on running.
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(t.active());
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 3u);
    EXPECT_TRUE(log->ContainsPart("boom"));

    int writes = 0;
    auto bad = Tweens::Float(
        obj, [] { return 0.0f; }, [&](float) { if (++writes == 2) throw std::runtime_error("setter"); }, 1.0f, 1.0f);
    Frames(5, 0.1);
    // The setter throws on its second write and is not called again in the remaining frames. A
    // tween that cannot write its value is stopped, unlike one whose callback throws.
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(bad.active());
}

TEST_F(TweenTest, KillFromInsideItsOwnCallbackAndTweensMadeInCallbacksBeginNextFrame) {
    // The handle is declared first and captured by reference, so the callback can kill the very
    // tween it belongs to once the assignment below has been made.
    Tween t;
    Tween made;
    int updates = 0;
    t = Tweens::MoveX(obj, 1.0f, 1.0f).OnEachUpdate([&] {
        ++updates;
        t.Kill();
        made = Tweens::MoveY(obj, 1.0f, 0.1f).Ease(Ease::Linear);
    });
    Frames(1, 0.05);
    // The new tween is not advanced in the frame that made it. One frame later it has run 0.05 of
    // its 0.1 s and is at 0.5.
    EXPECT_EQ(obj.position().y, 0.0f);
    Frames(1, 0.05);
    EXPECT_NEAR(obj.position().y, 0.5f, 1e-5f);
    // The kill from inside the callback takes effect, so the second frame brings no further
    // update.
    EXPECT_EQ(updates, 1);
}

// ---------------------------------------------------------------- targets and time

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    int done = 0;
    qf::Object& cell = qf::Object::Create("Cell");
    Tweens::Scale(cell, 2.0f, 0.5f).OnDone([&] { ++done; });
    Frames(2, 0.1);
    qf::Destroy(cell);
    Frames(10, 0.1);
    EXPECT_EQ(done, 0);
    // The destroyed target ends the tween without OnDone and also removes it from the active
    // count.
    EXPECT_EQ(qf::Tweens::activeCount(), 0);
}

TEST_F(TweenTest, DeadChildIsDroppedButTheSequenceGoesOnUntilItsLinkDies) {
    Strings trace;
    qf::Object& a = qf::Object::Create("A");
    qf::Object& b = qf::Object::Create("B");
    auto s = Tweens::Sequence();
    s.Then(Tweens::MoveX(a, 1.0f, 0.2f))
        .Then(Tweens::MoveX(b, 1.0f, 0.2f).OnDone([&] { trace.push_back("b done"); }))
        .Call([&] { trace.push_back("call at 0.4"); })
        .OnDone([&] { trace.push_back("done"); });
    Frames(1, 0.1);
    // At 0.1 s the second move has not begun, since its slot runs from 0.2 to 0.4 s.
    qf::Destroy(b);
    Frames(2, 0.1);
    EXPECT_TRUE(trace.empty());
    Frames(1, 0.1);
    // The dropped child still takes up its slot, so the call comes at 0.4 s and not at 0.2 s. Only
    // the child's own "b done" is missing.
    EXPECT_EQ(trace, (Strings{"call at 0.4", "done"}));

    // The first child's target is the sequence's link.
    trace.clear();
    qf::Object& c = qf::Object::Create("C");
    auto s2 = Tweens::Sequence();
    s2.Then(Tweens::MoveX(c, 1.0f, 0.5f)).Call([&] { trace.push_back("unit created"); });
    Frames(1, 0.1);
    qf::Destroy(c);
    Frames(5, 0.1);
    // When the link dies the whole sequence ends at once, and calls that were still to come are
    // skipped and not run early.
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(s2.active());

    // An explicit link overrides it: the sequence lives on without its first target.
    qf::Object& d = qf::Object::Create("D");
    qf::Object& keeper = qf::Object::Create("Keeper");
    auto s3 = Tweens::Sequence();
    s3.Then(Tweens::MoveX(d, 1.0f, 0.2f)).Call([&] { trace.push_back("kept"); }).Link(keeper);
    Frames(1, 0.1);
    qf::Destroy(d);
    Frames(3, 0.1);
    EXPECT_EQ(trace, Strings{"kept"});
    qf::Object& e = qf::Object::Create("E");
    auto s4 = Tweens::Sequence();
    s4.Then(Tweens::MoveX(e, 1.0f, 0.2f)).Link(keeper);
    Frames(1, 0.1);
    // The reverse case: the tween's own target is still alive, but the sequence ends because its
    // explicit link is gone.
    qf::Destroy(keeper);
    Frames(1, 0.1);
    EXPECT_FALSE(s4.active());
}

TEST_F(TweenTest, InactiveTargetsKeepMovingTimeScaleZeroFreezesAndRealTimeRuns) {
    // Being inactive does not stop a tween on the object. Only destroying the target does that, as
    // the tests above show.
    obj.SetActive(false);
    Tweens::MoveX(obj, 1.0f, 1.0f).Ease(Ease::Linear);
    Frames(2, 0.25);
    EXPECT_NEAR(obj.position().x, 0.5f, 1e-5f);

    qf::Object& ui = qf::Object::Create("Popup");
    Tweens::Scale(ui, 2.0f, 1.0f).Ease(Ease::Linear).RealTime();
    qf::Time::SetTimeScale(0.0f);
    Frames(1, 0.25);
    EXPECT_NEAR(obj.position().x, 0.5f, 1e-5f);
    // With the time scale at 0 the real-time tween still advances by the full 0.25 s, to 1 + 0.25,
    // while the other stands still.
    EXPECT_NEAR(ui.localScale().x, 1.25f, 1e-5f);
    qf::Time::SetTimeScale(1.0f);
    Frames(1, 0.25);
    // The frozen time is not made up: x goes on from 0.5 by one step.
    EXPECT_NEAR(obj.position().x, 0.75f, 1e-5f);
}

TEST_F(TweenTest, TwoTweensOnOneAxisTheLaterWinsAndOtherAxesStayUntouched) {
    // The y and z values are not zero, so a tween on x that wrote the whole vector from stale or
    // default values would be noticed.
    obj.SetPosition({0, 7, 9});
    Tweens::MoveX(obj, 1.0f, 1.0f).Ease(Ease::Linear);
    Tweens::MoveX(obj, -1.0f, 1.0f).Ease(Ease::Linear);
    // Both tweens write x in each frame in the order they were made. At half time the earlier one
    // writes 0.5, and the later one then replaces it with 0.25 - 0.625 = -0.375.
    Frames(2, 0.25);
    // The later one began from the 0.25 the earlier had written in their first frame.
    EXPECT_NEAR(obj.position().x, 0.25f + (-1.25f) * 0.5f, 1e-5f);
    EXPECT_EQ(obj.position().y, 7.0f);
    EXPECT_EQ(obj.position().z, 9.0f);
}

TEST_F(TweenTest, ResetWorldKillsEveryTween) {
    Tweens::MoveX(obj, 1.0f, 1.0f);
    // This tween has no target, so it cannot end through an object being destroyed. The reset has
    // to clear it as well.
    Tweens::Float({}, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    EXPECT_EQ(Tweens::activeCount(), 2);
    qf::ResetWorld();
    EXPECT_EQ(Tweens::activeCount(), 0);
}

// A sequence switched on and off in one frame (a pulse started in OnEnabled and killed in OnDisabled) dies before
// any tween phase has seen it. Its slots must be given back once: a slot handed out twice made two later tweens
// share one record, and the survivor advanced twice per frame.
TEST_F(TweenTest, ASequenceKilledBeforeItsFirstFrameLeavesNoSharedSlotsBehind) {
    qf::Object& hand = qf::Object::Create("Hand");
    Tween pulse = Tweens::Sequence();
    pulse.Then(Tweens::Scale(hand, 1.2f, 0.5f)).Then(Tweens::Scale(hand, 1.0f, 0.5f));
    pulse.Kill();
    // The tween phase of this frame is the first to meet the sequence, which by then is already
    // dead. The kill has to come before it.
    Frames(1);
    qf::ResetWorld();

    qf::Object& a = qf::Object::Create("A");
    qf::Object& b = qf::Object::Create("B");
    qf::Object& c = qf::Object::Create("C");
    Tween ta = Tweens::MoveX(a, 1.0f, 1.0f).Ease(Ease::Linear);
    Tween tb = Tweens::MoveX(b, 2.0f, 1.0f).Ease(Ease::Linear);
    Tween again = Tweens::Sequence();
    again.Then(Tweens::MoveX(c, 1.0f, 1.0f).Ease(Ease::Linear));
    // Two single tweens, the sequence and the child inside it make four.
    EXPECT_EQ(Tweens::activeCount(), 4);
    EXPECT_NE(ta, tb);
    EXPECT_NE(ta.index(), again.index());
    Frames(1, 0.25);
    // Each object moves at its own pace: b goes twice as far as a in the same second. A tween
    // advanced twice per frame would be at double its expected value here.
    EXPECT_NEAR(a.position().x, 0.25f, 1e-5f);
    EXPECT_NEAR(b.position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(c.position().x, 0.25f, 1e-5f);
    Frames(3, 0.25);
    EXPECT_EQ(a.position().x, 1.0f);
    EXPECT_EQ(b.position().x, 2.0f);
    EXPECT_EQ(c.position().x, 1.0f);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, BadDurationsCountAsZeroWithAWarning) {
    int done = 0;
    Tweens::MoveX(obj, 4.0f, std::nanf("")).Delay(-1.0f).OnDone([&] { ++done; });
    Frames(1);
    // With both times counted as 0, the tween reaches its end value and calls OnDone within the
    // first frame. The NaN therefore does not get into the position.
    EXPECT_EQ(obj.position().x, 4.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning, "tween duration nan counts as 0"));
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning, "tween delay -1 counts as 0"));
}

// ---------------------------------------------------------------- shapes

TEST_F(TweenTest, PunchReturnsExactlyToStartAndElasticityZeroNeverGoesBelowIt) {
    obj.SetLocalScale(Vector3::one());
    // The y axis has the largest punch, 0.8, and is the one tracked below. The last argument is
    // the elasticity: at 0 the scale swings out and back without crossing to the other side of the
    // start.
    Tweens::PunchScale(obj, {0.2f, 0.8f, 0.2f}, 0.3f, 10, 0.0f);
    float lowest = 10, highest = 0;
    // Twenty frames are about 0.33 s, so the 0.3 s punch is over when the loop ends and the final
    // comparison can be exact.
    for (int i = 0; i < 20; ++i) {
        Frames(1, kFrame);
        lowest = std::min(lowest, obj.localScale().y);
        highest = std::max(highest, obj.localScale().y);
    }
    EXPECT_GE(lowest, 1.0f);
    EXPECT_GT(highest, 1.3f);
    EXPECT_EQ(obj.localScale(), Vector3::one());
}

TEST_F(TweenTest, ShakeIsReproduciblePerSeedReturnsToStartAndLeavesTheGameStreamAlone) {
    auto run = [&](uint32_t seed, bool shake) {
        // The seed holds for one run only, so runs with the same seed begin from the same random
        // state.
        qf::ScopedRandomSeed scoped(seed);
        obj.SetLocalScale(Vector3::one());
        std::vector<float> trace;
        if (shake) Tweens::ShakeScale(obj, 0.1f, {0.2f, 0.2f, 0.2f}, 10, 0, true);
        for (int i = 0; i < 8; ++i) {
            Frames(1, kFrame);
            trace.push_back(obj.localScale().x);
            trace.push_back(obj.localScale().z);
        }
        // Eight frames are about 0.13 s, longer than the 0.1 s shake, so the scale must be back at
        // exactly one.
        EXPECT_EQ(obj.localScale(), Vector3::one());
        trace.push_back(qf::Random::Value01());  // the game's next draw
        return trace;
    };
    auto a = run(42, true), b = run(42, true), c = run(43, true), still = run(42, false);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Without this check the equal traces above could also come from a shake that did not move
    // anything.
    EXPECT_NE(a[0], 1.0f);
    // The last entry is the draw made after the run. It is the same with and without the shake for
    // seed 42, so the shake does not shift the random numbers that the game sees.
    EXPECT_EQ(a.back(), still.back());
}

TEST_F(TweenTest, JumpPeaksAtItsPowerAboveTheLineAndLandsOnTheEnd) {
    obj.SetPosition({0, 0, 0});
    Tweens::Jump(obj, {4, 1, 2}, 2.0f, 1, 1.0f).Ease(Ease::Linear);
    Frames(2, 0.25);  // u = 0.5: the top of the arc
    EXPECT_NEAR(obj.position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(obj.position().z, 1.0f, 1e-5f);
    // The straight line from 0 to 1 is at 0.5 half way, and the jump power of 2 is added on top of
    // it.
    EXPECT_NEAR(obj.position().y, 0.5f + 2.0f, 1e-5f);
    Frames(2, 0.25);
    EXPECT_EQ(obj.position(), (Vector3{4, 1, 2}));
}

TEST_F(TweenTest, LocalRotateTurnsAlongTheShortestPath) {
    obj.SetLocalEulerAngles({0, 0, 0});
    Tweens::LocalRotate(obj, {0, 0, 3}, 0.2f).Ease(Ease::Linear).Loops(2, qf::LoopMode::Yoyo);
    Frames(1, 0.1);
    EXPECT_NEAR(obj.localEulerAngles().z, 1.5f, 1e-3f);
    Frames(1, 0.1);
    // The first cycle ends here at 3 degrees, and the next two frames are the way back.
    EXPECT_NEAR(obj.localEulerAngles().z, 3.0f, 1e-3f);
    Frames(2, 0.1);
    // An angle a hair below 0 may read as almost 360, so the distance from 0 is measured around
    // the circle and not by subtraction.
    EXPECT_NEAR(qf::Mathf::DeltaAngle(0.0f, obj.localEulerAngles().z), 0.0f, 1e-3f);
}

}  // namespace
