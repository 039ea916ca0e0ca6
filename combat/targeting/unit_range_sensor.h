#pragma once
// A range sensor for units: detects the objects whose enabled colliders in `layers` touch the sphere of `radius`
// around its object, checked every physics step. New detections are reported first (overlap order), then losses
// (detection order); an object is lost when it leaves the sphere, its colliders are disabled, or it is deactivated
// or destroyed. Disabling the sensor reports every detected object as lost.
#include <cstdint>
#include <string_view>
#include <vector>

#include "combat/targeting/unit_sensor.h"
#include "engine/object/component.h"

class UnitRangeSensor : public qf::Component, public IUnitSensor {
public:
    static constexpr std::string_view kTypeName = "UnitRangeSensor";
    static constexpr int kMaxColliders = 256;
    float radius = 5;
    uint32_t layers = ~0u;
    template <class V>
    void Describe(V& v) {
        v("radius", radius);
        v("layers", layers);
    }

    float Range() const override { return radius; }
    void SetRange(float range) override { radius = range; }
    bool Detects(const qf::Object& o) const override;
    std::vector<qf::Ref<qf::Object>> DetectedObjects() const override { return detected_; }
    int SubscribeReports(qf::Component& owner, Handler onDetected, Handler onLost) override;
    void UnsubscribeReports(int token) override;

    void OnFixedStep() override { Pulse(); }
    void OnDisabled() override;
    void Pulse();

private:
    struct Subscriber {
        int token;
        qf::Ref<qf::Component> owner;
        Handler onDetected, onLost;
    };
    void Notify(const qf::Ref<qf::Object>& o, bool detected);
    std::vector<qf::Ref<qf::Object>> detected_;
    std::vector<Subscriber> subscribers_;
    int nextToken_ = 1;
};
