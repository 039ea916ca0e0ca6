#include "ui/widgets/color_string_utils.h"

#include <cmath>

namespace {

int Channel(float v) {
    if (!(v > 0)) return 0;  // NaN and negatives
    if (v >= 1) return 255;
    return static_cast<int>(std::round(v * 255.0f));
}

// Length of the UTF-8 sequence that starts with `lead`, 1 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string ColorStringUtils::GetColorString(std::string_view str, std::string_view color) {
    std::string out = "<color=#";
    out += color;
    out += '>';
    out += str;
    out += "</color>";
    return out;
}

std::string ColorStringUtils::HexRgb(qf::Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (float c : {color.r, color.g, color.b}) {
        int v = Channel(c);
        out += kDigits[v >> 4];
        out += kDigits[v & 15];
    }
    return out;
}

std::string ColorStringUtils::GetColorString(std::string_view str, qf::Color color) {
    return GetColorString(str, HexRgb(color));
}

std::string ColorStringUtils::Bold(std::string_view str) {
    std::string out = "<b>";
    out += str;
    out += "</b>";
    return out;
}

std::string ColorStringUtils::GetStrikeString(std::string_view s) {
    static constexpr std::string_view kStroke = "\xCC\xB6";  // U+0336
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
        if (i + n > s.size()) n = 1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        out += s.substr(i, n);
        out += kStroke;
        i += n;
    }
    return out;
}
