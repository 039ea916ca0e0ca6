#pragma once
// The frame loop. One call of Step runs one whole frame; the order of its phases is the contract in engine/README.md
// ("The frame").
#include <functional>

namespace qf {

struct RenderFrame;  // the renderer's frame; null headless

enum class FrameHook { FrameBegin, Physics, Tweens, Animation, Render, Shutdown, Layout };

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
    Layout,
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
