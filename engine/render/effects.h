#pragma once
// The effects phase: particle emitters, then trails, in creation order, right after the animators of each frame.
namespace qf {

class ParticleEmitter;
class TrailDrawer;

// Installs the effects phase hook, the image-effect render hook and the engine's reset entry (idempotent).
void InstallRenderData();

namespace detail {
void RegisterEmitter(ParticleEmitter& e);
void RegisterTrail(TrailDrawer& t);
// One effects phase (the hook body).
void EffectsPhase();
}  // namespace detail

}  // namespace qf
