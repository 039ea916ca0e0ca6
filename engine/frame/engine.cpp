// The frame loop, its hooks, focus and quit.
#include "engine/frame/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"
#include "engine/base/isolate.h"
#include "engine/content/scene_hooks.h"
#include "engine/dispatch/dispatch_queue.h"
#include "engine/frame/app_hooks.h"
#include "engine/frame/clock.h"
#include "engine/frame/engine_hooks.h"
#include "engine/frame/input.h"
#include "engine/frame/modules.h"
#include "engine/frame/time.h"
#include "engine/object/routine_hooks.h"
#include "engine/object/world.h"

namespace qf {

namespace {

constexpr double kMaxFixedSteps = 100000;

struct Hook {
    int id;
    int order;
    FrameHook slot;
    std::function<void()> fn;
    std::function<void(RenderFrame*)> render;
};

struct EngineState {
    bool inFrame = false;
    FramePhase phase = FramePhase::Idle;
    std::vector<Hook> hooks;
    int nextHookId = 1;
    RenderFrame* frame = nullptr;
    bool quitRequested = false;
    bool finished = false;
    bool focused = false;
    bool firstFocusSent = false;
};

EngineState& St() {
    static auto* s = new EngineState();
    return *s;
}

void RunHooks(FrameHook slot) {
    // Copy: a hook may add or remove hooks.
    std::vector<Hook> hooks;
    for (auto& h : St().hooks)
        if (h.slot == slot) hooks.push_back(h);
    for (auto& h : hooks) {
        if (slot == FrameHook::Render) {
            if (h.render) detail::Isolated([&] { h.render(St().frame); });
        } else if (h.fn) {
            detail::Isolated(h.fn);
        }
    }
}

void Teardown() {
    auto& st = St();
    auto& w = detail::World::Get();
    st.quitRequested = false;
    st.phase = FramePhase::Teardown;
    detail::AppSetRunning(false);
    for (Component* c : w.EnabledActiveComponents())
        if (detail::World::Eligible(*c)) w.Guard(*c, [&] { c->OnQuit(); });
    w.DestroyPass();
    w.DestroyRoots(true);
    w.Compact();
    detail::RoutinesClear();
    detail::TeardownEngineModules();
    RunHooks(FrameHook::Shutdown);
    st.finished = true;
    st.phase = FramePhase::Idle;
}

struct FrameScope {
    FrameScope() { St().inFrame = true; }
    ~FrameScope() {
        St().inFrame = false;
        St().phase = FramePhase::Idle;
        detail::Clock().inFixedStep = false;
    }
};

}  // namespace

void Engine::Step(double realSeconds) {
    auto& st = St();
    if (Engine::inFrame()) throw InvalidOperationError("Engine::Step cannot be called inside a frame");
    if (st.finished) return;
    MainThread::Claim();  // the thread that steps the frames is the main thread
    auto& w = detail::World::Get();
    auto& clk = detail::Clock();
    {
        FrameScope scope;
        // 1. Input and clocks.
        st.phase = FramePhase::Begin;
        double real = (std::isfinite(realSeconds) && realSeconds > 0) ? realSeconds : 0.0;
        double dt = std::min(real, detail::kMaxFrameDelta);
        clk.realTime += real;
        clk.unscaledDelta = dt;
        clk.delta = dt * clk.timeScale;
        clk.time += clk.delta;
        clk.unscaledTime += dt;
        clk.frameCount += 1;
        Input::BeginFrame(clk.frameCount);
        RunHooks(FrameHook::FrameBegin);

        // 2. Start point; the launch counts as gaining focus.
        st.phase = FramePhase::Start;
        w.StartPoint();
        if (!st.firstFocusSent) {
            st.firstFocusSent = true;
            detail::EngineSetFocus(true);
        }

        // 3. Fixed steps due by the accumulated scaled time.
        st.phase = FramePhase::FixedStep;
        clk.fixedAccumulator += clk.delta;
        // Bounded before the conversion: a tiny fixed step must not overflow the step count.
        const int maxSteps =
            static_cast<int>(std::clamp(detail::kMaxFrameDelta / clk.fixedStep + 1e-9, 1.0, kMaxFixedSteps));
        // Tolerance of the accumulated sum, relative for tiny steps so a frame without time runs none.
        const double slack = std::min(1e-7, clk.fixedStep * 1e-5);
        int steps = 0;
        while (clk.fixedAccumulator + slack >= clk.fixedStep && steps < maxSteps) {
            clk.fixedAccumulator = std::max(0.0, clk.fixedAccumulator - clk.fixedStep);
            clk.fixedTime += clk.fixedStep;
            clk.inFixedStep = true;
            w.StartPoint();
            w.ForStarted([](Component& c) { c.OnFixedStep(); });
            RunHooks(FrameHook::Physics);
            clk.inFixedStep = false;
            ++steps;
        }
        if (clk.fixedAccumulator + slack >= clk.fixedStep) {
            // More was due than one frame may run: drop the backlog.
            clk.fixedAccumulator = std::fmod(clk.fixedAccumulator, clk.fixedStep);
            clk.fixedTime = clk.time - clk.fixedAccumulator;
        }

        // 4. Update.
        st.phase = FramePhase::Update;
        w.StartPoint();
        w.ForStarted([](Component& c) { c.OnUpdate(); });

        // 5. Routines and delayed calls.
        st.phase = FramePhase::Routines;
        detail::RoutinesResumePhase();

        // 6, 7. Tweens and animation.
        st.phase = FramePhase::Tweens;
        RunHooks(FrameHook::Tweens);
        st.phase = FramePhase::Animation;
        RunHooks(FrameHook::Animation);

        // 8. After update.
        st.phase = FramePhase::AfterUpdate;
        w.StartPoint();
        w.ForStarted([](Component& c) { c.OnAfterUpdate(); });
        st.phase = FramePhase::Layout;
        RunHooks(FrameHook::Layout);

        // 9. Render.
        st.phase = FramePhase::Render;
        RunHooks(FrameHook::Render);

        // 10. End of frame.
        st.phase = FramePhase::EndOfFrame;
        detail::RoutinesEndOfFramePhase();

        // 11. Deferred destroys, then a pending scene load.
        st.phase = FramePhase::Destroy;
        w.DestroyPass();
        st.phase = FramePhase::SceneLoad;
        detail::ScenesFrameEnd();
        w.Compact();
    }
    if (st.quitRequested) Teardown();
}

// The teardown counts as inside a frame: no frame, reset or immediate load may start under it.
bool Engine::inFrame() {
    return St().inFrame || St().phase == FramePhase::Teardown;
}
FramePhase Engine::phase() {
    return St().phase;
}

namespace {
// Kept sorted by order; a new hook goes after every hook of the same or a lower order.
int InsertHook(Hook h) {
    auto& hooks = St().hooks;
    auto at = std::upper_bound(hooks.begin(), hooks.end(), h.order,
                               [](int order, const Hook& x) { return order < x.order; });
    int id = h.id;
    hooks.insert(at, std::move(h));
    return id;
}
}  // namespace

int Engine::AddHook(FrameHook slot, std::function<void()> fn, int order) {
    if (slot == FrameHook::Render) throw ArgumentError("render hooks are added with AddRenderHook");
    return InsertHook({St().nextHookId++, order, slot, std::move(fn), nullptr});
}

int Engine::AddRenderHook(std::function<void(RenderFrame*)> fn, int order) {
    return InsertHook({St().nextHookId++, order, FrameHook::Render, nullptr, std::move(fn)});
}

void Engine::RemoveHook(int id) {
    auto& h = St().hooks;
    h.erase(std::remove_if(h.begin(), h.end(), [&](const Hook& x) { return x.id == id; }), h.end());
}

void Engine::SetRenderFrame(RenderFrame* frame) {
    St().frame = frame;
}
bool Engine::quitRequested() {
    return St().quitRequested;
}
bool Engine::finished() {
    return St().finished;
}

namespace detail {

FramePhase CurrentPhase() {
    return St().phase;
}

void EngineReset() {
    auto& st = St();
    st.quitRequested = false;
    st.finished = false;
    st.focused = false;
    st.firstFocusSent = false;
    st.phase = FramePhase::Idle;
    ClockReset();
    AppSetRunning(true);
}

void EngineQuit(bool fromSystem) {
    auto& st = St();
    // A quit asked again while the teardown runs (from OnQuit or OnDestroyed) is the same quit.
    if (st.finished || st.phase == FramePhase::Teardown) return;
    if (fromSystem) EngineSetFocus(false);
    st.quitRequested = true;
    if (!st.inFrame) Teardown();
}

void EngineSetFocus(bool focused) {
    auto& st = St();
    if (st.focused == focused) return;
    st.focused = focused;
    auto& w = World::Get();
    for (Component* c : w.EnabledActiveComponents())
        if (World::Eligible(*c)) w.Guard(*c, [&] { c->OnFocusChanged(focused); });
}

bool EngineFocused() {
    return St().focused;
}

}  // namespace detail
}  // namespace qf
