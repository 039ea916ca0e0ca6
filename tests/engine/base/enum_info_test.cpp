/*
 * Exercises the tables that link enum values and types to declared names. The enums live in an
 * unnamed namespace, which is closed around the naming macros so that they expand at global scope,
 * ahead of the tests that read the tables. Lookups then run from value to name, from name to
 * value, and through the listings in declaration and unsigned order. Most type-name checks are
 * static_assert, so a wrong name there stops the build instead of failing at run time.
 */
#include "engine/base/enum_info.h"

#include <gtest/gtest.h>

#include "engine/base/type_name.h"

namespace {

enum class HeroItem { None = -1, Brannoc = 0, Sera = 1, Ulm = 2 };
// Alias repeats the value 2, so the two enumerators cannot be told apart once stored; only the
// order in the name table decides which text is printed.
enum class 升级类型 : uint8_t { 攻击 = 1, 生命 = 2, Alias = 2 };

struct PrefsDataManager {
    static constexpr std::string_view kTypeName = "PrefsDataManager";
};
struct Outside {};

}  // namespace

QF_ENUM_NAMES(HeroItem, "HeroItem", {HeroItem::None, "None"}, {HeroItem::Brannoc, "Brannoc"}, {HeroItem::Sera, "Sera"},
              {HeroItem::Ulm, "Ulm"});
QF_ENUM_NAMES(升级类型, "EventDictionary.升级类型", {升级类型::攻击, "攻击"}, {升级类型::生命, "生命"},
              {升级类型::Alias, "Alias"});
QF_TYPE_NAME(Outside, "Outside");

namespace {

using Heroes = qf::EnumInfo<HeroItem>;

TEST(EnumInfoTest, NamesInDeclarationOrder) {
    EXPECT_EQ(Heroes::TypeName(), "HeroItem");
    EXPECT_EQ(Heroes::Values(),
              (std::vector<HeroItem>{HeroItem::None, HeroItem::Brannoc, HeroItem::Sera, HeroItem::Ulm}));
    EXPECT_EQ(Heroes::Entries().size(), 4u);
    EXPECT_EQ(Heroes::Name(HeroItem::None), "None");
    EXPECT_EQ(qf::EnumName(HeroItem::Ulm), "Ulm");
    // A value without a name prints its decimal text.
    EXPECT_EQ(Heroes::Name(static_cast<HeroItem>(7)), "7");
    EXPECT_EQ(Heroes::Name(static_cast<HeroItem>(-5)), "-5");
    // The underlying type is uint8_t, yet the text must be the number 200, not a character with
    // that code.
    EXPECT_EQ(qf::EnumName(static_cast<升级类型>(200)), "200");
    EXPECT_FALSE(Heroes::HasName(static_cast<HeroItem>(7)));
    EXPECT_TRUE(Heroes::HasName(HeroItem::Sera));
    // Two names on one value: the first declared one is the value's name.
    EXPECT_EQ(qf::EnumName(升级类型::Alias), "生命");
}

TEST(EnumInfoTest, ParseTakesNamesOnly) {
    EXPECT_EQ(Heroes::Parse("Sera"), HeroItem::Sera);
    EXPECT_EQ(Heroes::Parse("sera"), std::nullopt);
    EXPECT_EQ(Heroes::Parse("sERA", true), HeroItem::Sera);
    // Digits are refused although 1 is Sera's value, so the decimal text that Name gives for an
    // unnamed value does not parse back.
    EXPECT_EQ(Heroes::Parse("1"), std::nullopt);
    EXPECT_EQ(Heroes::Parse("-1", true), std::nullopt);
    EXPECT_EQ(Heroes::Parse(" Sera"), std::nullopt);
    EXPECT_EQ(Heroes::Parse(""), std::nullopt);
    EXPECT_EQ(qf::EnumInfo<升级类型>::Parse("生命", true), 升级类型::生命);
    EXPECT_EQ(qf::EnumInfo<升级类型>::Parse("alias", true), 升级类型::Alias);
}

TEST(EnumInfoTest, UnsignedOrderPutsNegativeValuesLast) {
    // Compared as 32-bit unsigned, -1 becomes 4294967295, so None moves behind 0, 1 and 2.
    EXPECT_EQ(Heroes::ValuesByUnsigned(),
              (std::vector<HeroItem>{HeroItem::Brannoc, HeroItem::Sera, HeroItem::Ulm, HeroItem::None}));
    EXPECT_EQ(Heroes::FirstUnsigned(), HeroItem::Brannoc);
}

TEST(TypeNameTest, DeclaredNamesWithoutMangling) {
    static_assert(qf::TypeName<PrefsDataManager>() == "PrefsDataManager");
    // const and the reference are stripped before the lookup.
    static_assert(qf::TypeName<const PrefsDataManager&>() == "PrefsDataManager");
    static_assert(qf::TypeName<Outside>() == "Outside");
    static_assert(qf::TypeName<HeroItem>() == "HeroItem");
    static_assert(qf::TypeName<int32_t>() == "int");
    static_assert(qf::TypeName<int64_t>() == "long");
    static_assert(qf::TypeName<float>() == "float");
    static_assert(qf::TypeName<double>() == "double");
    static_assert(qf::TypeName<bool>() == "bool");
    static_assert(qf::TypeName<std::string>() == "string");
    static_assert(!qf::HasTypeName<std::vector<int>>());
    EXPECT_EQ(qf::TypeName<升级类型>(), "EventDictionary.升级类型");
}

}  // namespace
