// Input per frame: presses and releases that share a frame are split, the extra buttons and the wheel, the back
// key, and the scripted sources (relative frames, drags, game-time stamps).
#include "engine/frame/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/testing.h"
#include "engine/frame/time.h"

namespace {

using K = qf::InputEvent::Kind;

// Queues input events, steps the world one frame at a time and reads the per-frame flags back
// through the static Input calls. Key and pointer share one event type, so the same expectations
// can drive both. Queued events take effect at the next frame, and the pressed, released and wheel
// readings last one frame, so checks must come straight after the step they describe. Scripted
// events go by frame number or game time instead of the queue.
struct Flags {
    bool pressed, held, released;
    friend bool operator==(const Flags&, const Flags&) = default;
};

// Four characters per frame, so a whole run compares as one string: pressed and held without a
// release gives "PH- ".
std::string Text(const std::vector<Flags>& frames) {
    std::string s;
    for (const Flags& f : frames) s += std::string(f.pressed ? "P" : "-") + (f.held ? "H" : "-") + (f.released ? "R" : "-") + " ";
    return s;
}

qf::InputEvent KeyEvent(K k) {
    return {k, qf::Key::Space, {}};
}
// The default position (5, 5) is what the last test reads back before its scripted move arrives.
qf::InputEvent PointerEvent(K k, qf::Vector2 p = {5, 5}) {
    return {k, qf::Key::None, p};
}

class InputFrames : public ::testing::Test {
protected:
    qf::TestWorld world;
};

// A release waits for the next frame when its press was applied in this one, and a new press waits
// for the frame after that release. Down, up, down therefore takes three frames. In the four-event
// case the last release would fall on a fourth frame, which the loop does not reach, so its text
// equals the third case.
TEST_F(InputFrames, PressAndReleaseInOneFrameAreSplitOverFrames) {
    struct Case {
        const char* name;
        std::vector<K> keyEvents;  // all queued for one frame
        std::string expected;      // per frame: Pressed Held Released
    } cases[] = {
        {"down", {K::KeyDown}, "PH- -H- -H- "},
        {"down up", {K::KeyDown, K::KeyUp}, "PH- --R --- "},
        {"down up down", {K::KeyDown, K::KeyUp, K::KeyDown}, "PH- --R PH- "},
        {"down up down up", {K::KeyDown, K::KeyUp, K::KeyDown, K::KeyUp}, "PH- --R PH- "},
    };
    for (const auto& c : cases) {
        for (bool pointer : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pointer ? " (pointer)" : " (key)"));
            // The first case leaves the key down and the last leaves a release waiting; without
            // the reset either would leak into the next run.
            qf::ResetWorld();
            for (K k : c.keyEvents) {
                // The table is written in key events; the pointer run maps KeyDown to PointerDown
                // and KeyUp to PointerUp.
                if (!pointer)
                    qf::Input::Queue(KeyEvent(k));
                else
                    qf::Input::Queue(PointerEvent(k == K::KeyDown ? K::PointerDown : K::PointerUp));
            }
            std::vector<Flags> seen;
            for (int f = 0; f < 3; ++f) {
                world.Frames(1);
                if (!pointer)
                    seen.push_back({qf::Input::KeyPressed(qf::Key::Space), qf::Input::KeyHeld(qf::Key::Space),
                                    qf::Input::KeyReleased(qf::Key::Space)});
                else
                    seen.push_back(
                        {qf::Input::pointerPressed(), qf::Input::pointerHeld(), qf::Input::pointerReleased()});
            }
            EXPECT_EQ(Text(seen), c.expected);
        }
    }
}

// The split cuts the queue at the pointer release: the two presses and the move apply on frame 1,
// the release and the B press on frame 2.
TEST_F(InputFrames, EventsAfterASplitWaitWithTheReleaseAndUnrelatedOnesBeforeItStay) {
    qf::Input::QueueKeyDown(qf::Key::A);
    qf::Input::QueuePointerDown({1, 1});
    qf::Input::QueuePointerMove({2, 2});
    qf::Input::QueuePointerUp({3, 3});
    // B has nothing to do with the pointer, yet it waits too, which keeps events in queue order.
    qf::Input::QueueKeyDown(qf::Key::B);
    world.Frames(1);
    EXPECT_TRUE(qf::Input::KeyPressed(qf::Key::A));
    EXPECT_TRUE(qf::Input::pointerPressed());
    EXPECT_EQ(qf::Input::pointerPosition(), qf::Vector2(2, 2)) << "the move before the release applies now";
    EXPECT_FALSE(qf::Input::KeyHeld(qf::Key::B)) << "everything after the release waits";
    world.Frames(1);
    EXPECT_TRUE(qf::Input::pointerReleased());
    EXPECT_EQ(qf::Input::pointerPosition(), qf::Vector2(3, 3));
    EXPECT_TRUE(qf::Input::KeyPressed(qf::Key::B));
    // No release was queued for A, so it stays held across the split.
    EXPECT_TRUE(qf::Input::KeyHeld(qf::Key::A));
}

