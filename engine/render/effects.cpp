// The effects phase and the render-data install.
#include "engine/render/effects.h"

#include <algorithm>

#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/frame/engine.h"
#include "engine/frame/modules.h"
#include "engine/frame/clock.h"
#include "engine/object/world.h"
#include "engine/render/drawers.h"
#include "engine/render/image_effect.h"
#include "engine/render/particles.h"
#include "engine/render/texture.h"

namespace qf {

namespace detail {
void TexturesReset();
}

namespace {
// Components join these lists once, from OnCreate, and stay listed while inactive; the phase
// decides each frame who runs. Refs are held, not owning pointers, so a destroyed component can be
// noticed and dropped.
struct EffectsState {
    std::vector<Ref<ParticleEmitter>> emitters;  // creation order
    std::vector<Ref<TrailDrawer>> trails;
    bool installed = false;
};
// Allocated at first use and never deleted, so it stays usable while other static objects are torn
// down at exit.
EffectsState& Fx() {
    static auto* s = new EffectsState();
    return *s;
}

template <class T>
void Compact(std::vector<Ref<T>>& list) {
    // remove_if keeps the survivors in their order, which keeps the creation order the phase
    // promises.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r.alive(); }), list.end());
}

template <class T>
bool Runs(const T* c) {
    return c && !c->pendingDestroy() && c->activeAndEnabled();
}
}  // namespace

namespace detail {

void RegisterEmitter(ParticleEmitter& e) {
    Fx().emitters.emplace_back(&e);
}

void RegisterTrail(TrailDrawer& t) {
    Fx().trails.emplace_back(&t);
}

void EffectsPhase() {
    auto& fx = Fx();
    Compact(fx.emitters);
    Compact(fx.trails);
    const double dt = Clock().delta;
    // With a zero delta nothing moves, yet the finish checks below still run, so a WhenFinished
    // callback added to an idle effect is called even then.
    if (dt > 0) {
        // The count is taken before the loop and entries are reached by index: an emitter
        // registered meanwhile may reallocate the vector, and it waits for a later pass.
        const size_t n = fx.emitters.size();
        for (size_t i = 0; i < n; ++i) {
            ParticleEmitter* e = fx.emitters[i].tryGet();
            if (Runs(e)) World::Get().Guard(*e, [&] { e->Step(dt); });
        }
    }
    // Finish checks after every emitter stepped, so a tree is judged as a whole.
    const size_t n = fx.emitters.size();
    for (size_t i = 0; i < n; ++i) {
        // Stop actions and callbacks of earlier emitters may destroy or disable later ones, so
        // each is looked up and tested again at its turn.
        ParticleEmitter* e = fx.emitters[i].tryGet();
        if (Runs(e)) World::Get().Guard(*e, [&] { e->AfterStep(); });
    }
    // Trails come after the finish checks, so a trail whose object a stop action has just switched
    // off is not stepped this frame.
    if (dt > 0) {
        const size_t t = fx.trails.size();
        for (size_t i = 0; i < t; ++i) {
            TrailDrawer* d = fx.trails[i].tryGet();
            if (Runs(d)) World::Get().Guard(*d, [&] { d->Step(static_cast<float>(dt)); });
        }
    }
}

}  // namespace detail

void InstallRenderData() {
    auto& fx = Fx();
    // The reset empties the lists but leaves `installed` set, because the hooks are meant to be
    // added only once.
    RegisterEngineModule("render-data", [] {
        Fx().emitters.clear();
        Fx().trails.clear();
        detail::TexturesReset();
    });
    Resources::RegisterKind("Mesh", [](const Json& doc, const std::string& path) -> std::shared_ptr<Asset> {
        return Mesh::Read(doc, path);
    });
    Material::SetTextureLoader([](std::string_view file) { return Texture::Load(file); });
    Components::Register<MeshHolder>();
    Components::Register<MeshDrawer>();
    Components::Register<SkinnedMeshDrawer>();
    Components::Register<SpriteDrawer>();
    Components::Register<LineDrawer>();
    Components::Register<TrailDrawer>();
    Components::Register<StaticBatch>();
    Components::Register<ParticleEmitter>();
    // The registrations above are repeated on each call, but a second pair of hooks would step
    // every effect twice per frame.
    if (fx.installed) return;
    fx.installed = true;
    // Effects after the animators (order 0), so a clip event's Play emits in the same frame; image effects before
    // the window's draw (order 0).
    Engine::AddHook(FrameHook::Animation, [] { detail::EffectsPhase(); }, 100);
    Engine::AddRenderHook([](RenderFrame* frame) { detail::ImageEffectsPhase(frame); }, -100);
}

}  // namespace qf
