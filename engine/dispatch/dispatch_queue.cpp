/*
 * Carries actions from posting threads to the draining thread through two vectors: lock_ covers
 * the handover, and the actions run outside it, so an action may itself Post without deadlocking.
 * It also keeps the process-wide main-thread id, which Engine::Step renews through Claim and
 * IsCurrent compares against.
 */
#include "engine/dispatch/dispatch_queue.h"

#include <stdexcept>
#include <string>

namespace qf {

namespace {
// A failing error handler must not make the drain run an action twice.
void Report(const DispatchQueue::ErrorHandler& onError, const std::exception& e) {
    if (!onError) return;
    try {
        onError(e);
    } catch (...) {
    }
}
}  // namespace

bool DispatchQueue::Post(Action action) {
    if (closed_.load(std::memory_order_acquire)) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);  // released on every path, a throwing append included
        // Close may have taken the lock between the first check and this one. Testing again under
        // the same lock means nothing is appended once Close has returned; relaxed order is enough
        // because the mutex orders the accesses.
        if (closed_.load(std::memory_order_relaxed)) {
            dropped_.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        waiting_.push_back(std::move(action));
    }
    return true;
}

size_t DispatchQueue::Drain(const ErrorHandler& onError) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (waiting_.empty()) return 0;
        for (auto& a : waiting_) toDo_.push_back(std::move(a));
        waiting_.clear();
    }
    const size_t n = toDo_.size();
    for (size_t i = 0; i < n; ++i) {
        try {
            // An empty action is skipped, since calling it would throw std::bad_function_call, but
            // it still counts in n.
            if (toDo_[i]) toDo_[i]();
        } catch (const std::exception& e) {
            Report(onError, e);
        } catch (...) {
            Report(onError, std::runtime_error("an exception that is not a std::exception"));
        }
    }
    toDo_.clear();
    return n;
}

void DispatchQueue::Close() {
    std::lock_guard<std::mutex> guard(lock_);
    closed_.store(true, std::memory_order_release);
}

size_t DispatchQueue::waitingCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return waiting_.size();
}

namespace {
std::atomic<std::thread::id>& MainId() {
    // Initialised once, even with racing callers, to the id of the thread that gets here first.
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}
}  // namespace

std::thread::id MainThread::id() {
    return MainId().load(std::memory_order_acquire);
}

bool MainThread::IsCurrent() {
    return std::this_thread::get_id() == id();
}

void MainThread::Claim() {
    MainId().store(std::this_thread::get_id(), std::memory_order_release);
}

}  // namespace qf
