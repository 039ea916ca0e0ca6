#pragma once
// Sensors: components that keep the set of objects they currently detect and report changes to subscribers.
//
// Reports come in the sensor pulse, after the physics step of a fixed step: first the newly detected objects (in the
// collider-id order of each object's first collider), then the lost ones (in the order they were detected). An
// object is lost when it leaves range, its colliders are disabled, it is deactivated or destroyed; the lost report
// of a destroyed object carries its handle, dead but still equal to the one detected. Disabling a sensor reports
// every detected object as lost (inside OnDisabled) and clears its set, so when it is enabled again it detects
// what is in range afresh.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/contacts.h"

namespace qf {

class Sensor;

namespace detail {
class SensorWorld;
// State that belongs to one live sensor; a copied component starts without it.
template <class T>
struct FreshOnCopy {
    T value{};
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
};
}  // namespace detail

class Sensor : public Component {
public:
    using Handler = std::function<void(Ref<Object>)>;

    bool IsDetected(const Object& o) const;
    // Detection order.
    const std::vector<Ref<Object>>& Detected() const { return state_.value.detected; }
    // Reports go to the handlers while `owner` lives (destroyed owners are skipped and dropped); each call is
    // isolated like every engine callback. Either handler may be empty. Returns a token for Unsubscribe.
    int Subscribe(Component& owner, Handler onDetected, Handler onLost);
    // Unknown tokens are ignored.
    void Unsubscribe(int token);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

protected:
    Sensor() = default;
    Sensor(const Sensor&) = default;
    struct Candidate {
        Ref<Object> object;
        int64_t order = 0;  // the id of the object's first collider
    };
    // Replaces the detected set with `now` (objects unique) and reports the difference.
    void Apply(std::vector<Candidate> now);
    // Called in the pulse of every fixed step while the sensor is enabled on an active object.
    virtual void Pulse(int64_t step) = 0;
    int64_t sequence() const { return state_.value.sequence; }

private:
    friend class detail::SensorWorld;
    struct Subscriber {
        int token;
        Ref<Component> owner;
        Handler onDetected, onLost;
    };
    struct State {
        std::vector<Ref<Object>> detected;
        std::vector<Subscriber> subscribers;
        int nextToken = 1;
        int64_t sequence = 0;
    };
    void Notify(const Ref<Object>& o, bool detected);
    detail::FreshOnCopy<State> state_;
};

// Detects the objects of the enabled colliders on active objects in `layers` whose shapes touch the sphere of
// `radius` around the sensor's object (exact shape tests, triggers as the physics queries see them). Each
// collider's object counts: a unit with colliders on its root and its model is two detected objects.
class RangeSensor : public Sensor {
public:
    static constexpr std::string_view kTypeName = "RangeSensor";

    float radius() const { return radius_; }
    // Negative radii are taken as their absolute value; non-finite ones are refused with a warning. Counts from the
    // next pulse.
    void SetRadius(float r);
    uint32_t layers() const { return layers_; }
    void SetLayers(uint32_t mask) { layers_ = mask; }
    // Seconds between pulses; 0 pulses every fixed step. Sensors with the same interval pulse on different steps
    // by their creation order, so the work spreads over the steps.
    float pulseInterval() const { return pulseInterval_; }
    void SetPulseInterval(float seconds);

    template <class V>
    void Describe(V& v) {
        v("radius", radius_);
        v("layers", layers_);
        v("pulseInterval", pulseInterval_);
    }

protected:
    void Pulse(int64_t step) override;

private:
    float radius_ = 5;
    uint32_t layers_ = ~0u;
    float pulseInterval_ = 0;
};

// Detects the objects whose colliders are inside this object's trigger colliders, from the physics' trigger
// begins and ends; reported in the pulse of the step they happened in, with the same order rules.
class TriggerSensor : public Sensor, public ITriggerBegin, public ITriggerEnd {
public:
    static constexpr std::string_view kTypeName = "TriggerSensor";

    void OnTriggerBegin(const TriggerContact& contact) override;
    void OnTriggerEnd(const TriggerContact& contact) override;
    void OnDisabled() override;

protected:
    void Pulse(int64_t step) override;

private:
    struct Touch {
        Ref<Collider> own, other;
        int64_t otherId = 0;
        Ref<Object> object;  // the other collider's object, as captured at the begin
    };
    detail::FreshOnCopy<std::vector<Touch>> touches_;
};

// Registers the sensor components and the sensor pulse with the engine; idempotent. Install after physics, so the
// pulse follows the physics step.
void InstallSensorModule();

}  // namespace qf
