/*
 * Converts between numbers and text and offers small ASCII string helpers, with results that do
 * not depend on the caller's choice of formatting flags. Formatting goes through a general or a
 * fixed-point routine, with 7 significant digits for float and 15 for double. Parsing runs one
 * scanner for integers and one for floating point, each returning a result code that the Parse
 * functions turn into exceptions and the TryParse functions into false. Placeholder formatting
 * walks the format string once and sends each argument through the same fixed-point routine when a
 * style asks for it.
 */
#include "engine/base/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace qf {

namespace {

std::string NonFiniteText(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

std::string FormatGeneral(double v, int precision) {
    if (!std::isfinite(v)) return NonFiniteText(v);
    // Without this, %G would print negative zero as "-0".
    if (v == 0) return "0";  // also negative zero
    char buf[64];
    // %G drops trailing zeros and switches to an exponent for large or tiny values: with precision
    // 7, 0.5 gives "0.5" and 12345678 gives "1.234568E+07". Digits past the precision are lost, so
    // the text need not parse back to the same value.
    std::snprintf(buf, sizeof buf, "%.*G", precision, v);
    return buf;
}

// Fixed-point text from the value's `significant`-digit decimal, rounded half away from zero at `decimals` places.
std::string FormatFixedDigits(double v, int decimals, int significant) {
    if (decimals < 0 || decimals > 99) throw ArgumentError("decimal places must be 0..99");
    if (!std::isfinite(v)) return NonFiniteText(v);
    bool negative = std::signbit(v);
    // Zero keeps this all-zero digit string and exponent 0, and so takes the same path as other
    // values.
    std::string digits(static_cast<size_t>(significant), '0');
    int exponent = 0;
    if (v != 0) {
        char buf[64];
        // Rounding to the significant digits happens here first, on the magnitude; the sign is
        // added at the end. The decimal rounding below then works on these digits, not on the
        // binary value.
        std::snprintf(buf, sizeof buf, "%.*E", significant - 1, std::fabs(v));
        // buf = "d.ddddddE+XX"
        std::string_view s(buf);
        size_t e = s.find('E');
        std::string mantissa;
        for (size_t i = 0; i < e; ++i)
            if (s[i] != '.') mantissa.push_back(s[i]);
        digits = mantissa;
        exponent = std::atoi(buf + e + 1);
    }
    // Keep the digits whose place is at least 10^-decimals; digit i has place 10^(exponent - i).
    long keep = static_cast<long>(exponent) + decimals + 1;
    // 0.125 with 2 decimals has digits "1250000" and exponent -1, so keep is 2; the digit at index
    // 2 is '5', "12" becomes "13" and the text is "0.13". With keep at 0 the first digit alone
    // decides, so 0.5 with no decimals gives "1". A negative keep means the value is below a tenth
    // of the last place and rounds to zero.
    if (keep < static_cast<long>(digits.size())) {
        bool roundUp = keep >= 0 && digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(keep > 0 ? static_cast<size_t>(keep) : 0);
        if (roundUp) {
            // The carry runs left through nines. For 9.996 with 2 decimals, "999" turns to "000",
            // a '1' goes in front and the exponent rises to 1, giving "10.00".
            long i = static_cast<long>(digits.size()) - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    // Places outside the stored digits read as '0'. That supplies the zeros after the point in
    // 0.05, and also those past the significant digits: 123456789 at 7 digits prints as
    // "123456800".
    auto digitAt = [&](long place) -> char {
        long i = exponent - place;
        return (i >= 0 && i < static_cast<long>(digits.size())) ? digits[static_cast<size_t>(i)] : '0';
    };
    std::string out;
    // Starting no lower than place 0 gives values below one their leading "0".
    for (long place = exponent > 0 ? exponent : 0; place >= 0; --place) out.push_back(digitAt(place));
    if (decimals > 0) {
        out.push_back('.');
        for (long place = -1; place >= -decimals; --place) out.push_back(digitAt(place));
    }
    // A negative value that rounds away entirely loses its sign: -0.001 with 2 decimals is "0.00".
    bool allZero = out.find_first_not_of("0.") == std::string::npos;
    if (negative && !allZero) out.insert(out.begin(), '-');
    return out;
}

// Integer syntax: blanks, one optional sign, ASCII digits, blanks. Returns false on bad syntax; `overflow` is set
// when the magnitude exceeds 64 bits.
bool ScanInteger(std::string_view text, bool& negative, uint64_t& magnitude, bool& overflow) {
    size_t i = 0, n = text.size();
    while (i < n && IsBlankChar(text[i])) ++i;
    negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    size_t start = i;
    magnitude = 0;
    overflow = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        auto d = static_cast<uint64_t>(text[i] - '0');
        // Tests before multiplying, so the unsigned value never wraps. Scanning goes on after an
        // overflow, so a long number with a stray letter is still reported as bad syntax.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + d;
        ++i;
    }
    // At least one digit is required; empty text, blanks alone or a lone sign fail here.
    if (i == start) return false;
    while (i < n && IsBlankChar(text[i])) ++i;
    return i == n;
}

enum class IntResult { Ok, Format, Overflow };

IntResult ParseIntegerIn(std::string_view text, int64_t min, int64_t max, int64_t& out) {
    bool negative, overflow;
    uint64_t magnitude;
    if (!ScanInteger(text, negative, magnitude, overflow)) return IntResult::Format;
    if (overflow) return IntResult::Overflow;
    if (negative) {
        // Negating the lowest int64_t directly would overflow, so one is added before the negation
        // and again after the cast. For the 32-bit minimum this gives 2147483648. `min` must be
        // negative.
        uint64_t limit = static_cast<uint64_t>(-(min + 1)) + 1;
        if (magnitude > limit) return IntResult::Overflow;
        // A magnitude equal to the limit has no positive counterpart in the signed type, so `min`
        // is returned without negating.
        out = magnitude == limit ? min : -static_cast<int64_t>(magnitude);
    } else {
        if (magnitude > static_cast<uint64_t>(max)) return IntResult::Overflow;
        out = static_cast<int64_t>(magnitude);
    }
    return IntResult::Ok;
}

[[noreturn]] void ThrowInt(IntResult r, std::string_view text, const char* type) {
    if (r == IntResult::Overflow)
        throw OverflowError("value was either too large or too small for " + std::string(type) + ": '" +
                            std::string(text) + "'");
    throw FormatError("input string was not in a correct format: '" + std::string(text) + "'");
}

enum class FloatResult { Ok, Format, Overflow };

// Decimal floating-point syntax with "." as the decimal point; NaN / Infinity by name.
template <class T>
FloatResult ParseFloating(std::string_view text, T& out) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlankChar(text[b])) ++b;
    while (e > b && IsBlankChar(text[e - 1])) --e;
    std::string_view s = text.substr(b, e - b);
    bool negative = false;
    // The sign is taken off here because std::from_chars rejects a leading '+'. A second sign, as
    // in "+-5", then fails the digit check below.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // The names are matched before the digit scan, which would refuse them. A sign before NaN is
    // accepted and has no effect.
    if (EqualsIgnoreCaseAscii(s, "NaN")) {
        out = std::numeric_limits<T>::quiet_NaN();
        return FloatResult::Ok;
    }
    if (EqualsIgnoreCaseAscii(s, "Infinity")) {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return FloatResult::Ok;
    }
    // digits [. digits] [(e|E) [sign] digits], at least one mantissa digit.
    size_t i = 0, n = s.size();
    // This scan settles the syntax before std::from_chars runs, keeping out spellings it would
    // take by itself, such as "inf". It also records the size of the leading digit for the range
    // check.
    size_t intDigits = 0, fracDigits = 0, leadingZeroInt = 0;
    bool seenNonZero = false;
    long firstNonZeroPlace = 0;  // decimal exponent of the first non-zero digit
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        if (s[i] != '0' && !seenNonZero) seenNonZero = true;
        if (!seenNonZero) ++leadingZeroInt;
        ++intDigits;
        ++i;
    }
    // "00123" has 5 integer digits and 2 leading zeros, so its first non-zero digit stands at
    // place 2, the hundreds. For "0.005" the fraction loop gives -3.
    if (seenNonZero) firstNonZeroPlace = static_cast<long>(intDigits - leadingZeroInt) - 1;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            ++fracDigits;
            if (!seenNonZero && s[i] != '0') {
                seenNonZero = true;
                firstNonZeroPlace = -static_cast<long>(fracDigits);
            }
            ++i;
        }
    }
    if (intDigits + fracDigits == 0) return FloatResult::Format;
    long exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        size_t expStart = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            // The exponent stops growing at six digits, so a very long one cannot overflow yet
            // stays far outside the range of float and double.
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        // An exponent mark must be followed by a digit, so "1e" and "1e+" are refused.
        if (i == expStart) return FloatResult::Format;
        if (expNegative) exponent = -exponent;
    }
    if (i != n) return FloatResult::Format;
    T value{};
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + n, value, std::chars_format::general);
    // The error code does not say which end of the range was missed. The place of the first
    // non-zero digit plus the exponent does: "1e400" gives 400 and overflows, "1e-400" gives -400
    // and becomes zero.
    if (ec == std::errc::result_out_of_range) {
        // Too large, or too small to be told from zero.
        if (seenNonZero && firstNonZeroPlace + exponent > 0) return FloatResult::Overflow;
        value = 0;
    } else if (ec != std::errc() || ptr != s.data() + n) {
        return FloatResult::Format;
    }
    // Negating also applies to zero, so "-0" yields negative zero.
    out = negative ? -value : value;
    return FloatResult::Ok;
}

}  // namespace

