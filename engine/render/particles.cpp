// Particle emitters: emission by rate and bursts, CPU simulation, finish detection and stop actions.
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/frame/clock.h"
#include "engine/object/world.h"
#include "engine/render/effects.h"

namespace qf {

namespace {
// Bounds the burst loop when a long step meets a tiny duration. A 1 s step over a cycle of 0.001 s
// would cross 1000 cycles; the first 65, k0 to k0 + 64, are looked at and the bursts of the rest
// are skipped.
constexpr int64_t kMaxCyclesPerStep = 64;
// Absorbs rounding in summed steps, so a burst or a particle that falls a hair short is not put
// off to the next step.
constexpr double kTolerance = 1e-6;
}  // namespace

// Only the settings are copied. Live particles, playback state, callbacks and the registered flag
// start afresh, so a copy registers itself in its own OnCreate.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& o)
    : Component(o), duration(o.duration), loop(o.loop), startLifetime(o.startLifetime), startSpeed(o.startSpeed),
      startSize(o.startSize), startColor(o.startColor), rate(o.rate), bursts(o.bursts), maxParticles(o.maxParticles),
      playOnEnable(o.playOnEnable), stopAction(o.stopAction), worldSpace(o.worldSpace) {}

std::vector<ParticleEmitter*> ParticleEmitter::Tree() const {
    return object().FindAllInChildren<ParticleEmitter>(true);
}

// Particles still alive are kept; call Clear first for an empty start. Resetting stopActionDone_
// lets the stop action run again at the end of this play.
void ParticleEmitter::Restart() {
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    freshStart_ = true;
    stopActionDone_ = false;
}

void ParticleEmitter::Play() {
    for (ParticleEmitter* e : Tree()) e->Restart();
}

// Only emission ends; live particles age out, and finished() stays false until the last is gone.
void ParticleEmitter::Stop() {
    for (ParticleEmitter* e : Tree()) e->emitting_ = false;
}

void ParticleEmitter::Clear() {
    for (ParticleEmitter* e : Tree()) e->particles_.clear();
}

bool ParticleEmitter::finished() const {
    for (ParticleEmitter* e : Tree())
        if (e->emitting_ || !e->particles_.empty()) return false;
    return true;
}

// Each callback is called once, from the first AfterStep that finds the tree finished. On an
// effect already finished that is the next one to run, not this call.
void ParticleEmitter::WhenFinished(std::function<void()> fn) {
    if (fn) whenFinished_.push_back(std::move(fn));
}

void ParticleEmitter::OnCreate() {
    if (!registered_) {
        registered_ = true;
        detail::RegisterEmitter(*this);
    }
}

void ParticleEmitter::OnEnabled() {
    if (playOnEnable) Restart();
}

void ParticleEmitter::OnDisabled() {
    // An inactive effect draws nothing; a pooled one starts clean on its next spawn.
    particles_.clear();
    playing_ = false;
    emitting_ = false;
}

void ParticleEmitter::Emit(int count) {
    const Vector3 origin = worldSpace ? object().position() : Vector3::zero();
    // The cap is tested per particle: with 98 alive and a maximum of 100, Emit(5) adds 2. A
    // negative maximum counts as 0.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) {
        Particle p;
        p.position = origin;
        Vector3 dir = Random::visual().OnUnitSphere();
        p.velocity = dir * startSpeed;
        p.lifetime = std::max(0.0f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

// Old particles age and die before new ones are emitted, which frees room under the cap and leaves
// new ones at age 0.
void ParticleEmitter::Step(double dt) {
    const float fdt = static_cast<float>(dt);
    for (auto& p : particles_) {
        p.age += fdt;
        p.position += p.velocity * fdt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        const double cycle = std::max(1e-3, static_cast<double>(duration));
        const double prev = time_;
        double cur = prev + dt;
        // A one-shot emits no further than its duration: at 0.9 of 1 s, a 0.3 s step at rate 10
        // adds 1 particle's worth, not 3.
        if (!loop) cur = std::min(cur, cycle);
        // Bursts: each at `at` seconds into every cycle, once per crossing; closed at 0 right after Play.
        int64_t k0 = loop ? static_cast<int64_t>(std::floor(prev / cycle)) : 0;
        int64_t k1 = loop ? static_cast<int64_t>(std::floor((cur + kTolerance) / cycle)) : 0;
        k1 = std::min(k1, k0 + kMaxCyclesPerStep);
        // Looping with a 2 s cycle, a step from 1.9 to 2.1 looks at cycles 0 and 1; a burst at 0
        // is due at 0, already past, and at 2, which fires.
        for (int64_t k = k0; k <= k1; ++k)
            for (const Burst& b : bursts) {
                if (b.at < 0 || b.at >= cycle + kTolerance) continue;
                const double t = static_cast<double>(k) * cycle + b.at;
                // A step covers the times after prev up to and including cur. Both ends shift by
                // the same tolerance, so a burst on the border of two steps fires in just one of
                // them.
                const bool in = t <= cur + kTolerance && (t > prev + kTolerance || (freshStart_ && t >= prev - kTolerance));
                if (in) Emit(b.count);
            }
        // Fractions carry over between steps: at rate 10 and 0.016 s steps, 0.16 is added each
        // time, and the seventh step reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += std::max(0.0, static_cast<double>(rate)) * (cur - prev);
        const double whole = std::floor(emitCarry_ + kTolerance);
        if (whole >= 1) {
            emitCarry_ -= whole;
            // The limit keeps the cast to int in range.
            Emit(static_cast<int>(std::min(whole, 1e6)));
        }
        time_ = cur;
        if (!loop && time_ + kTolerance >= cycle) emitting_ = false;
    }
    freshStart_ = false;
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEmitter::AfterStep() {
    // Once all is done this skips the walk over the tree; a callback added later opens the check
    // again.
    if (stopActionDone_ && whenFinished_.empty()) return;
    if (!finished()) return;
    if (!stopActionDone_) {
        // Set before acting, since switching the object off runs OnDisabled and possibly other
        // code.
        stopActionDone_ = true;
        if (stopAction == StopAction::Disable)
            object().SetActive(false);
        else if (stopAction == StopAction::Destroy)
            qf::Destroy(object());
    }
    // The list is moved out first, so a callback may call WhenFinished without disturbing the
    // loop; what it adds waits for a later check.
    auto calls = std::move(whenFinished_);
    whenFinished_.clear();
    for (auto& fn : calls) detail::Isolated(fn);
}

}  // namespace qf
