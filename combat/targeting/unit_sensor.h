#pragma once
// What targeting and attack ranges need of a range sensor: its range, its detections and their reports.
#include <functional>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

class IUnitSensor {
public:
    using Handler = std::function<void(qf::Ref<qf::Object>)>;
    virtual ~IUnitSensor() = default;
    virtual float Range() const = 0;
    virtual void SetRange(float range) = 0;
    virtual bool Detects(const qf::Object& o) const = 0;
    virtual std::vector<qf::Ref<qf::Object>> DetectedObjects() const = 0;
    virtual int SubscribeReports(qf::Component& owner, Handler onDetected, Handler onLost) = 0;
    virtual void UnsubscribeReports(int token) = 0;
};
