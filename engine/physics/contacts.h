#pragma once
// Contact and trigger reports. Components implement the receiver interfaces they need; reports reach every
// receiver on the collider's object and on its body's object, enabled or not, never an inactive object or one
// pending destruction. Per step: ends, then begins, then stays; pairs by (lower collider id, higher); the lower-id
// side first.
#include <span>

#include "engine/base/math.h"
#include "engine/object/ref.h"

namespace qf {

class Object;
class Collider;
class RigidBody;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // toward the receiving side
    float separation = 0;
};

struct Contact {
    Ref<Collider> collider;  // the receiving side's collider
    Ref<Collider> other;
    Ref<Object> otherObject;  // the other collider's object, as captured when the contact began
    Ref<RigidBody> otherBody;
    Vector3 impulse;           // sum of the normal impulses on the receiving body this step; zero on end
    Vector3 relativeVelocity;  // the other side's velocity minus the receiver's
    std::span<const ContactPoint> points;  // valid during the call only; empty on end
};

struct TriggerContact {
    Ref<Collider> collider;  // the receiving side's collider
    Ref<Collider> other;
    Ref<Object> otherObject;
};

class IContactBegin {
public:
    virtual ~IContactBegin() = default;
    virtual void OnContactBegin(const Contact& contact) = 0;
};
class IContactStay {
public:
    virtual ~IContactStay() = default;
    virtual void OnContactStay(const Contact& contact) = 0;
};
class IContactEnd {
public:
    virtual ~IContactEnd() = default;
    virtual void OnContactEnd(const Contact& contact) = 0;
};
class ITriggerBegin {
public:
    virtual ~ITriggerBegin() = default;
    virtual void OnTriggerBegin(const TriggerContact& contact) = 0;
};
class ITriggerStay {
public:
    virtual ~ITriggerStay() = default;
    virtual void OnTriggerStay(const TriggerContact& contact) = 0;
};
class ITriggerEnd {
public:
    virtual ~ITriggerEnd() = default;
    virtual void OnTriggerEnd(const TriggerContact& contact) = 0;
};

}  // namespace qf
