/*
 * Holds tables for the text helpers: printing floats and doubles, rounding, checked integer
 * arithmetic, parsing, splitting and positional templates. The pieces build on shared rules:
 * numbers are cut to 7 significant digits for float and 15 for double, fixed formats round that
 * decimal text, and Format shows the same results through its placeholders. Failures are told
 * apart by exception type, with FormatError for bad syntax and OverflowError for values out of
 * range, while the Try variants return false instead.
 */
#include "engine/base/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// This enum gets a name table below and Loose does not, which lets the Format test show both
// outcomes: a name and a plain number.
enum class Tint { Red = 1, Blue = 2 };
enum class Loose { A = 0 };

}  // namespace

QF_ENUM_NAMES(Tint, "Tint", {Tint::Red, "Red"}, {Tint::Blue, "Blue"});

namespace {

using qf::FormatError;
using qf::OverflowError;

TEST(FormatFloatTest, DefaultTextHasAtMostSevenDigits) {
    const float inf = std::numeric_limits<float>::infinity();
    // Plain notation is used from 0.0001 up to below 1e7, and an exponent of at least two digits
    // outside that. 12345678 has eight digits, so it is rounded to seven and written as
    // 1.234568E+07. Negative zero loses its sign.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1"},
        {0.5f, "0.5"},
        {1.25f, "1.25"},
        {-2.75f, "-2.75"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {123456.7f, "123456.7"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {3.4028235e38f, "3.402823E+38"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::nanf(""), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        // (1 - 4/9) * 90 in single precision is 50.0000038, which still prints as 50.
        {(1.0f - 4.0f / 9.0f) * 90.0f, "50"},
    };
    for (const auto& c : cases) EXPECT_EQ(qf::FormatFloat(c.value), c.text) << c.text;
}

TEST(FormatFloatTest, DoubleAndBool) {
    EXPECT_EQ(qf::FormatDouble(0.1), "0.1");
    // Fifteen digits are kept, and the exponent form starts at 1e15, where a sixteenth digit would
    // be needed.
    EXPECT_EQ(qf::FormatDouble(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(qf::FormatDouble(1e15), "1E+15");
    EXPECT_EQ(qf::FormatDouble(-0.0), "0");
    EXPECT_EQ(qf::FormatBool(true), "True");
    EXPECT_EQ(qf::FormatBool(false), "False");
}

TEST(FormatFixedTest, RoundsHalfAwayFromZeroOnTheSevenDigitDecimal) {
    // Rounding happens twice: first to 7 significant digits, then half away from zero to the
    // wanted decimals. So 99.95f, stored as about 99.949997, becomes 99.95 and then 100.0, and
    // 123456789.0f keeps only seven digits and prints 123456800. A result of zero drops its minus
    // sign, as -0.004f shows, while -0.005f rounds to -0.01.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5, 0, "13"},
        {13.5, 0, "14"},
        {-12.5, 0, "-13"},
        {0.5, 0, "1"},
        {0.4, 0, "0"},
        {0.125, 2, "0.13"},
        {0.125f, 2, "0.13"},
        // 2.675f is 2.67499995...: a binary half-even printf gives "2.67"; the 7-digit decimal is 2.675.
        {2.675f, 2, "2.68"},
        {1.005f, 2, "1.01"},
        {0.0f, 2, "0.00"},
        {3.0f, 1, "3.0"},
        {99.95f, 1, "100.0"},
        {9.999999f, 2, "10.00"},
        {-0.004f, 2, "0.00"},
        {-0.005f, 2, "-0.01"},
        {0.001f, 0, "0"},
        {123456789.0f, 0, "123456800"},
        {1.5f, 2, "1.50"},
        {50.0000038f, 0, "50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qf::FormatFixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
    EXPECT_EQ(qf::FormatFixed(std::nan(""), 2), "NaN");
    EXPECT_EQ(qf::FormatFixedDouble(2.675, 2), "2.68");  // 15 digits: 2.67500000000000
    // A negative number of decimals is a caller error and gives ArgumentError, not FormatError.
    EXPECT_THROW(qf::FormatFixed(1.0, -1), qf::ArgumentError);
}

TEST(RoundingTest, RoundToIntTiesToEvenAndChecksRange) {
    // Ties go to the even neighbour: 0.5 to 0, 1.5 and 2.5 both to 2. This differs from the fixed
    // formats above, which turn 2.5 into 3. The last row is the largest float below 2^31.
    const struct {
        float value;
        int32_t expected;
    } cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {-2.5f, -2},
        {-0.5f, 0},
        {3.5f, 4},
        {2.4f, 2},
        {2.6f, 3},
        {-2147483648.0f, std::numeric_limits<int32_t>::min()},
        {2147483520.0f, 2147483520},
    };
    for (const auto& c : cases) EXPECT_EQ(qf::RoundToInt(c.value), c.expected) << c.value;

    // 2147483648 is already one too high for int32_t, and -2147483904 is the next float below its
    // minimum; NaN and infinity have no integer value at all.
    for (float bad : {2147483648.0f, -2147483904.0f, std::nanf(""), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(qf::RoundToInt(bad), OverflowError) << bad;
    EXPECT_EQ(qf::CeilToInt(1.01f), 2);
    EXPECT_EQ(qf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(qf::FloorToInt(-1.5f), -2);
    EXPECT_THROW(qf::CeilToInt(3e9f), OverflowError);
}

TEST(FormatColorTest, ClampsScalesAndRoundsHalfToEven) {
    EXPECT_EQ(qf::FormatColorHex(1.0f, 0.0f, 0.5f), "FF0080");  // 127.5 -> 128
    // Each channel is clamped to 0..1 first, so 2 gives FF and -1 gives 00; NaN counts as 0.
    EXPECT_EQ(qf::FormatColorHex(2.0f, -1.0f, std::nanf("")), "FF0000");
    // 0.1f * 255 gives the tie 25.5, which goes to the even 26, or 1A; 0.2f gives 51, or 33.
    EXPECT_EQ(qf::FormatColorHex(0.1f, 0.2f, 0.3f), "1A334C");  // 0.3f * 255 is exactly 76.5 in float: 76
}

TEST(RoundingTest, CheckedIntegerArithmetic) {
    EXPECT_EQ(qf::CheckedToInt32(-3.9), -3);
    // The fraction is cut off before the range check, so 2147483647.9 still fits while
    // 2147483648.0 does not.
    EXPECT_EQ(qf::CheckedToInt32(2147483647.9), 2147483647);
    EXPECT_THROW(qf::CheckedToInt32(2147483648.0), OverflowError);
    EXPECT_THROW(qf::CheckedToInt32(std::nan("")), OverflowError);
    EXPECT_THROW(qf::CheckedToInt64(9.3e18), OverflowError);
    EXPECT_EQ(qf::CheckedAdd(2147483600, 47), 2147483647);
    EXPECT_THROW(qf::CheckedAdd(2147483600, 48), OverflowError);
    EXPECT_THROW(qf::CheckedAdd64(std::numeric_limits<int64_t>::max(), 1), OverflowError);
    // 3037000499 is the largest integer whose square fits in int64_t; one more gives
    // 9223372037000250000, above the maximum of 9223372036854775807.
    EXPECT_EQ(qf::CheckedMul64(-3037000499, 3037000499), -9223372030926249001);
    EXPECT_THROW(qf::CheckedMul64(3037000500, 3037000500), OverflowError);
}

TEST(ParseIntTest, SignBlanksFormatAndRange) {
    // Overflow is reserved for well-formed numbers that do not fit. A long run of digits followed
    // by a letter is a Format case, so the parser has to check the whole text before it reports a
    // range error.
    enum Outcome { Ok, Format, Overflow };
    const struct {
        const char* text;
        Outcome outcome;
        int64_t value;
    } cases[] = {
        {"12", Ok, 12},
        {" -12 ", Ok, -12},
        {"+7", Ok, 7},
        {"\t\n\v\f\r 42\r\n", Ok, 42},
        {"007", Ok, 7},
        {"-9223372036854775808", Ok, std::numeric_limits<int64_t>::min()},
        {"9223372036854775807", Ok, std::numeric_limits<int64_t>::max()},
        {"9223372036854775808", Overflow, 0},
        {"-9223372036854775809", Overflow, 0},
        {"99999999999999999999999", Overflow, 0},
        {"12a", Format, 0},
        {"", Format, 0},
        {"   ", Format, 0},
        {"-", Format, 0},
        {"+-1", Format, 0},
        {"1 2", Format, 0},
        {"1.0", Format, 0},
        {"1e3", Format, 0},
        {"0x10", Format, 0},
        {"\xEF\xBC\x91", Format, 0},              // a full-width digit is not an ASCII digit
        {"99999999999999999999999x", Format, 0},  // bad syntax wins over range
    };
    for (const auto& c : cases) {
        // Set afresh for each row, so a value left by an earlier success cannot make a later
        // comparison pass.
        int64_t v = 0;
        switch (c.outcome) {
            case Ok:
                EXPECT_EQ(qf::ParseInt64(c.text), c.value) << c.text;
                EXPECT_TRUE(qf::TryParseInt64(c.text, v) && v == c.value) << c.text;
                break;
            case Format:
                EXPECT_THROW(qf::ParseInt64(c.text), FormatError) << c.text;
                EXPECT_FALSE(qf::TryParseInt64(c.text, v)) << c.text;
                break;
            case Overflow:
                EXPECT_THROW(qf::ParseInt64(c.text), OverflowError) << c.text;
                EXPECT_FALSE(qf::TryParseInt64(c.text, v)) << c.text;
                break;
        }
    }
    EXPECT_EQ(qf::ParseInt32("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_THROW(qf::ParseInt32("2147483648"), OverflowError);
    int32_t keep = 5;
    // A failed attempt leaves the output alone even though the leading 12 could have been read, so
    // callers may preset a default.
    EXPECT_FALSE(qf::TryParseInt32("12a", keep));
    EXPECT_EQ(keep, 5);
}

TEST(ParseFloatTest, InvariantTexts) {
    const struct {
        const char* text;
        float value;
    } ok[] = {{"1.5", 1.5f},   {" -0.25 ", -0.25f}, {"+3", 3.0f},
              {".5", 0.5f},    {"5.", 5.0f},        {"1e3", 1000.0f},
              {"1E-2", 0.01f}, {"1e-60", 0.0f},     {"Infinity", std::numeric_limits<float>::infinity()}};
    // Blanks around the number, a leading plus and a missing digit on one side of the point are
    // accepted. 1e-60 is too small for a float and quietly becomes 0, whereas too large a value
    // throws, as 1e39 does below.
    for (const auto& c : ok) EXPECT_EQ(qf::ParseFloat(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isnan(qf::ParseFloat("NaN")));
    EXPECT_EQ(qf::ParseFloat("-infinity"), -std::numeric_limits<float>::infinity());
    // A comma is no decimal point, and hexadecimal notation and a C-style f suffix are refused as
    // well.
    for (const char* bad : {"", "1,5", "abc", "1.2.3", "e5", "1e", "--1", "0x1p3", "1.5f"})
        EXPECT_THROW(qf::ParseFloat(bad), FormatError) << bad;
    EXPECT_THROW(qf::ParseFloat("1e39"), OverflowError);
    // The limit belongs to the target type: 1e39 exceeds float's maximum of about 3.4e38 but fits
    // easily in a double.
    EXPECT_EQ(qf::ParseDouble("1e39"), 1e39);
    float keep = 2;
    EXPECT_FALSE(qf::TryParseFloat("x", keep));
    EXPECT_EQ(keep, 2);
}

TEST(SplitTest, KeepsEmptyPieces) {
    using V = std::vector<std::string>;
    // n separators always give n + 1 pieces, so even an empty text yields one empty piece and the
    // result is never an empty vector.
    EXPECT_EQ(qf::Split("", ','), V{""});
    EXPECT_EQ(qf::Split("a", ','), V{"a"});
    EXPECT_EQ(qf::Split("a,b", ','), (V{"a", "b"}));
    EXPECT_EQ(qf::Split("a,,b", ','), (V{"a", "", "b"}));
    EXPECT_EQ(qf::Split(",a,", ','), (V{"", "a", ""}));
    EXPECT_EQ(qf::Split(",", ','), (V{"", ""}));
    EXPECT_EQ(qf::Split("兑换|金币", '|'), (V{"兑换", "金币"}));

    // A run of blanks counts as one separator, so two spaces leave no empty piece between the
    // words. Blanks at the start or end still produce an empty piece there.
    EXPECT_EQ(qf::SplitBlankRuns("gold  100"), (V{"gold", "100"}));
    EXPECT_EQ(qf::SplitBlankRuns(" gold\t100 "), (V{"", "gold", "100", ""}));
    EXPECT_EQ(qf::SplitBlankRuns(""), V{""});
}

TEST(StringHelpersTest, TrimCaseAndAffixes) {
    EXPECT_EQ(qf::Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(qf::Trim("   "), "");
    EXPECT_TRUE(qf::StartsWith("Skin_1", "Skin_"));
    // The suffix is longer than the text, so the lengths have to be compared before any characters
    // are.
    EXPECT_FALSE(qf::EndsWith("a", "ab"));
    // Only A to Z change; the bytes of Ä pass through, which keeps UTF-8 text intact.
    EXPECT_EQ(qf::ToLowerAscii("AbC-Ä"), "abc-Ä");
    EXPECT_TRUE(qf::EqualsIgnoreCaseAscii("HeroView", "heroview"));
    EXPECT_FALSE(qf::EqualsIgnoreCaseAscii("Hero", "Heros"));
}

TEST(FormatTest, PositionalArgumentsAndNumberFormats) {
    EXPECT_EQ(qf::Format("找不到{0}对应的id", 1001), "找不到1001对应的id");
    EXPECT_EQ(qf::Format("{1}-{0}-{1}", "a", std::string("b")), "b-a-b");
    EXPECT_EQ(qf::Format("{0} {1} {2} {3}", 0.5f, true, 2.5, int64_t{-7}), "0.5 True 2.5 -7");
    // The number after F sets the decimals, using the same half-away rounding as FormatFixed:
    // 0.125 becomes 0.13. An integer argument gets decimals too, so 3 prints as 3.00.
    EXPECT_EQ(qf::Format("{0:F2}|{0:F0}|{1:F1}|{2:F2}", 0.125f, 12.5f, 3), "0.13|0|12.5|3.00");
    EXPECT_EQ(qf::Format("{0:F0}", 12.5f), "13");
    // F without a number means two decimals.
    EXPECT_EQ(qf::Format("{0:F}", 1.0f), "1.00");
    // Doubled braces stand for one literal brace, so the three opening ones are read as a literal
    // brace followed by the start of a placeholder.
    EXPECT_EQ(qf::Format("{{{0}}} {{x}}", 5), "{5} {x}");
    EXPECT_EQ(qf::Format("{0}{1}", Tint::Blue, Loose::A), "Blue0");
    // An empty optional prints nothing and raises no error.
    EXPECT_EQ(qf::Format("{0}|{1}", std::optional<std::string>(), std::optional<std::string>("x")), "|x");
    EXPECT_EQ(qf::Format("{0:F2}", "text"), "text");  // a number format on a text leaves the text as is
    EXPECT_EQ(qf::Format("no arguments"), "no arguments");
}

TEST(FormatTest, BadTemplatesThrowFormatError) {
    // Just one argument is passed, so {1} is already out of range. The others are unbalanced
    // braces, an index that is empty, negative, not a number or preceded by a blank, and a format
    // letter other than F.
    for (const char* bad : {"{1}", "{", "}", "{0", "a}b", "{}", "{x}", "{0:F2", "{0:G3}", "{-1}", "{ 0}"})
        EXPECT_THROW(qf::Format(bad, 1.5f), FormatError) << bad;
}

}  // namespace
