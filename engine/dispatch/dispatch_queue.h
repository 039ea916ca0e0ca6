#pragma once
// A queue of actions posted from any thread and run on the main thread.
//
// Post appends under a mutex held only for the append and returns at once. Drain (main thread) moves everything
// waiting into its own to-do list under the lock, releases the lock, and runs the actions in order; an action that
// throws goes to the error handler and the drain goes on. An action posted during a drain runs in the next drain.
// After Close, posts are dropped and counted; what to log about it is the owner's choice.
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qf {

class DispatchQueue {
public:
    using Action = std::function<void()>;
    using ErrorHandler = std::function<void(const std::exception&)>;

    // Any thread. False when the queue is closed: the action is dropped and counted.
    bool Post(Action action);
    // Main thread. Returns the number of actions run (those that threw included).
    size_t Drain(const ErrorHandler& onError);
    // Later posts are dropped; what is waiting stays and still runs in a drain.
    void Close();
    bool closed() const { return closed_.load(std::memory_order_acquire); }
    size_t droppedCount() const { return dropped_.load(std::memory_order_relaxed); }
    // Actions waiting for the next drain.
    size_t waitingCount() const;

private:
    mutable std::mutex lock_;
    std::vector<Action> waiting_;  // guarded by lock_
    std::vector<Action> toDo_;     // main thread only
    std::atomic<bool> closed_{false};
    std::atomic<size_t> dropped_{0};
};

// The thread that runs the frames: each Engine::Step claims it (before the first frame, the first thread to ask).
class MainThread {
public:
    static std::thread::id id();
    static bool IsCurrent();
    // Called by the engine on the thread that steps the frames; later calls from that same thread are no-ops.
    static void Claim();
};

}  // namespace qf
