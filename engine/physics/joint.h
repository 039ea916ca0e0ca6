#pragma once
// Ragdoll joints: a cone-and-twist joint between this object's body and a connected body, anchored at this object's
// origin. The joined bodies never collide with each other. The joint acts while both bodies are dynamic.
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace qf {

class RigidBody;

namespace detail {
struct JointRec;
class PhysicsWorld;
}  // namespace detail

class ConeJoint : public Component {
public:
    ~ConeJoint() override;

    Ref<RigidBody> connectedBody;
    // Limits in degrees.
    float swing1 = 30.0f;
    float swing2 = 30.0f;
    float twist = 20.0f;

    void OnEnabled() override;
    void OnDisabled() override;

    template <class V>
    void Describe(V& v) {
        v("connectedBody", connectedBody);
        v("swing1", swing1);
        v("swing2", swing2);
        v("twist", twist);
    }

private:
    friend class detail::PhysicsWorld;
    struct Link {
        detail::JointRec* p = nullptr;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };
    Link rec_;
};

}  // namespace qf
