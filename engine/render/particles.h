#pragma once
// Particle emitters simulated on the CPU in the effects phase, so the window can draw them and tests can count
// them. An effect is a small tree: Play, Stop and Clear act on the emitters of the object and its descendants, and
// `finished()` looks at the whole tree.
#include <functional>
#include <vector>

#include "engine/base/enum_info.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/pool/playable.h"

namespace qf {

enum class StopAction { None = 0, Disable = 1, Destroy = 2 };

class ParticleEmitter : public Component, public IPlayable {
public:
    struct Burst {
        float at = 0;  // seconds into each cycle
        int count = 0;
        template <class V>
        void Describe(V& v) {
            v("at", at);
            v("count", count);
        }
    };
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    float duration = 5;
    bool loop = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float rate = 10;  // particles per second while emitting
    std::vector<Burst> bursts;
    int maxParticles = 1000;
    bool playOnEnable = true;
    StopAction stopAction = StopAction::None;
    bool worldSpace = false;

    template <class V>
    void Describe(V& v) {
        v("duration", duration);
        v("loop", loop);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("startColor", startColor);
        v("rate", rate);
        v("bursts", bursts);
        v("maxParticles", maxParticles);
        v("playOnEnable", playOnEnable);
        v("stopAction", stopAction);
        v("worldSpace", worldSpace);
    }

    ParticleEmitter() = default;
    // A copy takes the settings, never the live particles or the play state.
    ParticleEmitter(const ParticleEmitter& o);

    // Restarts this tree's emitters at time 0; the first particles come in this frame's effects phase, so settings
    // changed right after Play apply to them.
    void Play() override;
    // Stops emitting in the tree; live particles age out.
    void Stop();
    // Drops the tree's live particles.
    void Clear();
    // Not emitting and no live particle, over the whole tree.
    bool finished() const override;
    // Runs once, in the effects phase, when this tree has finished.
    void WhenFinished(std::function<void()> fn);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    float time() const { return static_cast<float>(time_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // One effects-phase step of this emitter's own simulation.
    void Step(double dt);
    // After every emitter stepped: stop action and finish callbacks of this tree.
    void AfterStep();

private:
    void Restart();
    void Emit(int count);
    std::vector<ParticleEmitter*> Tree() const;

    std::vector<Particle> particles_;
    std::vector<std::function<void()>> whenFinished_;
    double time_ = 0;
    double emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool freshStart_ = false;  // the next step includes time 0 (bursts at 0)
    bool stopActionDone_ = true;
    bool registered_ = false;
};

}  // namespace qf

QF_ENUM_NAMES(qf::StopAction, "StopAction", {qf::StopAction::None, "None"}, {qf::StopAction::Disable, "Disable"},
              {qf::StopAction::Destroy, "Destroy"});
