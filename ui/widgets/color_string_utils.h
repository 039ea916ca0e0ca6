#pragma once
// Rich-text helpers for the UI text labels: colour and bold tags, and a struck-through text made with the combining
// long stroke overlay after every character.
#include <string>
#include <string_view>

#include "engine/base/math.h"

class ColorStringUtils {
public:
    // "<color=#" + color + ">" + str + "</color>"; the colour text is used as given.
    static std::string GetColorString(std::string_view str, std::string_view color);
    // The same with the colour written as six upper-case hex digits (red, green, blue; alpha left out); each channel
    // is clamped to 0..1, scaled by 255 and rounded half away from zero.
    static std::string GetColorString(std::string_view str, qf::Color color);
    static std::string Bold(std::string_view str);
    // Every character (code point) followed by U+0336. Invalid UTF-8 bytes count as one character each.
    static std::string GetStrikeString(std::string_view s);
    // The six hex digits of a colour value, as GetColorString writes them.
    static std::string HexRgb(qf::Color color);
};
