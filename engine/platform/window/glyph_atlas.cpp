/*
 * Rasterises glyphs with stb_truetype into one byte-per-pixel atlas, packed in rows from the top
 * left with a pixel of spacing. Find looks in the glyph cache first, then goes through Face for
 * the parsed font and draws at the pen. When no row fits, the cache and pixels are wiped together
 * and the generation moves on, so callers compare generation() before reusing old rects and call
 * TakeDirty() to learn when to upload again.
 */
#include "engine/platform/window/glyph_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/text_layout.h"

namespace qf {

struct GlyphAtlas::FontFace {
    stbtt_fontinfo info{};
    bool ok = false;
};

GlyphAtlas::GlyphAtlas(int size) : size_(std::max(64, size)), pixels_(static_cast<size_t>(size_) * size_, 0) {}

// Defined here because destroying faces_ needs the complete FontFace.
GlyphAtlas::~GlyphAtlas() = default;

GlyphAtlas::FontFace* GlyphAtlas::Face(const UIFont* font) {
    auto& slot = faces_[font];
    // A font that fails to parse keeps its slot with ok false, so it is not parsed again.
    // stb_truetype points into the font's bytes, which must therefore outlive the slot.
    if (!slot) {
        slot = std::make_unique<FontFace>();
        const auto& bytes = font->data();
        if (!bytes.empty()) {
            const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), font->face);
            slot->ok = offset >= 0 && stbtt_InitFont(&slot->info, bytes.data(), offset) != 0;
        }
    }
    return slot->ok ? slot.get() : nullptr;
}

bool GlyphAtlas::TakeDirty() {
    const bool d = dirty_;
    dirty_ = false;
    return d;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(const UIFont* font, uint32_t codepoint, float pixelSize) {
    if (!font) return nullptr;
    const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 256);
    const auto key = std::make_tuple(font, codepoint, px);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    FontFace* face = Face(font);
    if (!face) return nullptr;
    const int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    if (index == 0) return nullptr;
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(px));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.left = static_cast<float>(x0);
    // stb's y runs down from the baseline: y0 = -12 gives top = 12.
    g.top = static_cast<float>(-y0);
    if (g.width > size_ - 2 || g.height > size_ - 2) return nullptr;
    // Blank glyphs such as a space are cached without touching the pixels.
    if (g.width > 0 && g.height > 0) {
        if (penX_ + g.width + 1 > size_) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + g.height + 1 > size_) {
            // Full: start over.
            std::fill(pixels_.begin(), pixels_.end(), 0);
            // Invalidates every Glyph pointer returned earlier.
            glyphs_.clear();
            penX_ = penY_ = 1;
            rowHeight_ = 0;
            ++generation_;
        }
        g.x = penX_;
        g.y = penY_;
        stbtt_MakeGlyphBitmap(&face->info, &pixels_[static_cast<size_t>(g.y) * size_ + g.x], g.width, g.height, size_,
                              scale, scale, index);
        penX_ += g.width + 1;
        rowHeight_ = std::max(rowHeight_, g.height);
        dirty_ = true;
    }
    return &(glyphs_[key] = g);
}

}  // namespace qf
