#pragma once
// Glyphs rasterised on demand from the UI fonts' files into one coverage atlas (window sources only). Fonts with
// thousands of glyphs never rasterise up front: a glyph is drawn into the atlas the first time a frame shows it.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace qf {

class UIFont;

class GlyphAtlas {
public:
    struct Glyph {
        // Atlas rect in pixels; the bitmap's offset from the pen position (x right, y up to its top edge).
        int x = 0, y = 0, width = 0, height = 0;
        float left = 0, top = 0;
    };
    explicit GlyphAtlas(int size = 1024);
    ~GlyphAtlas();

    // The glyph of `codepoint` at `pixelSize` (rounded to whole pixels); null when the font has none or cannot be
    // read. A full atlas starts over (the glyphs of the current frame are drawn again as they are asked for).
    const Glyph* Find(const UIFont* font, uint32_t codepoint, float pixelSize);
    int size() const { return size_; }
    // One byte of coverage per pixel, row 0 at the top of the atlas.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // True when pixels changed since the last call.
    bool TakeDirty();
    // Increments whenever the atlas starts over (rects handed out before are no longer valid).
    uint64_t generation() const { return generation_; }

    struct FontFace;

private:
    FontFace* Face(const UIFont* font);
    int size_;
    std::vector<uint8_t> pixels_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = true;
    uint64_t generation_ = 0;
    std::map<std::tuple<const UIFont*, uint32_t, int>, Glyph> glyphs_;
    std::map<const UIFont*, std::unique_ptr<FontFace>> faces_;
};

}  // namespace qf
