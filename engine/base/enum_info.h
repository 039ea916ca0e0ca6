#pragma once
// Name tables for enums, declared once next to the enum:
//
//   enum class HeroItem { None = -1, Brannoc = 0, ... };
//   QF_ENUM_NAMES(HeroItem, "HeroItem", {HeroItem::None, "None"}, {HeroItem::Brannoc, "Brannoc"}, ...);
//
// The macro goes at global scope. Names are listed in declaration order; that order is what Values() and Entries()
// return. Nothing here depends on compiler-generated type names.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qf {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialised by QF_ENUM_NAMES; an enum without a table has `registered == false`.
template <class E>
struct EnumTraits {
    static constexpr bool registered = false;
};

namespace detail {
inline bool EnumNameEquals(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    if (!ignoreCase) return a == b;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace detail

template <class E>
class EnumInfo {
    static_assert(std::is_enum_v<E>, "EnumInfo is for enums");
    static_assert(EnumTraits<E>::registered, "declare the enum's names with QF_ENUM_NAMES");

public:
    using Underlying = std::underlying_type_t<E>;

    // The short type name given in the table ("HeroItem").
    static constexpr std::string_view TypeName() { return EnumTraits<E>::typeName; }

    // (value, name) pairs in declaration order.
    static std::span<const EnumEntry<E>> Entries() { return std::span<const EnumEntry<E>>(EnumTraits<E>::kEntries); }

    // Every named value in declaration order.
    static std::vector<E> Values() {
        std::vector<E> out;
        for (const auto& e : Entries()) out.push_back(e.value);
        return out;
    }

    // Every named value ordered ascending as unsigned numbers of the underlying width (so -1 comes last);
    // equal values keep declaration order.
    static std::vector<E> ValuesByUnsigned() {
        std::vector<E> out = Values();
        std::stable_sort(out.begin(), out.end(), [](E a, E b) { return AsUnsigned(a) < AsUnsigned(b); });
        return out;
    }

    // The first of ValuesByUnsigned(); empty for a table without names.
    static std::optional<E> FirstUnsigned() {
        auto values = ValuesByUnsigned();
        if (values.empty()) return std::nullopt;
        return values.front();
    }

    static bool HasName(E value) {
        for (const auto& e : Entries())
            if (e.value == value) return true;
        return false;
    }

    // The value's name (the first declared one when several share a value), or its decimal text without one.
    static std::string Name(E value) {
        for (const auto& e : Entries())
            if (e.value == value) return std::string(e.name);
        if constexpr (std::is_signed_v<Underlying>)
            return std::to_string(static_cast<int64_t>(static_cast<Underlying>(value)));
        else
            return std::to_string(static_cast<uint64_t>(static_cast<Underlying>(value)));
    }

    // The value with this name; names only (numeric text is not accepted), case folded for ASCII letters when
    // asked. Surrounding blanks are not removed.
    static std::optional<E> Parse(std::string_view text, bool ignoreCase = false) {
        for (const auto& e : Entries())
            if (detail::EnumNameEquals(e.name, text, false)) return e.value;
        if (ignoreCase)
            for (const auto& e : Entries())
                if (detail::EnumNameEquals(e.name, text, true)) return e.value;
        return std::nullopt;
    }

private:
    static std::make_unsigned_t<Underlying> AsUnsigned(E v) {
        return static_cast<std::make_unsigned_t<Underlying>>(static_cast<Underlying>(v));
    }
};

// Shorthand for EnumInfo<E>::Name(v).
template <class E>
std::string EnumName(E value) {
    return EnumInfo<E>::Name(value);
}

}  // namespace qf

#define QF_ENUM_NAMES(EnumType, TypeNameText, ...)                           \
    template <>                                                              \
    struct qf::EnumTraits<EnumType> {                                        \
        static constexpr bool registered = true;                             \
        static constexpr std::string_view typeName = TypeNameText;           \
        static constexpr qf::EnumEntry<EnumType> kEntries[] = {__VA_ARGS__}; \
    }
