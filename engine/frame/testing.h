#pragma once
// Helpers for tests that drive the engine headless.
//
//   qf::TestWorld world;          // resets the world now and again when it goes out of scope
//   world.Frames(10);             // ten frames of 0.02 s
//   world.Seconds(3);             // as many 0.02 s frames as make 3 s
#include <cstdint>

#include "engine/content/scene.h"  // ResetWorld, AddResetHook

namespace qf {

// Throws InvalidOperationError naming what broke when the world's bookkeeping (start lists, execution order,
// OnEnabled pairing, routine and delayed-call counts) disagrees with itself. Debug builds run it after every frame of
// RunFrames and RunSeconds, and when a TestWorld ends.
void ValidateWorld();

// Runs `count` frames of `dt` real seconds each.
void RunFrames(int count, double dt = 0.02);
// Runs frames of `dt` until `seconds` of real time have passed (rounded to whole frames).
void RunSeconds(double seconds, double dt = 0.02);

class TestWorld {
public:
    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    void Frames(int count, double dt = 0.02) { RunFrames(count, dt); }
    void Seconds(double seconds, double dt = 0.02) { RunSeconds(seconds, dt); }
};

}  // namespace qf
