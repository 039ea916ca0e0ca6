#pragma once
// Text layout: UTF-8 decoding, the rich-text subset, wrapping and alignment, on a font file's metrics or on fixed
// metrics when no font can be read.
//
// Rich text: <color=#RRGGBB>, <color=#RRGGBBAA> and <b> with their closing tags, nested; any other tag shows
// literally. U+0336 after a character strikes it through (zero width; drawn as a line). Wrapping breaks at spaces,
// between two CJK characters and inside a word longer than the line, always at "\n"; a line never starts with one
// of "，。！？；：、）" (it stays at the end of the line before).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/resources.h"

namespace qf {

// Per-font measures, in pixels for a given em size.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float Advance(uint32_t codepoint, float emSize) const = 0;
    virtual float Ascent(float emSize) const = 0;
    virtual float Descent(float emSize) const = 0;  // positive, below the baseline
    virtual float LineGap(float emSize) const = 0;
};

// CJK and full-width characters one em, everything else half an em; ascent 0.9, descent 0.3 em.
class FixedFontMetrics : public FontMetrics {
public:
    float Advance(uint32_t codepoint, float emSize) const override;
    float Ascent(float emSize) const override { return 0.9f * emSize; }
    float Descent(float emSize) const override { return 0.3f * emSize; }
    float LineGap(float) const override { return 0; }
};

// A font settings asset: {"type":"Font","fields":{"file":"wqy-microhei.ttc","face":0}}. The file is looked up under
// the assets root first, then in the system's font folders. A font that cannot be read falls back to fixed metrics
// with one warning.
class UIFont : public Settings {
public:
    std::string file;
    int face = 0;
    template <class V>
    void Describe(V& v) {
        v("file", file);
        v("face", face);
    }
    // The metrics of the file (loaded on first use), or the fixed ones.
    const FontMetrics& metrics() const;
    // The font file's bytes (empty when it could not be read): the window rasterises glyphs from them.
    const std::vector<unsigned char>& data() const;
    bool usesFallback() const;

private:
    void Load() const;
    mutable bool loaded_ = false;
    mutable std::shared_ptr<const FontMetrics> metrics_;
    mutable std::vector<unsigned char> data_;
};

// The metrics of a font, the fixed ones for null.
const FontMetrics& MetricsOf(const UIFont* font);
// Opens a TrueType font file (face index inside a collection); null when the file cannot be read as a font.
std::shared_ptr<const FontMetrics> OpenFontFile(const std::string& path, int face,
                                                std::vector<unsigned char>* bytesOut = nullptr);

bool IsCjk(uint32_t codepoint);
// Decodes UTF-8; every invalid sequence gives one U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, uint32_t codepoint);

struct TextLayoutOptions {
    float emSize = 28;
    float lineSpacing = 1;
    bool richText = true;
    // Width to wrap at; <= 0 or infinity: no wrapping.
    float wrapWidth = 0;
    // Box the text is placed in (local coordinates); alignment 0..8 row-major from upper-left.
    Rect box;
    int alignment = 0;
    bool truncateVertically = false;
};

struct TextGlyph {
    uint32_t codepoint = 0;
    float x = 0, y = 0;  // pen position on the baseline
    float advance = 0;
    Color color = Color::white();
    bool hasColor = false;  // false: the text's own colour
    bool bold = false;
    bool struck = false;
    int line = 0;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    std::vector<float> lineWidths;
    float lineHeight = 0;
    float ascent = 0;
    float width = 0;   // the widest line
    float height = 0;  // lines times the line height
    // Lines dropped by vertical truncation.
    int truncatedLines = 0;
};

TextLayout LayoutText(std::string_view text, const FontMetrics& metrics, const TextLayoutOptions& options);

}  // namespace qf