std::string FormatFloat(float value) {
    return FormatGeneral(value, 7);
}
std::string FormatDouble(double value) {
    return FormatGeneral(value, 15);
}
std::string FormatBool(bool value) {
    return value ? "True" : "False";
}
std::string FormatFixed(double value, int decimals) {
    return FormatFixedDigits(value, decimals, 7);
}
std::string FormatFixedDouble(double value, int decimals) {
    return FormatFixedDigits(value, decimals, 15);
}

namespace {
[[noreturn]] void ThrowConversion(double v) {
    throw OverflowError("value " + FormatDouble(v) + " does not fit a 32-bit integer");
}
int32_t ToInt32Checked(float r, float input) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    // The upper bound is exclusive because float cannot hold 2147483647; the nearest value is
    // 2147483648.
    if (!(r >= -2147483648.0f && r < 2147483648.0f)) ThrowConversion(input);
    return static_cast<int32_t>(r);
}
}  // namespace

int32_t RoundToInt(float value) {
    // In the default rounding mode nearbyint sends ties to the even neighbour: 2.5 gives 2 and 3.5
    // gives 4. FormatFixed differs, rounding ties away from zero.
    return ToInt32Checked(std::nearbyint(value), value);
}
int32_t CeilToInt(float value) {
    return ToInt32Checked(std::ceil(value), value);
}
int32_t FloorToInt(float value) {
    return ToInt32Checked(std::floor(value), value);
}

