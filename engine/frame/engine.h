#pragma once
// The frame loop. One call of Step runs one whole frame in the order documented in engine/README.md:
//  1 input sampled, clocks advanced, frameCount += 1
//  2 start point (then one focus-gained on the first frame)
//  3 fixed steps due by the accumulated scaled time: start point, OnFixedStep, physics hooks
//  4 start point, OnUpdate
//  5 routine resumes (next-frame, seconds, real-time, until), then due delayed calls
//  6 tween hooks   7 animation hooks
//  8 start point, OnAfterUpdate
//  9 render hooks (a null frame headless)
// 10 end-of-frame routine resumes
// 11 deferred destroys, then a pending scene load (then teardown when a quit was asked)
#include <functional>

namespace qf {

struct RenderFrame;  // the renderer's frame; null headless

enum class FrameHook { FrameBegin, Physics, Tweens, Animation, Render, Shutdown };

enum class FramePhase {
    Idle,
    Begin,
    Start,
    FixedStep,
    Update,
    Routines,
    Tweens,
    Animation,
    AfterUpdate,
    Render,
    EndOfFrame,
    Destroy,
    SceneLoad,
    Teardown
};

class Engine {
public:
    // Runs one frame of `realSeconds` (negative or non-finite reads as 0; capped at Time::maximumDelta()).
    // InvalidOperationError when called from inside a frame. Does nothing after teardown.
    static void Step(double realSeconds);
    static bool inFrame();
    static FramePhase phase();

    // Hooks of one slot run by `order` (lower first), then in the order added; each call isolated. Render hooks
    // get the renderer's frame (null headless). In a fixed step: navigation -100, physics 0, sensors +100.
    static int AddHook(FrameHook slot, std::function<void()> fn, int order = 0);
    static int AddRenderHook(std::function<void(RenderFrame*)> fn, int order = 0);
    static void RemoveHook(int id);
    static void SetRenderFrame(RenderFrame* frame);

    // A quit was asked and not yet carried out.
    static bool quitRequested();
    // True after teardown: the loop should end.
    static bool finished();
};

}  // namespace qf
