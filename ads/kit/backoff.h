#pragma once
// An exponential back-off: each Start (after the previous callback) calls back after the next delay of
// kRetryDelays, the last one repeating. The waits run as routines on the BackoffBehaviour component, which is added
// to the kit's "VeltoMob" object when a wait needs it and none exists.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/component.h"

class BackoffBehaviour : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "BackoffBehaviour";
    static constexpr bool kCopyable = false;

    class ExponentialBackoff : public std::enable_shared_from_this<ExponentialBackoff> {
    public:
        std::function<void()> Callback;
        std::vector<float> Delays;
        std::string Name;

        // A wait runs already: nothing. Otherwise the delay at the index (the index advances up to the last one);
        // 0 or less calls back at once, else a wait starts.
        void Start();
        // Stop, then the callback.
        void Backoff();
        void Stop();
        void Reset();
        bool waiting() const { return _wait.running(); }
        size_t currentDelayIndex() const { return _currentDelayIndex; }

    private:
        qf::RoutineHandle _wait;
        size_t _currentDelayIndex = 0;
    };

    static std::shared_ptr<ExponentialBackoff> CreateExpBackoff(std::function<void()> callback, std::string name);
    // The live host; when none exists it is added to the kit's object.
    static BackoffBehaviour& Host();
    static BackoffBehaviour* instance() { return s_instance.tryGet(); }
    static void ResetForTests() { s_instance.reset(); }

protected:
    void OnCreate() override;

private:
    static inline qf::Ref<BackoffBehaviour> s_instance;
};
