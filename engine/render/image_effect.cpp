// Render targets and the image-effect pass of every camera.
#include "engine/render/image_effect.h"

#include <algorithm>

#include "engine/frame/clock.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_target.h"

namespace qf {

// Sizes are raised to at least 1, depth to at least 0, and Default is settled here as RGBA8: (0,
// -5, -1, Default) becomes a 1 by 1 RGBA8 target with depth 0.
RenderTarget::RenderTarget(int width, int height, int depth, RenderTargetFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), depth_(std::max(0, depth)),
      format_(format == RenderTargetFormat::Default ? RenderTargetFormat::RGBA8 : format) {}

namespace detail {

void ImageEffectsPhase(RenderFrame* frame) {
    std::vector<Camera*> cameras;
    for (Camera* c : FindAll<Camera>())
        if (c->enabled() && !c->pendingDestroy()) cameras.push_back(c);
    // Lower order goes first; the stable sort leaves cameras of equal order as FindAll returned
    // them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->order < b->order; });
    // Effects run arbitrary component code that may destroy a camera, so the list is kept as Refs
    // and each one is tested again at its turn.
    std::vector<Ref<Camera>> refs(cameras.begin(), cameras.end());
    for (auto& ref : refs) {
        Camera* cam = ref.tryGet();
        if (!cam || !cam->activeAndEnabled()) continue;
        std::vector<Ref<Component>> effects;
        Object& o = cam->object();
        // The effects are gathered before any of them runs, so one that adds or removes components
        // cannot disturb this index loop.
        for (int i = 0; i < o.componentCount(); ++i) {
            Component& c = o.GetComponentAt(i);
            if (dynamic_cast<IImageEffect*>(&c)) effects.emplace_back(&c);
        }
        std::vector<ImageEffectRecord> records;
        for (auto& e : effects) {
            Component* c = e.tryGet();
            if (!c || !c->enabled() || c->pendingDestroy()) continue;
            // Each effect gets a fresh pass, so one that chooses nothing is recorded as None
            // rather than with its predecessor's choice.
            ImageEffectPass pass(*cam, frame);
            World::Get().Guard(*c, [&] { dynamic_cast<IImageEffect*>(c)->OnImageEffect(pass); });
            records.push_back({c->typeName(), pass.kind(), pass.material()});
        }
        // The whole list is replaced, so a camera whose effects are gone gets an empty one.
        if (Camera* still = ref.tryGet()) still->SetImageEffectRecords(std::move(records));
    }
}

}  // namespace detail

}  // namespace qf