int32_t CheckedToInt32(double value) {
    double t = std::trunc(value);
    // Double holds 2147483647 exactly, so the bound can be inclusive. Truncating first means
    // 2147483647.9 is accepted and gives 2147483647.
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) ThrowConversion(value);
    return static_cast<int32_t>(t);
}

int64_t CheckedToInt64(double value) {
    double t = std::trunc(value);
    // The upper bound is exclusive here because 2^63 - 1 has no exact double, while 2^63 does.
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
        throw OverflowError("value " + FormatDouble(value) + " does not fit a 64-bit integer");
    return static_cast<int64_t>(t);
}

int32_t CheckedAdd(int32_t a, int32_t b) {
    int32_t r;
    // Signed overflow is undefined in plain C++ arithmetic, so the built-in does the sum and
    // reports whether it fitted; `r` is returned only if it did.
    if (__builtin_add_overflow(a, b, &r))
        throw OverflowError("arithmetic operation resulted in an overflow: " + std::to_string(a) + " + " +
                            std::to_string(b));
    return r;
}

int64_t CheckedAdd64(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw OverflowError("arithmetic operation resulted in an overflow: " + std::to_string(a) + " + " +
                            std::to_string(b));
    return r;
}

int64_t CheckedMul64(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw OverflowError("arithmetic operation resulted in an overflow: " + std::to_string(a) + " * " +
                            std::to_string(b));
    return r;
}

