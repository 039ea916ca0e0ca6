#pragma once
// Short, stable type names declared by the types themselves (never compiler-generated names):
//
//   class PrefsDataManager { public: static constexpr std::string_view kTypeName = "PrefsDataManager"; ... };
//
// or, for a type that cannot be edited, a specialisation at global scope:
//
//   QF_TYPE_NAME(SomeType, "SomeType");
//
// Enums with a QF_ENUM_NAMES table use the table's type name. A class that inherits kTypeName without declaring its
// own reports the base's name, so every concrete class that needs a name declares one.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/base/enum_info.h"

namespace qf {

namespace detail {
// The demangled name without namespace and enclosing-class qualifiers outside template arguments:
// "qf::Foo<int>" -> "Foo<int>".
std::string ReadableTypeName(const std::type_info& t);
}  // namespace detail

template <class T>
struct TypeNameOf;  // specialise with `static constexpr std::string_view value = "Name";`

template <>
struct TypeNameOf<int32_t> {
    static constexpr std::string_view value = "int";
};
template <>
struct TypeNameOf<uint32_t> {
    static constexpr std::string_view value = "uint";
};
template <>
struct TypeNameOf<int64_t> {
    static constexpr std::string_view value = "long";
};
template <>
struct TypeNameOf<uint64_t> {
    static constexpr std::string_view value = "ulong";
};
template <>
struct TypeNameOf<int16_t> {
    static constexpr std::string_view value = "short";
};
template <>
struct TypeNameOf<uint16_t> {
    static constexpr std::string_view value = "ushort";
};
template <>
struct TypeNameOf<int8_t> {
    static constexpr std::string_view value = "sbyte";
};
template <>
struct TypeNameOf<uint8_t> {
    static constexpr std::string_view value = "byte";
};
template <>
struct TypeNameOf<float> {
    static constexpr std::string_view value = "float";
};
template <>
struct TypeNameOf<double> {
    static constexpr std::string_view value = "double";
};
template <>
struct TypeNameOf<bool> {
    static constexpr std::string_view value = "bool";
};
template <>
struct TypeNameOf<char> {
    static constexpr std::string_view value = "char";
};
template <>
struct TypeNameOf<std::string> {
    static constexpr std::string_view value = "string";
};

template <class T>
concept HasDeclaredTypeName = requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
};

template <class T>
concept HasTypeNameOf = requires {
    { TypeNameOf<T>::value } -> std::convertible_to<std::string_view>;
};

template <class T>
constexpr bool HasTypeName() {
    using U = std::remove_cvref_t<T>;
    if constexpr (HasTypeNameOf<U> || HasDeclaredTypeName<U>)
        return true;
    else if constexpr (std::is_enum_v<U>)
        return EnumTraits<U>::registered;
    else
        return false;
}

// The declared short name of T.
template <class T>
constexpr std::string_view TypeName() {
    using U = std::remove_cvref_t<T>;
    if constexpr (HasTypeNameOf<U>)
        return TypeNameOf<U>::value;
    else if constexpr (HasDeclaredTypeName<U>)
        return U::kTypeName;
    else if constexpr (std::is_enum_v<U> && EnumTraits<U>::registered)
        return EnumTraits<U>::typeName;
    else
        static_assert(HasTypeName<U>(), "declare `static constexpr std::string_view kTypeName` or QF_TYPE_NAME");
}

}  // namespace qf

#define QF_TYPE_NAME(Type, NameText)                        \
    template <>                                             \
    struct qf::TypeNameOf<Type> {                           \
        static constexpr std::string_view value = NameText; \
    }
