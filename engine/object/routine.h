#pragma once
// Routines: resumable functions owned by a host component, written as C++20 coroutines.
//
//   qf::Routine Blink(Lamp& lamp) {
//       for (;;) { lamp.Toggle(); co_await qf::WaitSeconds(0.5f); }
//   }
//   host.StartRoutine(Blink(lamp));        // the first step (up to the first wait) runs inside this call
//
// Routines and delayed calls are started and stopped through their host component's members (component.h).
//
// Waits: NextFrame, WaitSeconds (scaled game time), WaitRealtime, EndOfFrame, WaitUntil(pred), and `co_await child`
// for a nested routine. ValueRoutine<T> yields values: `co_yield v` waits one frame and stores v as the handle's
// current(). The rules (when each wait resumes, when a routine stops) are in engine/README.md.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qf {

class Component;

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, Until };

struct RoutineState;

struct PromiseBase;

// Registers the wait of the routine whose innermost frame is `leaf`.
void SetWait(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
             const std::function<bool()>* pred);
void SetNextFrameAfterChild(RoutineState& state, std::coroutine_handle<> parent);

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        PromiseBase& p = h.promise();
        return Continue(p);
    }
    void await_resume() const noexcept {}
    static std::coroutine_handle<> Continue(PromiseBase& p) noexcept;
};

struct PromiseBase {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;
    bool inFirstStep = false;

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class P>
concept RoutinePromise = std::is_base_of_v<PromiseBase, P>;

// Runs a child's first step from its parent's await; true when the parent must stay suspended.
bool StartChild(PromiseBase& child, std::coroutine_handle<> childHandle, PromiseBase& parent,
                std::coroutine_handle<> parentHandle);

}  // namespace detail

namespace detail {

// The common shape of the waits: always suspend, resume with nothing, register the wait with the scheduler
// (`seconds` and `pred` when the awaitable has them).
template <class Self, WaitKind Kind>
struct Wait {
    bool await_ready() const noexcept { return false; }
    template <RoutinePromise P>
    void await_suspend(std::coroutine_handle<P> h) const {
        const Self& self = static_cast<const Self&>(*this);
        double seconds = 0;
        const std::function<bool()>* pred = nullptr;
        if constexpr (requires { self.seconds; }) seconds = self.seconds;
        if constexpr (requires { self.pred; }) pred = &self.pred;
        SetWait(*h.promise().state, h, Kind, seconds, pred);
    }
    void await_resume() const noexcept {}
};

// Owns a routine's coroutine frame until it is handed to the scheduler (Release) or dropped.
template <class Promise>
class RoutineFrame {
public:
    using Handle = std::coroutine_handle<Promise>;