int32_t ParseInt32(std::string_view text) {
    int64_t v;
    // The scan works in 64 bits with the 32-bit limits passed in, which makes the narrowing cast
    // below lossless.
    auto r = ParseIntegerIn(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v);
    if (r != IntResult::Ok) ThrowInt(r, text, "a 32-bit integer");
    return static_cast<int32_t>(v);
}

int64_t ParseInt64(std::string_view text) {
    int64_t v;
    auto r = ParseIntegerIn(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), v);
    if (r != IntResult::Ok) ThrowInt(r, text, "a 64-bit integer");
    return v;
}

bool TryParseInt32(std::string_view text, int32_t& out) {
    int64_t v;
    if (ParseIntegerIn(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v) !=
        IntResult::Ok)
        return false;
    // `out` is written on success only, so a caller's default survives a failed parse; the other
    // TryParse functions keep to this too.
    out = static_cast<int32_t>(v);
    return true;
}

bool TryParseInt64(std::string_view text, int64_t& out) {
    int64_t v;
    if (ParseIntegerIn(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), v) !=
        IntResult::Ok)
        return false;
    out = v;
    return true;
}

float ParseFloat(std::string_view text) {
    float v = 0;
    auto r = ParseFloating(text, v);
    if (r == FloatResult::Overflow) throw OverflowError("value was too large for a float: '" + std::string(text) + "'");
    if (r == FloatResult::Format)
        throw FormatError("input string was not in a correct format: '" + std::string(text) + "'");
    return v;
}

bool TryParseFloat(std::string_view text, float& out) {
    float v = 0;
    if (ParseFloating(text, v) != FloatResult::Ok) return false;
    out = v;
    return true;
}

double ParseDouble(std::string_view text) {
    double v = 0;
    auto r = ParseFloating(text, v);
    if (r == FloatResult::Overflow)
        throw OverflowError("value was too large for a double: '" + std::string(text) + "'");
    if (r == FloatResult::Format)
        throw FormatError("input string was not in a correct format: '" + std::string(text) + "'");
    return v;
}

