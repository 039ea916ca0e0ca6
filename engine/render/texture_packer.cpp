// Atlas packing on stb_rect_pack (deterministic; results keep the input order).
#include "engine/render/texture_packer.h"

#include <stb_rect_pack.h>

#include <algorithm>

#include "engine/base/log.h"

namespace qf {

namespace {
// True when every rect fits; positions are written into `rects`.
bool TryPack(int width, int height, std::vector<stbrp_rect>& rects) {
    // Nothing to place counts as a fit, which ends the caller's loop when all inputs are null.
    if (rects.empty()) return true;
    // One node per column of the target lets stb pack at full width resolution.
    std::vector<stbrp_node> nodes(static_cast<size_t>(std::max(width, 1)));
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, height, nodes.data(), static_cast<int>(nodes.size()));
    return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
}
}  // namespace

std::vector<Rect> TexturePacker::Pack(Texture& atlas, const std::vector<const Texture*>& textures, int padding,
                                      int maxSize) {
    padding = std::max(0, padding);
    maxSize = std::max(1, maxSize);
    std::vector<Rect> out(textures.size());
    // Each rect carries the padding on its right and top; the area grows by the same, so only neighbours are
    // padded, not the atlas edges.
    const int areaW = atlas.width() + padding, areaH = atlas.height() + padding;
    int scale = 1;  // inputs are divided by this
    // One oversized input sets the divisor for all, so relative sizes are kept. With maxSize 1024,
    // a width of 3000 goes 3000, 1500, 750 and leaves scale at 4.
    for (const Texture* t : textures)
        if (t)
            while (t->width() / scale > maxSize || t->height() / scale > maxSize) scale *= 2;
    std::vector<stbrp_rect> rects;
    for (;;) {
        // Rebuilt on each pass, since the sizes depend on the current scale.
        rects.clear();
        for (size_t i = 0; i < textures.size(); ++i) {
            if (!textures[i]) continue;
            stbrp_rect r{};
            // The input index travels with the rect, so results find their place even though null
            // inputs are skipped.
            r.id = static_cast<int>(i);
            r.w = std::max(1, textures[i]->width() / scale) + padding;
            r.h = std::max(1, textures[i]->height() / scale) + padding;
            rects.push_back(r);
        }
        if (TryPack(areaW, areaH, rects)) break;
        // With every rect down to one pixel plus padding, further halving changes nothing; this is
        // what bounds the loop.
        const bool atMinimum = std::all_of(rects.begin(), rects.end(),
                                           [&](const stbrp_rect& r) { return r.w == 1 + padding && r.h == 1 + padding; });
        if (atMinimum) {
            Log::Error("TexturePacker: " + std::to_string(rects.size()) + " textures do not fit a " +
                       std::to_string(atlas.width()) + "x" + std::to_string(atlas.height()) + " atlas");
            // The atlas pixels are untouched here, as blitting starts only after a successful
            // pack.
            return std::vector<Rect>(textures.size());
        }
        scale *= 2;
    }
    if (scale > 1)
        Log::Warning("TexturePacker: textures scaled down by " + std::to_string(scale) + " to fit a " +
                     std::to_string(atlas.width()) + "x" + std::to_string(atlas.height()) + " atlas");
    const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
    for (const stbrp_rect& r : rects) {
        const Texture& src = *textures[static_cast<size_t>(r.id)];
        // The padding only reserved space; it is taken off again for the blit and the returned
        // rect.
        const int w = r.w - padding, h = r.h - padding;
        if (w == src.width() && h == src.height())
            atlas.Blit(src, r.x, r.y);
        else
            atlas.Blit(*src.Resized(w, h), r.x, r.y);
        // A 64 x 32 texture at (128, 0) in a 256 x 256 atlas gives (0.5, 0, 0.25, 0.125).
        out[static_cast<size_t>(r.id)] = Rect(r.x / aw, r.y / ah, w / aw, h / ah);
    }
    return out;
}

}  // namespace qf
