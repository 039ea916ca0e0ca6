/*
 * Measures fonts and turns UTF-8 text into positioned glyphs. Font files are parsed with
 * stb_truetype, and fixed metrics stand in when a font is absent or unreadable, so layout has
 * numbers to work with either way. LayoutText decodes the text, resolves tags into per-character
 * styles, breaks the result into lines, then drops lines that do not fit and aligns the rest in
 * the box. Y grows upwards: the first line sits at the highest baseline. UIFont loads on first use
 * and keeps the result, including a failure.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/base/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace qf {

// Decides two things: full-em width in the fixed metrics, and where LayoutText may break without a
// space. The ranges also cover kana, Hangul, CJK punctuation and full-width forms, but stop before
// the half-width forms at 0xFF61.
bool IsCjk(uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

float FixedFontMetrics::Advance(uint32_t c, float em) const {
    // U+0336 is a combining strike-through drawn over the previous character, so it takes no
    // width.
    if (c == 0x0336 || c == '\n') return 0;
    return IsCjk(c) ? em : 0.5f * em;
}

namespace {

class TrueTypeMetrics : public FontMetrics {
public:
    // stbtt_InitFont keeps a pointer into bytes_ rather than a copy, so the buffer must live
    // unchanged as long as info_ is used. Copying this object would leave the copy pointing at the
    // first one's buffer.
    explicit TrueTypeMetrics(std::vector<unsigned char> bytes, int offset) : bytes_(std::move(bytes)) {
        ok_ = stbtt_InitFont(&info_, bytes_.data(), offset) != 0;
        if (ok_) stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &gap_);
    }
    bool ok() const { return ok_; }
    // Converts font units to the size asked for: with 1000 units per em and em = 20 the factor is
    // 0.02, so an advance of 500 becomes 10.
    float Scale(float em) const { return stbtt_ScaleForMappingEmToPixels(&info_, em); }
    float Advance(uint32_t c, float em) const override {
        if (c == 0x0336 || c == '\n') return 0;
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info_, static_cast<int>(c), &adv, &lsb);
        return adv * Scale(em);
    }
    float Ascent(float em) const override { return ascent_ * Scale(em); }
    // Font files normally store the descent as a negative number; callers add it to the ascent, so
    // it is turned positive here.
    float Descent(float em) const override { return -descent_ * Scale(em); }
    float LineGap(float em) const override { return gap_ * Scale(em); }

private:
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
    int ascent_ = 0, descent_ = 0, gap_ = 0;
    bool ok_ = false;
};

const FixedFontMetrics& Fixed() {
    static const FixedFontMetrics m;
    return m;
}

}  // namespace

std::shared_ptr<const FontMetrics> OpenFontFile(const std::string& path, int face, std::vector<unsigned char>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return nullptr;
    // Picks a face inside a collection; a plain font file has only face 0. An index that does not
    // exist gives -1.
    int offset = stbtt_GetFontOffsetForIndex(bytes.data(), face);
    if (offset < 0) return nullptr;
    // Must come before the move below, which hands the bytes to the metrics object.
    if (out) *out = bytes;
    auto m = std::make_shared<TrueTypeMetrics>(std::move(bytes), offset);
    if (!m->ok()) return nullptr;
    return m;
}

void UIFont::Load() const {
    if (loaded_) return;
    // Set before trying, so a font that cannot be read is searched for and warned about only once.
    loaded_ = true;
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    fs::path f(file);
    // Only relative names without ".." are searched. Anything else leaves the candidate list empty
    // and falls through to the warning.
    if (!file.empty() && f.is_relative() && file.find("..") == std::string::npos) {
        // The resource root comes first, so a font shipped there takes precedence over a system
        // font of the same name.
        candidates.push_back(fs::path(Resources::root()) / f);
        for (const char* dir : {"/usr/share/fonts/truetype/wqy", "/usr/share/fonts/truetype", "/usr/share/fonts"})
            candidates.push_back(fs::path(dir) / f);
    }
    for (auto& c : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(c, ec)) continue;
        metrics_ = OpenFontFile(c.string(), face, &data_);
        if (metrics_) return;
    }
    Log::Warning("font \"" + file + "\" (" + path() + ") could not be read; text uses fixed metrics");
}

const FontMetrics& UIFont::metrics() const {
    Load();
    return metrics_ ? *metrics_ : static_cast<const FontMetrics&>(Fixed());
}

const std::vector<unsigned char>& UIFont::data() const {
    Load();
    return data_;
}

bool UIFont::usesFallback() const {
    Load();
    return !metrics_;
}

// The missing-font warning appears once per process, not once per text.
const FontMetrics& MetricsOf(const UIFont* font) {
    static std::once_flag warned;
    if (font) return font->metrics();
    std::call_once(warned, [] { Log::Warning("text without a font uses fixed metrics"); });
    return Fixed();
}

// A malformed sequence gives U+FFFD for its first byte and decoding resumes at the very next byte,
// so valid text after it survives. Example: E5 BC 80 yields 0x5, then 0x17C, then 0x5F00.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // invalid lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (n & 0x3F);
        }
        // Smallest value allowed per length, which rejects overlong forms: C0 80 decodes to 0,
        // below 0x80, and ends up as two U+FFFD. Surrogates and values above 0x10FFFF are refused
        // as well.
        static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += len;
    }
    return out;
}

// The counterpart of DecodeUtf8: U+00E9 becomes C3 A9. The value is not checked, so it must be at
// most 0x10FFFF and no surrogate.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

// hasColor tells text coloured white by a tag from text with no colour tag, which also carries
// white.
struct Styled {
    uint32_t c;
    Color color;
    bool hasColor, bold, struck;
};

int HexDigit(uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

bool Matches(const std::vector<uint32_t>& cps, size_t at, std::string_view s) {
    if (at + s.size() > cps.size()) return false;
    for (size_t k = 0; k < s.size(); ++k)
        if (cps[at + k] != static_cast<unsigned char>(s[k])) return false;
    return true;
}

// Reads "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at `at`; the tag's length, 0 when it is not one.
size_t ReadColorTag(const std::vector<uint32_t>& cps, size_t at, Color& out) {
    if (!Matches(cps, at, "<color=#")) return 0;
    size_t p = at + 8;
    int digits[8];
    int n = 0;
    while (p < cps.size() && n < 8 && HexDigit(cps[p]) >= 0) digits[n++] = HexDigit(cps[p++]);
    // Reading stops after eight digits, so a ninth fails the test for '>'. On failure out is
    // untouched and the caller keeps the '<' as ordinary text.
    if ((n != 6 && n != 8) || p >= cps.size() || cps[p] != '>') return 0;
    // Joins two digits into one channel: "80" is 8 * 16 + 0 = 128, or about 0.502.
    auto ch = [&](int i) { return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f; };
    out = Color(ch(0), ch(1), ch(2), n == 8 ? ch(3) : 1.0f);
    return p + 1 - at;
}

// Tags are removed and their effect is stored on each character. Colours nest as a stack: after an
// inner </color> the outer colour applies again. A closing tag with nothing open, or an unknown
// tag, stays as visible text.
std::vector<Styled> Style(std::string_view text, bool rich) {
    std::vector<uint32_t> cps = DecodeUtf8(text);
    std::vector<Styled> out;
    out.reserve(cps.size());
    std::vector<Color> colors;
    int bold = 0;
    for (size_t i = 0; i < cps.size();) {
        uint32_t c = cps[i];
        if (rich && c == '<') {
            Color col;
            if (size_t n = ReadColorTag(cps, i, col)) {
                colors.push_back(col);
                i += n;
                continue;
            }
            if (Matches(cps, i, "</color>") && !colors.empty()) {
                colors.pop_back();
                i += 8;
                continue;
            }
            if (Matches(cps, i, "<b>")) {
                ++bold;
                i += 3;
                continue;
            }
            if (Matches(cps, i, "</b>") && bold > 0) {
                --bold;
                i += 4;
                continue;
            }
        }
        if (c == 0x0336) {
            // The mark follows the character it strikes. At the start of the text or of a line
            // there is none, so it is dropped.
            if (!out.empty() && out.back().c != '\n') out.back().struck = true;
            ++i;
            continue;
        }
        // Dropped so that "\r\n" counts as one line break.
        if (c == '\r') {
            ++i;
            continue;
        }
        out.push_back({c, colors.empty() ? Color::white() : colors.back(), !colors.empty(), bold > 0, false});
        ++i;
    }
    return out;
}

// Full-width punctuation that must not begin a line: comma, full stop, exclamation and question
// marks, semicolon, colon, enumeration comma and closing bracket.
bool NoLineStart(uint32_t c) {
    static constexpr uint32_t kSet[] = {0xFF0C, 0x3002, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0x3001, 0xFF09};
    return std::find(std::begin(kSet), std::end(kSet), c) != std::end(kSet);
}

}  // namespace

TextLayout LayoutText(std::string_view text, const FontMetrics& m, const TextLayoutOptions& o) {
    TextLayout out;
    // An unusable size becomes 0, which makes the advances and the line height 0 instead of
    // spreading NaN.
    float em = o.emSize > 0 && std::isfinite(o.emSize) ? o.emSize : 0;
    std::vector<Styled> styled = Style(text, o.richText);
    bool wrap = o.wrapWidth > 0 && std::isfinite(o.wrapWidth);

    // Lines as ranges of styled characters (trailing spaces at a wrap are dropped).
    struct Line {
        std::vector<Styled> chars;
    };
    // Starts with one line, so empty text still has the height of one line; a trailing newline
    // likewise adds an empty one.
    std::vector<Line> lines(1);
    std::vector<float> adv;
    auto width = [&](const std::vector<Styled>& cs) {
        float w = 0;
        for (auto& s : cs) w += m.Advance(s.c, em);
        return w;
    };
    // Trailing spaces would shift centred and right-aligned lines, so they do not count towards
    // the width.
    auto trimmedWidth = [&](const std::vector<Styled>& cs) {
        size_t n = cs.size();
        while (n > 0 && cs[n - 1].c == ' ') --n;
        float w = 0;
        for (size_t k = 0; k < n; ++k) w += m.Advance(cs[k].c, em);
        return w;
    };
    float lineWidth = 0;
    size_t breakAt = 0;  // 0: no break opportunity on this line
    for (const Styled& s : styled) {
        Line* line = &lines.back();
        if (s.c == '\n') {
            lines.emplace_back();
            lineWidth = 0;
            breakAt = 0;
            continue;
        }
        float a = m.Advance(s.c, em);
        bool cjk = IsCjk(s.c);
        // Between two CJK characters a line may break before this one.
        if (!line->chars.empty() && cjk && IsCjk(line->chars.back().c) && !NoLineStart(s.c))
            breakAt = line->chars.size();
        // Spaces and closing punctuation may hang over the edge instead of starting a line. A
        // character wider than the whole width still gets a line, since an empty line never wraps.
        // The small tolerance keeps rounding from breaking a line that fits exactly.
        if (wrap && !line->chars.empty() && s.c != ' ' && !NoLineStart(s.c) && lineWidth + a > o.wrapWidth + 1e-3f) {
            std::vector<Styled> carry;
            // Moves everything after the last break to the new line. With em 10, fixed metrics and
            // width 30, "ab cdefg" overflows at 'f': "cde" is carried, leaving "ab" and then
            // "cdefg". Without a break opportunity the line is cut right before this character.
            if (breakAt > 0 && breakAt < line->chars.size() + 1) {
                carry.assign(line->chars.begin() + static_cast<std::ptrdiff_t>(breakAt), line->chars.end());
                line->chars.resize(breakAt);
            }
            while (!line->chars.empty() && line->chars.back().c == ' ') line->chars.pop_back();
            lines.push_back({std::move(carry)});
            // Adding a line may reallocate the vector, so the old pointer cannot be used any more.
            line = &lines.back();
            lineWidth = width(line->chars);
            breakAt = 0;
        }
        line->chars.push_back(s);
        lineWidth += a;
        if (s.c == ' ') breakAt = line->chars.size();
    }

    float ascent = m.Ascent(em), descent = m.Descent(em), gap = m.LineGap(em);
    float lineHeight = (ascent + descent + gap) * (std::isfinite(o.lineSpacing) ? o.lineSpacing : 1);
    out.lineHeight = lineHeight;
    out.ascent = ascent;
    size_t keep = lines.size();
    // A zero line height would divide by zero below, so truncation is skipped then.
    if (o.truncateVertically && lineHeight > 0) {
        // Counts whole lines only: a box 50 high with lines of 20 keeps 2. The tolerance saves a
        // last line that fits but for rounding, and a box lower than one line keeps none.
        auto fit = static_cast<size_t>(std::max(0.0f, std::floor(o.box.height / lineHeight + 1e-4f)));
        if (fit < keep) {
            out.truncatedLines = static_cast<int>(keep - fit);
            keep = fit;
        }
    }
    out.height = lineHeight * static_cast<float>(keep);
    // Alignment runs from 0 to 8, row by row from the top left: 5 gives column 2 and row 1, so
    // right and middle.
    int col = o.alignment % 3, row = o.alignment / 3;
    float top = o.box.yMax();
    // Centres the kept lines: a box at y 0 with height 100 and text 40 high puts the top at 70 and
    // the bottom at 30.
    if (row == 1) top = o.box.y + (o.box.height + out.height) * 0.5f;
    if (row == 2) top = o.box.y + out.height;
    for (size_t li = 0; li < keep; ++li) {
        float w = trimmedWidth(lines[li].chars);
        out.lineWidths.push_back(w);
        out.width = std::max(out.width, w);
        float x = o.box.x;
        if (col == 1) x = o.box.x + (o.box.width - w) * 0.5f;
        if (col == 2) x = o.box.xMax() - w;
        // With top 100, line height 20 and ascent 16 the baselines are 84, 64, 44 and so on.
        float baseline = top - lineHeight * static_cast<float>(li) - ascent;
        for (const Styled& s : lines[li].chars) {
            float a = m.Advance(s.c, em);
            // Glyphs do not map one to one to the input: tags, newlines, strike marks and spaces
            // trimmed at a wrap have none.
            out.glyphs.push_back({s.c, x, baseline, a, s.color, s.hasColor, s.bold, s.struck, static_cast<int>(li)});
            x += a;
        }
    }
    return out;
}

}  // namespace qf