bool TryParseDouble(std::string_view text, double& out) {
    double v = 0;
    if (ParseFloating(text, v) != FloatResult::Ok) return false;
    out = v;
    return true;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is added even when empty: "a,,b" gives three
            // pieces, "a," gives "a" and "", and empty text gives one empty piece.
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> SplitBlankRuns(std::string_view text) {
    std::vector<std::string> pieces;
    size_t i = 0, n = text.size(), start = 0;
    while (i < n) {
        if (IsBlankChar(text[i])) {
            // A whole run of blanks counts as one separator, but blanks at the ends still yield
            // empty pieces: "  a  b" gives "", "a" and "b".
            pieces.emplace_back(text.substr(start, i - start));
            while (i < n && IsBlankChar(text[i])) ++i;
            start = i;
        } else {
            ++i;
        }
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string FormatColorHex(float r, float g, float b) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (float c : {r, g, b}) {
        // NaN counts as 0; the channel is clamped before scaling so the conversion cannot overflow.
        float clamped = c >= 0.0f ? (c <= 1.0f ? c : 1.0f) : 0.0f;
        // A channel of 0.5 scales to 127.5, rounds to the even 128 and prints as "80".
        int32_t v = RoundToInt(clamped * 255.0f);
        out.push_back(hex[(v >> 4) & 0xF]);
        out.push_back(hex[v & 0xF]);
    }
    return out;
}

bool IsBlankChar(char c) {
    // The second test covers the codes 9 to 13, tab through carriage return. Bytes of multi-byte
    // UTF-8 characters never match, whether char is signed or not.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlankChar(text[b])) ++b;
    while (e > b && IsBlankChar(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    // Bytes outside 'A' to 'Z' are copied unchanged, so UTF-8 sequences stay intact.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    return detail::EnumNameEquals(a, b, true);
}

namespace detail {

namespace {
[[noreturn]] void BadFormat(std::string_view format, const char* why) {
    throw FormatError(std::string(why) + " in format '" + std::string(format) + "'");
}

std::string ApplyStyle(const FormatArg& arg, std::string_view style, std::string_view format) {
    // Text arguments ignore their style altogether, even one that would be refused for a number.
    if (style.empty() || arg.kind == FormatArg::Kind::Text) return arg.text;
    if (style[0] != 'F' && style[0] != 'f') BadFormat(format, "unsupported number format");
    int decimals = 2;
    if (style.size() > 1) {
        // At most two digits may follow the 'F', which keeps the count within the 0..99 that
        // FormatFixedDigits accepts. A bare "F" means 2 decimals.
        if (style.size() > 3) BadFormat(format, "unsupported number format");
        decimals = 0;
        for (size_t i = 1; i < style.size(); ++i) {
            if (style[i] < '0' || style[i] > '9') BadFormat(format, "unsupported number format");
            decimals = decimals * 10 + (style[i] - '0');
        }
    }
    switch (arg.kind) {
        case FormatArg::Kind::Integer:
            // Zeros are appended to the ready-made text, with no trip through floating point, so
            // large integers keep all their digits.
            return decimals > 0 ? arg.text + "." + std::string(static_cast<size_t>(decimals), '0') : arg.text;
        case FormatArg::Kind::Single:
            return FormatFixed(arg.number, decimals);
        case FormatArg::Kind::Double:
            return FormatFixedDouble(arg.number, decimals);
        case FormatArg::Kind::Text:
            break;
    }
    return arg.text;
}
}  // namespace

std::string FormatArgs(std::string_view format, const FormatArg* args, size_t count) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0, n = format.size();
    while (i < n) {
        char c = format[i];
        // Outside a placeholder a closing brace must be doubled. This is tested before the
        // plain-character branch, which would otherwise copy a stray one.
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            BadFormat(format, "unmatched '}'");
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        ++i;
        size_t index = 0;
        size_t digitsStart = i;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            // Checked before each multiplication, so a long run of digits throws instead of
            // wrapping round to a valid index.
            if (index > 100000) BadFormat(format, "argument index out of range");
            index = index * 10 + static_cast<size_t>(format[i] - '0');
            ++i;
        }
        if (i == digitsStart) BadFormat(format, "missing argument index");
        std::string_view style;
        // For "{1:F3}" the index is 1 and the style "F3". "{0:}" leaves the style empty and acts
        // like "{0}". The style also ends at '{', so a nested brace is reported as unclosed.
        if (i < n && format[i] == ':') {
            size_t styleStart = ++i;
            while (i < n && format[i] != '}' && format[i] != '{') ++i;
            style = format.substr(styleStart, i - styleStart);
        }
        if (i >= n || format[i] != '}') BadFormat(format, "unclosed '{'");
        ++i;
        // An index past the arguments throws, whereas arguments that no placeholder names are
        // ignored.
        if (index >= count) BadFormat(format, "argument index out of range");
        out += ApplyStyle(args[index], style, format);
    }
    return out;
}

}  // namespace detail

}  // namespace qf