TEST_F(InputFrames, SecondaryAndMiddleButtonsWheelAndBack) {
    qf::InputEvent right{K::PointerDown, qf::Key::None, {10, 10}, qf::PointerButton::Secondary};
    qf::InputEvent middle{K::PointerDown, qf::Key::None, {10, 10}, qf::PointerButton::Middle};
    // Two of these 1.0 events land in one frame and add up to a delta of 2.0.
    qf::InputEvent wheel{K::Wheel, qf::Key::None, {}, qf::PointerButton::Primary, 1.0f};
    qf::Input::Queue(right);
    qf::Input::Queue(middle);
    qf::Input::Queue(wheel);
    qf::Input::Queue(wheel);
    qf::Input::QueueKeyDown(qf::Key::Escape);
    world.Frames(1);
    EXPECT_TRUE(qf::Input::ButtonHeld(qf::PointerButton::Secondary));
    EXPECT_TRUE(qf::Input::ButtonPressed(qf::PointerButton::Middle));
    EXPECT_FALSE(qf::Input::ButtonHeld(qf::PointerButton::Primary));
    EXPECT_FALSE(qf::Input::pointerHeld()) << "the pointer calls are the primary button";
    EXPECT_EQ(qf::Input::WheelDelta(), 2.0f);
    EXPECT_TRUE(qf::Input::BackPressed());
    // With no new events, held buttons persist while pressed, wheel and back clear.
    world.Frames(1);
    EXPECT_TRUE(qf::Input::ButtonHeld(qf::PointerButton::Secondary));
    EXPECT_FALSE(qf::Input::ButtonPressed(qf::PointerButton::Middle));
    EXPECT_EQ(qf::Input::WheelDelta(), 0.0f);
    EXPECT_FALSE(qf::Input::BackPressed());
    // The same event turned into a release; the middle button must stay held because state is kept
    // per button.
    right.kind = K::PointerUp;
    qf::Input::Queue(right);
    world.Frames(1);
    EXPECT_TRUE(qf::Input::ButtonReleased(qf::PointerButton::Secondary));
    EXPECT_TRUE(qf::Input::ButtonHeld(qf::PointerButton::Middle));
}

// Four moves over (40, 20) advance the pointer by (10, 5) a frame. The press comes first at the
// start point, and the release gets its own frame after the last move, at the end point.
TEST_F(InputFrames, ScriptDragGivesPressMovesAndReleaseOnConsecutiveFrames) {
    // Starting from frame 2 shows that the drag is scheduled from the current frame, not from
    // frame 0.
    world.Frames(2);
    qf::Input::ScriptDrag({0, 0}, {40, 20}, 4);
    std::vector<std::string> seen;
    for (int f = 0; f < 8; ++f) {
        world.Frames(1);
        qf::Vector2 p = qf::Input::pointerPosition();
        seen.push_back(std::string(qf::Input::pointerPressed() ? "P" : "") + (qf::Input::pointerHeld() ? "H" : "") +
                       (qf::Input::pointerReleased() ? "R" : "") + std::to_string(static_cast<int>(p.x)) + "," +
                       std::to_string(static_cast<int>(p.y)));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"PH0,0", "H10,5", "H20,10", "H30,15", "H40,20", "R40,20", "40,20",
                                              "40,20"}));
}

TEST_F(InputFrames, ScriptInCountsFromNowAndGameTimeStampsFollowTheScaledClock) {
    world.Frames(3);  // frame 3 done
    qf::Input::ScriptIn(2, KeyEvent(K::KeyDown));
    world.Frames(1);
    EXPECT_FALSE(qf::Input::KeyHeld(qf::Key::Space));
    world.Frames(1);
    EXPECT_TRUE(qf::Input::KeyPressed(qf::Key::Space)) << "frame 5";

    // Restarts the clock, so the 0.1 stamps below count from zero.
    qf::ResetWorld();
    qf::Input::ScriptAtTime(0.1, PointerEvent(K::PointerDown));
    // The last argument adds whole frames to the stamp: the press is due at game time 0.10, the
    // move two frames later.
    qf::Input::ScriptAtTime(0.1, PointerEvent(K::PointerMove, {7, 7}), 2);
    world.Frames(4);  // 0.02 s frames: game time 0.08
    EXPECT_FALSE(qf::Input::pointerHeld());
    // These five frames add no game time, so the clock stays at 0.08. By unscaled time it would
    // reach 0.18 and the press would already have fired.
    qf::Time::SetTimeScale(0);
    world.Frames(5);
    EXPECT_FALSE(qf::Input::pointerHeld()) << "paused game time holds the event back";
    qf::Time::SetTimeScale(1);
    world.Frames(1);  // 0.10
    EXPECT_TRUE(qf::Input::pointerPressed());
    world.Frames(1);
    EXPECT_EQ(qf::Input::pointerPosition(), qf::Vector2(5, 5));
    world.Frames(1);
    EXPECT_EQ(qf::Input::pointerPosition(), qf::Vector2(7, 7)) << "two frames after the stamped one";
}

}  // namespace