    RoutineFrame() = default;
    RoutineFrame(RoutineFrame&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    RoutineFrame& operator=(RoutineFrame&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~RoutineFrame() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    // Hands the frame over to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }

protected:
    explicit RoutineFrame(Handle h) : h_(h) {}

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// `co_await child`: the child runs on the parent's host, its first step at once; its exception is rethrown at the
// parent's await.
template <class Promise>
struct ChildAwaiter {
    std::coroutine_handle<Promise> child;
    explicit ChildAwaiter(std::coroutine_handle<Promise> h) : child(h) {}
    ChildAwaiter(const ChildAwaiter&) = delete;
    ChildAwaiter& operator=(const ChildAwaiter&) = delete;
    ~ChildAwaiter() {
        if (child) child.destroy();
    }
    bool await_ready() const noexcept { return !child; }
    template <RoutinePromise P>
    bool await_suspend(std::coroutine_handle<P> parent) {
        return StartChild(child.promise(), child, parent.promise(), parent);
    }

protected:
    void RethrowChildError() const {
        if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
};

}  // namespace detail

// ---- awaitables ----

// Resumes at the next frame's routine phase.
struct NextFrame : detail::Wait<NextFrame, detail::WaitKind::NextFrame> {};

// Resumes at the first routine phase where scaled game time has advanced by `seconds` since the await (at least the
// next frame; NaN counts as 0; infinity waits until the routine is stopped). A value can be kept and awaited again:
// each await counts from its own start.
struct WaitSeconds : detail::Wait<WaitSeconds, detail::WaitKind::Seconds> {
    float seconds = 0;
    explicit WaitSeconds(float s) : seconds(s) {}
};

// Like WaitSeconds in real time (unaffected by the time scale).
struct WaitRealtime : detail::Wait<WaitRealtime, detail::WaitKind::Realtime> {
    float seconds = 0;
    explicit WaitRealtime(float s) : seconds(s) {}
};

// Resumes in this frame's end-of-frame phase (the next frame's when already in it).
struct EndOfFrame : detail::Wait<EndOfFrame, detail::WaitKind::EndOfFrame> {};

// Resumes at the first routine phase, from the next frame on, where `pred` returns true.
struct WaitUntil : detail::Wait<WaitUntil, detail::WaitKind::Until> {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
};

// ---- routine types ----

class Routine;
template <class T>
class ValueRoutine;

namespace detail {
struct VoidPromise : PromiseBase {
    Routine get_return_object();
    void return_void() noexcept {}
};
template <class T>
struct ValuePromise : PromiseBase {
    std::shared_ptr<std::optional<T>> value = std::make_shared<std::optional<T>>();
    ValueRoutine<T> get_return_object();
    void return_void() noexcept {}
    NextFrame yield_value(T v) {
        *value = std::move(v);
        return {};
    }
};
}  // namespace detail

class Routine : public detail::RoutineFrame<detail::VoidPromise> {
public:
    using promise_type = detail::VoidPromise;
    Routine() = default;

    struct Awaiter : detail::ChildAwaiter<promise_type> {
        using ChildAwaiter::ChildAwaiter;
        void await_resume() { RethrowChildError(); }
    };
    Awaiter operator co_await() && { return Awaiter(Release()); }

private:
    friend promise_type;
    explicit Routine(Handle h) : RoutineFrame(h) {}
};

template <class T>
class ValueRoutine : public detail::RoutineFrame<detail::ValuePromise<T>> {
    using Base = detail::RoutineFrame<detail::ValuePromise<T>>;

public:
    using promise_type = detail::ValuePromise<T>;
    using Handle = typename Base::Handle;
    ValueRoutine() = default;

    // `co_await child` runs it to its end and gives the last value it yielded (empty when none).
    struct Awaiter : detail::ChildAwaiter<promise_type> {
        using detail::ChildAwaiter<promise_type>::ChildAwaiter;
        std::optional<T> await_resume() {
            if (!this->child) return std::nullopt;
            this->RethrowChildError();
            return *this->child.promise().value;
        }
    };
    Awaiter operator co_await() && { return Awaiter(this->Release()); }

private:
    friend promise_type;
    explicit ValueRoutine(Handle h) : Base(h) {}
};

inline Routine detail::VoidPromise::get_return_object() {
    return Routine(std::coroutine_handle<VoidPromise>::from_promise(*this));
}
template <class T>
ValueRoutine<T> detail::ValuePromise<T>::get_return_object() {
    return ValueRoutine<T>(std::coroutine_handle<ValuePromise<T>>::from_promise(*this));
}

// ---- handles, starting and stopping ----

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    // True while the routine has neither finished nor been stopped.
    bool running() const;
    bool empty() const { return id_ == 0; }
    uint64_t id() const { return id_; }
    bool operator==(const RoutineHandle& o) const { return id_ == o.id_; }

private:
    uint64_t id_ = 0;
};

template <class T>
class ValueRoutineHandle : public RoutineHandle {
public:
    ValueRoutineHandle() = default;
    ValueRoutineHandle(uint64_t id, std::shared_ptr<std::optional<T>> value)
        : RoutineHandle(id), value_(std::move(value)) {}
    // The value of the latest `co_yield` (kept after the routine ends); empty before the first one.
    std::optional<T> current() const { return value_ ? *value_ : std::nullopt; }

private:
    std::shared_ptr<std::optional<T>> value_;
};

// The scheduler's entry points behind Component's routine and delayed-call members (component.h), which are the
// interface game code uses.
namespace detail {

uint64_t StartTopLevel(Component& host, std::coroutine_handle<> h, PromiseBase& promise, std::string name);

RoutineHandle StartRoutine(Component& host, Routine routine, std::string name);

template <class T>
ValueRoutineHandle<T> StartRoutine(Component& host, ValueRoutine<T> routine, std::string name) {
    auto h = routine.Release();
    if (!h) return {};
    auto value = h.promise().value;
    uint64_t id = StartTopLevel(host, h, h.promise(), std::move(name));
    return id ? ValueRoutineHandle<T>(id, std::move(value)) : ValueRoutineHandle<T>();
}

void StopRoutine(const RoutineHandle& handle);
void StopRoutine(Component& host, std::string_view name);
void StopAllRoutines(Component& host);
void CallAfter(Component& host, std::function<void()> fn, float seconds);
void CancelCalls(Component& host);

}  // namespace detail

}  // namespace qf
