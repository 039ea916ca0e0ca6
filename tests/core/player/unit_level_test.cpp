/*
 * Checks how a grade and level pair is read from text, written back, shared and stepped forward.
 * The first test runs a table of texts through FromString and then the texts it rejects. The
 * second compares the pointers handed out by Create, OnlyLevel and Next, where equality means one
 * shared object.
 */
#include "core/player/unit_level.h"

#include <gtest/gtest.h>

#include "engine/base/errors.h"

namespace {

TEST(UnitLevelTest, TextForms) {
    struct Case {
        std::optional<std::string> text;
        int32_t grade;
        int32_t level;
    };
    // A lone number is a grade with level 1, parts after the second are ignored, and spaces around
    // a number are skipped.
    const Case cases[] = {
        {std::nullopt, 0, 0}, {"", 0, 0},      {"3", 3, 1},      {"2,5", 2, 5},
        {"-1,7", -1, 7},      {"4,6,9", 4, 6}, {" 2 , 3", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        auto value = UnitLevel::FromString(c.text);
        EXPECT_EQ(value->Grade, c.grade);
        EXPECT_EQ(value->Level, c.level);
    }
    EXPECT_EQ(UnitLevel::FromString(std::nullopt), UnitLevel::Zero());
    EXPECT_EQ(UnitLevel::FromString("1"), UnitLevel::One());
    EXPECT_THROW(UnitLevel::FromString("a,1"), qf::FormatError);
    EXPECT_THROW(UnitLevel::FromString("1,"), qf::FormatError);
    EXPECT_THROW(UnitLevel::FromString("99999999999"), qf::OverflowError);
    EXPECT_EQ(UnitLevel::Create(2, 5)->ToString(), "2,5");
}

TEST(UnitLevelTest, SharedInstancesAndNext) {
    EXPECT_EQ(UnitLevel::Create(1, 1), UnitLevel::One());
    EXPECT_EQ(UnitLevel::Create(0, 0), UnitLevel::Zero());
    EXPECT_EQ(UnitLevel::OnlyLevel(0), UnitLevel::Zero());
    // These compare pointers: only the 0,0 and 1,1 pairs are seen to be shared, so other values
    // must be compared by content, as on the next line.
    EXPECT_NE(UnitLevel::Create(1, 2), UnitLevel::Create(1, 2));
    EXPECT_EQ(*UnitLevel::Create(1, 2), *UnitLevel::Create(1, 2));
    EXPECT_EQ(UnitLevel::Zero()->Next(), UnitLevel::One());
    // Next raises both numbers, so 0,4 becomes 1,5, and a grade already at the 32-bit limit throws
    // instead of wrapping.
    EXPECT_EQ(UnitLevel::OnlyLevel(4)->Next()->ToString(), "1,5");
    EXPECT_THROW(UnitLevel::Create(INT32_MAX, 1)->Next(), qf::OverflowError);
}

}  // namespace
