#pragma once
// A crowd agent on the active nav mesh. Enabled, it snaps to the mesh within (2, 4, 2) m of its object; farther away
// it is off the mesh and retries each navigation step.
#include "engine/base/math.h"
#include "engine/navigation/navigation.h"
#include "engine/object/component.h"
#include "engine/physics/collider.h"  // detail::RuntimeLink

namespace qf {

namespace detail {
struct AgentRec;
class NavWorld;
}  // namespace detail

class NavAgent : public Component {
public:
    ~NavAgent() override;

    bool onMesh() const;
    // Plans at once: false when the agent is off the mesh or no polygon lies within (2, 4, 2) m of the goal (state
    // unchanged). A goal reachable by sliding the current path's end costs no search.
    bool MoveTo(Vector3 destination);
    PathState pathState() const;
    Vector3 destination() const;
    // Stopped: zero velocity at once, path kept; false resumes toward the same goal.
    bool stopped() const { return stopped_; }
    void SetStopped(bool value);

    // Parameter changes apply at the next navigation step.
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    float speed() const { return speed_; }
    void SetSpeed(float s);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float a);
    // Degrees per second.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float a);
    // Within this distance of its goal the agent holds, keeping the goal.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d);
    Avoidance avoidance() const { return avoidance_; }
    void SetAvoidance(Avoidance a);

    // The crowd's velocity; the steering velocity after avoidance, before the acceleration limit (last step).
    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    // The agent's position on the mesh; the setter slides it there (or resets it at the nearest polygon).
    Vector3 simulatedPosition() const;
    void SetSimulatedPosition(Vector3 p);
    // After each navigation step the object takes the agent's position / turns toward its velocity.
    bool movesObject() const { return movesObject_; }
    void SetMovesObject(bool v) { movesObject_ = v; }
    bool turnsObject() const { return turnsObject_; }
    void SetTurnsObject(bool v) { turnsObject_ = v; }

    void OnEnabled() override;
    void OnDisabled() override;

    template <class V>
    void Describe(V& v) {
        v("radius", radius_);
        v("height", height_);
        v("speed", speed_);
        v("acceleration", acceleration_);
        v("angularSpeed", angularSpeed_);
        v("stoppingDistance", stoppingDistance_);
        v("avoidance", avoidance_);
        v("movesObject", movesObject_);
        v("turnsObject", turnsObject_);
    }

private:
    friend class detail::NavWorld;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    Avoidance avoidance_ = Avoidance::Medium;
    bool movesObject_ = true;
    bool turnsObject_ = true;
    bool stopped_ = false;
    detail::RuntimeLink<detail::AgentRec> rec_;
};

}  // namespace qf
