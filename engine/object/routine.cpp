// The routine scheduler and delayed calls.
#include "engine/object/routine.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"
#include "engine/base/isolate.h"
#include "engine/base/log.h"
#include "engine/frame/clock.h"
#include "engine/frame/engine_hooks.h"
#include "engine/object/routine_hooks.h"
#include "engine/object/world.h"

namespace qf {

namespace detail {

// Tolerance of time comparisons: sums of frame deltas are not exact in binary.
constexpr double kTimeSlack = 1e-6;

// One started routine, from StartTopLevel until CompactStates drops it. The state owns the
// outermost coroutine frame and records what the innermost one waits for.
struct RoutineState {
    uint64_t id = 0;
    Component* host = nullptr;
    std::shared_ptr<EngineObject> hostKeep;  // the host's memory outlives the routine
    std::string name;
    std::coroutine_handle<> top;
    // The innermost suspended frame, the one Resume continues. It equals top until a child is
    // awaited, then moves down to the child and back up when the child ends.
    std::coroutine_handle<> leaf;
    PromiseBase* topPromise = nullptr;
    WaitKind wait = WaitKind::None;
    int64_t readyFrame = 0;
    // Measured in clk.time for Seconds and in clk.realTime for Realtime; the other waits do not
    // read it.
    double until = 0;
    // Points into the awaitable inside the suspended frame, so it is valid only while that frame
    // stays suspended. Resume and Finish clear it.
    const std::function<bool()>* pred = nullptr;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

namespace {

struct DelayedCall {
    uint64_t id = 0;
    Component* host = nullptr;
    std::shared_ptr<EngineObject> hostKeep;
    std::function<void()> fn;
    double due = 0;
    int64_t readyFrame = 0;
    bool done = false;
};

struct Scheduler {
    // Held by pointer because promises and the phase loops keep raw RoutineState pointers, which
    // must survive growth of the vector.
    std::vector<std::unique_ptr<RoutineState>> list;  // ordered by id
    std::vector<DelayedCall> calls;
    uint64_t nextId = 1;
    uint64_t nextCallId = 1;
    // Depth of phases walking the lists. While it is above zero nothing is erased, so indices held
    // by a phase stay valid.
    int iterating = 0;
};

Scheduler& Sched() {
    static auto* s = new Scheduler();
    return *s;
}

void Finish(RoutineState& s) {
    if (s.finished) return;
    if (s.running) {
        // Stopped during its own step: the frame goes once the step reaches its next suspension.
        s.stopped = true;
        return;
    }
    // The flags are set before the frame is destroyed: destructors of the coroutine's locals run
    // inside destroy() and may call back into the scheduler, where a second Finish must return at
    // once.
    s.finished = true;
    s.stopped = true;
    --World::RoutineCounter(*s.host);
    auto top = std::exchange(s.top, {});
    s.leaf = {};
    s.pred = nullptr;
    // Destroying the top frame takes nested children with it, since each ChildAwaiter lives in its
    // parent's frame and destroys its child.
    if (top) top.destroy();
}

void LogRoutineError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        LogCurrentException();
    }
}

// Runs one step, up to the next suspension of the whole chain. Later steps recheck the host first
// and end the routine if it is gone or inactive; the first step relies on the checks of
// StartTopLevel.
void Resume(RoutineState& s, bool first) {
    if (s.finished || s.running) return;
    if (!first && (!World::HostUsable(*s.host) || !World::HostActive(*s.host))) {
        Finish(s);
        return;
    }
    // Cleared before resuming because the step registers its own next wait through SetWait, and
    // the old predicate may die as soon as the frame goes on.
    s.wait = WaitKind::None;
    s.pred = nullptr;
    s.running = true;
    World::AddRunning(*s.host, 1);
    // Exceptions of the coroutine body do not come out here: unhandled_exception stores them in
    // the promise, so the bookkeeping below still runs.
    s.leaf.resume();
    World::AddRunning(*s.host, -1);
    s.running = false;
    if (s.top.done()) {
        if (s.topPromise->error) LogRoutineError(s.topPromise->error);
        // With running now false, Finish does the real teardown instead of only marking the state.
        Finish(s);
    } else if (s.stopped) {
        s.stopped = false;
        Finish(s);
    }
}

// Binary search works because ids only grow, new states go to the back and compaction keeps the
// order. Null means the routine was already removed.
RoutineState* FindState(uint64_t id) {
    auto& list = Sched().list;
    auto it = std::lower_bound(list.begin(), list.end(), id,
                               [](const std::unique_ptr<RoutineState>& s, uint64_t v) { return s->id < v; });
    return (it != list.end() && (*it)->id == id) ? it->get() : nullptr;
}

void CompactStates() {
    auto& s = Sched();
    if (s.iterating > 0) return;
    s.list.erase(std::remove_if(s.list.begin(), s.list.end(), [](auto& r) { return r->finished; }), s.list.end());
    s.calls.erase(std::remove_if(s.calls.begin(), s.calls.end(), [](auto& c) { return c.done; }), s.calls.end());
}

// Due calls are collected first and run by due time, then by id. With call 4 due at 2.0 and call 5
// due at 1.5, call 5 runs first. Calls added meanwhile are left for a later frame.
void RunDueCalls() {
    auto& sched = Sched();
    const auto& clk = Clock();
    std::vector<std::pair<double, uint64_t>> order;
    for (auto& c : sched.calls)
        if (!c.done && c.readyFrame <= clk.frameCount && clk.time + kTimeSlack >= c.due) order.push_back({c.due, c.id});
    std::sort(order.begin(), order.end());
    for (auto& [when, id] : order) {
        (void)when;
        // Looked up again by id because an earlier call may have cancelled this one or made the
        // vector reallocate.
        auto it = std::find_if(sched.calls.begin(), sched.calls.end(), [&](auto& c) { return c.id == id; });
        if (it == sched.calls.end() || it->done) continue;
        // Marked done and copied out before fn runs: fn may add calls and invalidate the iterator,
        // and keep holds the host's memory until fn returns.
        it->done = true;
        Component* host = it->host;
        auto keep = it->hostKeep;
        std::function<void()> fn = std::move(it->fn);
        --World::CallCounter(*host);
        if (!World::HostUsable(*host)) continue;
        World::Get().Guard(*host, fn);
    }
}

}  // namespace

void SetWait(RoutineState& s, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
             const std::function<bool()>* pred) {
    const auto& clk = Clock();
    s.leaf = leaf;
    s.wait = kind;
    s.pred = pred;
    if (kind == WaitKind::EndOfFrame) {
        // Awaited in frame 7 before the end-of-frame phase, this resumes in frame 7; awaited in
        // that phase or outside a frame, it resumes in frame 8.
        bool thisFrame = Engine::inFrame() && CurrentPhase() < FramePhase::EndOfFrame;
        s.readyFrame = thisFrame ? clk.frameCount : clk.frameCount + 1;
    } else {
        // At least one frame passes even for zero seconds, so a routine cannot resume twice in one
        // phase.
        s.readyFrame = clk.frameCount + 1;
    }
    // NaN and -inf wait one frame like any t <= 0; +inf waits until the routine is stopped.
    double t = std::isnan(seconds) || seconds < 0 ? 0.0 : seconds;
    if (kind == WaitKind::Seconds)
        s.until = clk.time + t;
    else if (kind == WaitKind::Realtime)
        s.until = clk.realTime + t;
}

void SetNextFrameAfterChild(RoutineState& s, std::coroutine_handle<> parent) {
    SetWait(s, parent, WaitKind::NextFrame, 0, nullptr);
}

// A child that ends in a later step passes control straight to its parent within the same step.
// During its first step StartChild is still on the stack and handles the end itself, and a stopped
// routine must return to Resume to be torn down.
std::coroutine_handle<> FinalAwaiter::Continue(PromiseBase& p) noexcept {
    if (p.parent && !p.inFirstStep && p.state && !p.state->stopped) {
        p.state->leaf = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

bool StartChild(PromiseBase& child, std::coroutine_handle<> childHandle, PromiseBase& parent,
                std::coroutine_handle<> parentHandle) {
    RoutineState* s = parent.state;
    child.state = s;
    child.parent = parentHandle;
    child.inFirstStep = true;
    s->leaf = childHandle;
    // Runs nested inside the parent's await. If the child awaits something, SetWait or a deeper
    // StartChild has already moved leaf when this returns.
    childHandle.resume();
    child.inFirstStep = false;
    if (childHandle.done()) {
        s->leaf = parentHandle;
        // A child that failed at once reports at the await right away.
        if (child.error) return false;
        // A child that ended inside its first step resumes its parent at the next frame.
        SetNextFrameAfterChild(*s, parentHandle);
    }
    return true;
}

uint64_t StartTopLevel(Component& host, std::coroutine_handle<> h, PromiseBase& promise, std::string name) {
    if (host.destroyed()) {
        // StartRoutine has released the frame, so no other owner is left to destroy it on the
        // paths that do not start it.
        h.destroy();
        host.CheckAlive();
    }
    if (!World::HostActive(host)) {
        Log::Error("StartRoutine: object \"" + host.object().name() + "\" is inactive, the routine is not started");
        h.destroy();
        return 0;
    }
    auto& sched = Sched();
    auto s = std::make_unique<RoutineState>();
    s->id = sched.nextId++;
    s->host = &host;
    s->hostKeep = host.shared_from_this();
    s->name = std::move(name);
    s->top = s->leaf = h;
    s->topPromise = &promise;
    // Must be set before the first step, because every wait finds the scheduler state through the
    // promise.
    promise.state = s.get();
    ++World::RoutineCounter(host);
    RoutineState* raw = s.get();
    // Listed before the first step so that the routine can already be found and stopped from
    // inside it.
    sched.list.push_back(std::move(s));
    Resume(*raw, true);
    return raw->id;
}

void RoutinesResumePhase() {
    auto& sched = Sched();
    const auto& clk = Clock();
    ++sched.iterating;
    // The size is taken once: routines started during the walk are appended past n and have
    // already had their first step. Indexing is used because such appends may reallocate the list.
    const size_t n = sched.list.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = sched.list[i].get();
        if (s->finished || s->running || s->readyFrame > clk.frameCount) continue;
        bool ready = false;
        switch (s->wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = clk.time + kTimeSlack >= s->until;
                break;
            case WaitKind::Realtime:
                ready = clk.realTime + kTimeSlack >= s->until;
                break;
            case WaitKind::Until: {
                // Checked here as well as in Resume, since the predicate must not run for a host
                // that is gone or inactive.
                if (!World::HostUsable(*s->host) || !World::HostActive(*s->host)) {
                    Finish(*s);
                    continue;
                }
                bool threw = false;
                try {
                    ready = s->pred && (*s->pred)();
                } catch (...) {
                    // A throwing predicate ends only its own routine. Letting the exception out
                    // would skip the decrement of iterating and block compaction from then on.
                    LogCurrentException();
                    threw = true;
                }
                if (threw) {
                    Finish(*s);
                    continue;
                }
                break;
            }
            // EndOfFrame waits land here and stay suspended until RoutinesEndOfFramePhase.
            default:
                break;
        }
        if (ready) Resume(*s, false);
    }
    RunDueCalls();
    --sched.iterating;
    CompactStates();
}

void RoutinesEndOfFramePhase() {
    auto& sched = Sched();
    const auto& clk = Clock();
    ++sched.iterating;
    const size_t n = sched.list.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = sched.list[i].get();
        // A routine that awaits EndOfFrame again in this phase gets readyFrame + 1, so it is not
        // picked up until the next frame.
        if (s->finished || s->running || s->wait != WaitKind::EndOfFrame || s->readyFrame > clk.frameCount) continue;
        Resume(*s, false);
    }
    --sched.iterating;
    CompactStates();
}

void RoutinesStopHost(Component& host) {
    auto& sched = Sched();
    for (size_t i = 0; i < sched.list.size(); ++i) {
        RoutineState* s = sched.list[i].get();
        // A routine stopping its own host is only marked here and ends when its step suspends.
        if (!s->finished && s->host == &host) Finish(*s);
    }
}

void RoutinesHostDestroyed(Component& host) {
    // The counters spare hosts without scheduled work a scan of the whole lists.
    if (World::RoutineCounter(host) > 0) RoutinesStopHost(host);
    if (World::CallCounter(host) > 0) CancelCalls(host);
}

void RoutinesClear() {
    auto& sched = Sched();
    for (size_t i = 0; i < sched.list.size(); ++i) {
        RoutineState* s = sched.list[i].get();
        s->running = false;
        Finish(*s);
    }
    for (auto& c : sched.calls)
        if (!c.done) {
            c.done = true;
            --World::CallCounter(*c.host);
        }
    // Inside a phase the entries are only marked; the outermost phase erases them in
    // CompactStates.
    if (sched.iterating == 0) {
        sched.list.clear();
        sched.calls.clear();
    }
}

std::unordered_map<const Component*, ScheduledCounts> ScheduledPerHost() {
    std::unordered_map<const Component*, ScheduledCounts> out;
    auto& sched = Sched();
    for (auto& s : sched.list)
        if (!s->finished) ++out[s->host].routines;
    for (auto& c : sched.calls)
        if (!c.done) ++out[c.host].calls;
    return out;
}

}  // namespace detail

