#pragma once
// Runs actions posted from any thread on the main thread, once per frame. The component lives on the object
// "VeltoEngineThreadDispatcher", which survives scene loads; its queue is reached through an atomically read
// static pointer, so a post that arrives when no dispatcher exists (before start-up, after quit or ResetWorld) is
// dropped and counted instead of touching freed memory.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/dispatch/dispatch_queue.h"
#include "engine/object/component.h"

class EngineThreadDispatcher : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "EngineThreadDispatcher";
    static constexpr bool kCopyable = false;
    static constexpr std::string_view kObjectName = "VeltoEngineThreadDispatcher";
    static constexpr std::string_view kDropWarning = "EngineThreadDispatcher: callback dropped, no dispatcher";

    // Creates the dispatcher unless a live one exists or the application is not running. Main thread.
    static void Init();
    // The live dispatcher (running Init first); null when none can exist.
    static EngineThreadDispatcher* Instance();
    // Any thread; returns at once.
    static void DispatchInEngineThread(std::function<void()> action);
    // Posts dropped because no dispatcher existed (since program start or the last reset).
    static size_t droppedCount();
    static void ResetForTests();

protected:
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    static inline qf::Ref<EngineThreadDispatcher> s_instance;
    // _waitingLock, _waiting and _toDo of one queue, shared with the static accessor below.
    std::shared_ptr<qf::DispatchQueue> _queue = std::make_shared<qf::DispatchQueue>();
    static inline std::shared_ptr<qf::DispatchQueue> s_queue;  // read and written with std::atomic_load/store
    static inline std::atomic<size_t> s_dropped{0};
    static inline std::atomic<bool> s_dropWarned{false};
};
