/*
 * Carries actions from any thread to the main thread through a shared queue. Init creates the
 * component and publishes its queue, DispatchInEngineThread posts to it, and OnUpdate drains it
 * each frame. The queue is shared by pointer, so a posting thread that has loaded it keeps it
 * alive even while the component is destroyed.
 */
#include "ads/kit/engine_thread_dispatcher.h"

#include <string>

#include "ads/kit/kit_reset.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/object/object.h"

void EngineThreadDispatcher::Init() {
    EnsureKitReset();
    if (s_instance.alive() && !s_instance->pendingDestroy()) return;
    if (!qf::App::isRunning()) return;
    qf::MainThread::Claim();
    qf::Object& o = qf::Object::Create(std::string(kObjectName));
    EngineThreadDispatcher& d = o.AddComponent<EngineThreadDispatcher>();
    s_instance = qf::Ref<EngineThreadDispatcher>(d);
    // From here on other threads can post; the dropped-post warning is armed again for this
    // dispatcher.
    std::atomic_store(&s_queue, d._queue);
    s_dropWarned.store(false);
    qf::MarkSurviveLoads(o);
}

EngineThreadDispatcher* EngineThreadDispatcher::Instance() {
    Init();
    return s_instance.tryGet();
}

void EngineThreadDispatcher::DispatchInEngineThread(std::function<void()> action) {
    std::shared_ptr<qf::DispatchQueue> queue = std::atomic_load(&s_queue);
    // A missing queue and a refused post are both counted as drops, but only the first drop logs.
    if (queue && queue->Post(std::move(action))) return;
    s_dropped.fetch_add(1, std::memory_order_relaxed);
    if (!s_dropWarned.exchange(true)) qf::Log::Warning(kDropWarning);
}

size_t EngineThreadDispatcher::droppedCount() {
    return s_dropped.load(std::memory_order_relaxed);
}

void EngineThreadDispatcher::ResetForTests() {
    if (auto queue = std::atomic_load(&s_queue)) queue->Close();
    std::atomic_store(&s_queue, std::shared_ptr<qf::DispatchQueue>());
    s_instance.reset();
    s_dropped.store(0);
    s_dropWarned.store(false);
}

void EngineThreadDispatcher::OnUpdate() {
    // The handler logs an action's exception so that it does not escape the frame update.
    _queue->Drain([](const std::exception& e) { qf::Log::Error("Invoke action exception: " + qf::ExceptionText(e)); });
}

void EngineThreadDispatcher::OnDestroyed() {
    _queue->Close();
    // The exchange overwrites expected when it fails, hence the local copy instead of _queue
    // itself.
    auto expected = _queue;
    // Forget the shared queue only when it is this dispatcher's.
    std::atomic_compare_exchange_strong(&s_queue, &expected, std::shared_ptr<qf::DispatchQueue>());
}