using detail::Sched;
using detail::World;

bool RoutineHandle::running() const {
    if (id_ == 0) return false;
    detail::RoutineState* s = detail::FindState(id_);
    // False as soon as a stop is requested, even while the step that requested it is still
    // running.
    return s && !s->finished && !s->stopped;
}

namespace detail {

RoutineHandle StartRoutine(Component& host, Routine routine, std::string name) {
    auto h = routine.Release();
    if (!h) return {};
    uint64_t id = StartTopLevel(host, h, h.promise(), std::move(name));
    // Zero means not started; real ids begin at 1, so it maps to an empty handle.
    return id ? RoutineHandle(id) : RoutineHandle();
}

void StopRoutine(const RoutineHandle& handle) {
    if (handle.empty()) return;
    if (RoutineState* s = FindState(handle.id())) Finish(*s);
}

void StopRoutine(Component& host, std::string_view name) {
    host.CheckAlive();
    auto& sched = Sched();
    for (size_t i = 0; i < sched.list.size(); ++i) {
        RoutineState* s = sched.list[i].get();
        if (!s->finished && s->host == &host && s->name == name) Finish(*s);
    }
}

void StopAllRoutines(Component& host) {
    host.CheckAlive();
    RoutinesStopHost(host);
}

void CallAfter(Component& host, std::function<void()> fn, float seconds) {
    host.CheckAlive();
    if (!fn) return;
    auto& sched = Sched();
    const auto& clk = Clock();
    // NaN and t <= 0 run at the next frame; +inf never comes due (the call waits for its host's end).
    double s = std::isnan(seconds) || seconds < 0 ? 0.0 : seconds;
    // Called with 0.25 at time 2.0 in frame 10, this gives due 2.25 and readyFrame 11. The extra
    // frame keeps a zero-delay call that schedules itself from looping within one frame.
    sched.calls.push_back(
        {sched.nextCallId++, &host, host.shared_from_this(), std::move(fn), clk.time + s, clk.frameCount + 1, false});
    ++World::CallCounter(host);
}

void CancelCalls(Component& host) {
    for (auto& c : Sched().calls)
        if (!c.done && c.host == &host) {
            // Only marked, because this may run from a call inside RunDueCalls; CompactStates
            // erases the entry later.
            c.done = true;
            --World::CallCounter(host);
        }
}

}  // namespace detail
}  // namespace qf
