#pragma once
// Text rules of the game: number texts, checked integer conversions, parsing, splitting and positional formats.
// Everything is culture-independent ("." is the decimal point) and never undefined behaviour: a value that does not
// fit throws OverflowError, a text that does not parse throws FormatError.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/enum_info.h"
#include "engine/base/errors.h"

namespace qf {

// ---- number texts ----

// Shortest text with at most seven significant digits ("1", "0.5", "1.25", "1E+07", "1E-05"); "NaN", "Infinity",
// "-Infinity"; negative zero prints as "0".
std::string FormatFloat(float value);
// The same rules with fifteen significant digits.
std::string FormatDouble(double value);
// "True" / "False".
std::string FormatBool(bool value);
// Fixed-point text with `decimals` places (0..15): the value is first taken as its 7-significant-digit decimal, which
// is then rounded half away from zero at the place asked (12.5 -> "13", 0.125 with 2 places -> "0.13"). A result that
// rounds to zero prints without a sign. Non-finite values print as FormatFloat does.
std::string FormatFixed(double value, int decimals);
// As FormatFixed, but starting from the value's 15-significant-digit decimal (for double-precision values).
std::string FormatFixedDouble(double value, int decimals);

// "RRGGBB" of a colour: each channel clamped to 0..1, times 255, rounded half to even, upper-case hex.
std::string FormatColorHex(float r, float g, float b);

// ---- checked conversions (OverflowError when the result does not fit, or the input is NaN or infinite) ----

int32_t RoundToInt(float value);  // half to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2
int32_t CeilToInt(float value);
int32_t FloorToInt(float value);
int32_t CheckedToInt32(double value);  // truncates toward zero
int64_t CheckedToInt64(double value);  // truncates toward zero
int32_t CheckedAdd(int32_t a, int32_t b);
int64_t CheckedAdd64(int64_t a, int64_t b);
int64_t CheckedMul64(int64_t a, int64_t b);

// ---- parsing ----

// Optional surrounding white space (tab, LF, VT, FF, CR, space), one optional sign, then ASCII digits only.
// Anything else throws FormatError; a well-formed number out of range throws OverflowError.
int32_t ParseInt32(std::string_view text);
int64_t ParseInt64(std::string_view text);
bool TryParseInt32(std::string_view text, int32_t& out);
bool TryParseInt64(std::string_view text, int64_t& out);
// Decimal or exponent notation with "." as the decimal point, optional surrounding white space and sign; "NaN",
// "Infinity" and "-Infinity" (any case). FormatError when it does not parse, OverflowError beyond the float range.
float ParseFloat(std::string_view text);
bool TryParseFloat(std::string_view text, float& out);
double ParseDouble(std::string_view text);
bool TryParseDouble(std::string_view text, double& out);

// ---- strings ----

// Every piece between separators, empty ones included: "" -> [""], "a,,b" -> ["a", "", "b"], "a," -> ["a", ""].
std::vector<std::string> Split(std::string_view text, char separator);
// Pieces between runs of white space; a leading (trailing) blank gives an empty first (last) piece:
// " a  b" -> ["", "a", "b"].
std::vector<std::string> SplitBlankRuns(std::string_view text);
// Removes the white space accepted by the integer parsers from both ends.
std::string Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
bool IsBlankChar(char c);

// ---- ToText: how a value prints inside Format. Game types may add overloads (found by argument lookup). ----

inline std::string ToText(const std::string& s) {
    return s;
}
inline std::string ToText(std::string_view s) {
    return std::string(s);
}
inline std::string ToText(const char* s) {
    return s ? std::string(s) : std::string();
}
inline std::string ToText(const std::optional<std::string>& s) {
    return s ? *s : std::string();
}
inline std::string ToText(bool b) {
    return FormatBool(b);
}
inline std::string ToText(float f) {
    return FormatFloat(f);
}
inline std::string ToText(double d) {
    return FormatDouble(d);
}
namespace detail {
// Integers that print as decimal digits (bool and char have their own forms).
template <class T>
concept DecimalInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>;
template <class E>
concept Enumeration = std::is_enum_v<E>;
}  // namespace detail

template <detail::DecimalInteger T>
std::string ToText(T v) {
    return std::to_string(v);
}
inline std::string ToText(char c) {
    return std::string(1, c);
}
// Enums print their registered name (or the decimal text of a value without one).
template <detail::Enumeration E>
std::string ToText(E v) {
    if constexpr (EnumTraits<E>::registered)
        return EnumInfo<E>::Name(v);
    else
        return std::to_string(static_cast<std::underlying_type_t<E>>(v));
}

namespace detail {

// One argument of Format: its default text plus, for numbers, what "{n:F2}" needs.
struct FormatArg {
    enum class Kind { Text, Integer, Single, Double };
    Kind kind = Kind::Text;
    std::string text;
    double number = 0;
};

template <class T>
FormatArg MakeFormatArg(const T& value) {
    using U = std::remove_cvref_t<T>;
    FormatArg arg;
    if constexpr (std::is_same_v<U, float>) {
        arg.kind = FormatArg::Kind::Single;
        arg.number = value;
    } else if constexpr (std::is_same_v<U, double>) {
        arg.kind = FormatArg::Kind::Double;
        arg.number = value;
    } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool> && !std::is_same_v<U, char>) {
        arg.kind = FormatArg::Kind::Integer;
    }
    arg.text = ToText(value);
    return arg;
}

std::string FormatArgs(std::string_view format, const FormatArg* args, size_t count);

}  // namespace detail

// Positional format: "{0}", "{1}", "{0:F2}" ("F" alone means two places; a float takes FormatFixed, a double
// FormatFixedDouble, an integer gets zero places appended; on other values the text is used as is), "{{" and "}}"
// for literal braces. An index without an argument, an unknown number format or a lone brace throws
// FormatError.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return detail::FormatArgs(format, nullptr, 0);
    } else {
        const detail::FormatArg list[] = {detail::MakeFormatArg(args)...};
        return detail::FormatArgs(format, list, sizeof...(Args));
    }
}

}  // namespace qf
