/*
 * Schedules repeated attempts with growing pauses. Start picks a delay and runs a wait routine on
 * the shared component, and the end of the wait leads through Backoff to the callback. The
 * callback's owner calls Start again for another attempt, or Reset once it succeeds.
 */
#include "ads/kit/backoff.h"

#include "ads/kit/kit_reset.h"
#include "ads/kit/retry_delays.h"
#include "ads/kit/velto_log.h"
#include "ads/kit/velto_mob.h"
#include "engine/base/text.h"
#include "engine/object/object.h"

namespace {

constexpr const char* kTag = "ExponentialBackoff ";

// The parameters are taken by value because the coroutine outlives the call that starts it.
qf::Routine Wait(float delay, std::function<void()> callback, std::string targetName) {
    VeltoLog::Log(kTag, targetName + " will wait: " + qf::FormatFloat(delay) + " seconds before callback");
    co_await qf::WaitSeconds(delay);
    VeltoLog::Log(kTag, targetName + " calling callback...");
    if (callback) callback();
}

}  // namespace

void BackoffBehaviour::OnCreate() {
    s_instance = qf::Ref<BackoffBehaviour>(this);
}

BackoffBehaviour& BackoffBehaviour::Host() {
    EnsureKitReset();
    // A component already marked for destruction is passed over, as its routines would end with
    // it.
    if (BackoffBehaviour* live = s_instance.tryGet(); live && !live->pendingDestroy()) return *live;
    return VeltoMobBehaviour::Instance().object().AddComponent<BackoffBehaviour>();
}

std::shared_ptr<BackoffBehaviour::ExponentialBackoff> BackoffBehaviour::CreateExpBackoff(std::function<void()> callback,
                                                                                         std::string name) {
    auto b = std::make_shared<ExponentialBackoff>();
    b->Callback = std::move(callback);
    b->Delays.assign(kRetryDelays.begin(), kRetryDelays.end());
    b->Name = std::move(name);
    return b;
}

void BackoffBehaviour::ExponentialBackoff::Start() {
    if (_wait.running()) return;
    if (Delays.empty()) return;
    const float delay = Delays[_currentDelayIndex];
    // The delay is read before the index moves. With the default table the first Start calls back
    // at once, the second waits 1 second, and from the ninth on each waits 90.
    if (_currentDelayIndex + 1 < Delays.size()) ++_currentDelayIndex;
    if (!(delay > 0)) {
        if (Callback) Callback();
        return;
    }
    // A back-off dropped while it waits is not called back.
    std::weak_ptr<ExponentialBackoff> weak = weak_from_this();
    _wait = Host().StartRoutine(Wait(
        delay,
        [weak] {
            if (auto self = weak.lock()) self->Backoff();
        },
        Name));
}

void BackoffBehaviour::ExponentialBackoff::Backoff() {
    // The handle must be cleared before the callback, or a Start made inside it would see a
    // running wait and do nothing.
    Stop();
    if (Callback) Callback();
}

void BackoffBehaviour::ExponentialBackoff::Stop() {
    if (_wait.running()) {
        // Uses the existing instance and not Host(), so stopping never creates a component.
        if (BackoffBehaviour* host = s_instance.tryGet()) host->StopRoutine(_wait);
    }
    _wait = {};
}

void BackoffBehaviour::ExponentialBackoff::Reset() {
    _currentDelayIndex = 0;
    Stop();
}
