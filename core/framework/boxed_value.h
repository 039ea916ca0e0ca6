#pragma once
// One element of an event's argument array. Values are copied in; references keep what they point to alive.
//
//   null        nothing (a null reference or a null string)
//   int32       32-bit integers and every enum backed by a 32-bit integer: an enum and its underlying integer
//               stand for each other, so a plain 1 reads back as CharacterGroupDict::Enemy and vice versa
//   int64       64-bit integers (never read as int32, and int32 is never read as int64)
//   string      non-null text
//   Currency    a copy
//   object      a shared reference to a plain object, tagged with its exact type
//   handle      a handle to a scene component, tagged with its exact type
//
// Reading a value of another kind throws InvalidCastError, as does reading null as a value type; reading null as a
// reference type gives null.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/player/currency.h"
#include "engine/base/errors.h"
#include "engine/base/type_name.h"

namespace boxed_detail {

// One address per type, usable with incomplete types; the identity of a boxed reference's type. A handle's tag
// also names the handle type it was stored as, so it is only ever read back as that very type.
template <class T>
inline constexpr char kObjectTag = 0;
template <class T, class H>
inline constexpr char kHandleTag = 0;

template <class T>
struct IsSharedList : std::false_type {};
template <class E>
struct IsSharedList<std::vector<std::shared_ptr<E>>> : std::true_type {
    using Element = E;
};

// Short name of a boxed reference type; a list of shared objects reads "List<Element>".
template <class T>
std::string_view ReferenceTypeName() {
    if constexpr (IsSharedList<T>::value) {
        static const std::string name = "List<" + std::string(qf::TypeName<typename IsSharedList<T>::Element>()) + ">";
        return name;
    } else {
        return qf::TypeName<T>();
    }
}

}  // namespace boxed_detail

template <class E>
concept Int32Enum = std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, int32_t>;

class BoxedValue {
public:
    enum class Kind { Null, Int32, Int64, String, Currency, Object, Handle };

    BoxedValue() noexcept = default;
    BoxedValue(std::nullptr_t) noexcept {}
    BoxedValue(int32_t value) : value_(value) {}
    BoxedValue(int64_t value) : value_(value) {}
    template <Int32Enum E>
    BoxedValue(E value) : value_(static_cast<int32_t>(value)) {}
    BoxedValue(std::string text) : value_(std::move(text)) {}
    BoxedValue(const char* text);  // null pointer -> null
    BoxedValue(std::optional<std::string> text);
    BoxedValue(const Currency& currency) : value_(currency) {}
    // A null pointer boxes as null.
    template <class T>
    BoxedValue(std::shared_ptr<T> object) {
        if (object)
            value_.template emplace<kObjectIndex>(Reference{&boxed_detail::kObjectTag<std::remove_cv_t<T>>,
                                                            boxed_detail::ReferenceTypeName<std::remove_cv_t<T>>(),
                                                            std::shared_ptr<const void>(std::move(object))});
    }
    // Not boxable on purpose: a bool or a raw pointer would otherwise turn into an integer silently.
    BoxedValue(bool) = delete;
    template <class P>
    BoxedValue(P*) = delete;

    // A component handle of type H referring to a T (H is copied; isNull says the handle refers to nothing). It reads
    // back only through AsHandle<T, H> with the same two types; any other pair is an invalid cast.
    template <class T, class H>
    static BoxedValue Handle(const H& handle, bool isNull) {
        BoxedValue box;
        if (!isNull)
            box.value_.template emplace<kHandleIndex>(
                Reference{&boxed_detail::kHandleTag<T, H>, qf::TypeName<T>(),
                          std::shared_ptr<const void>(std::make_shared<const H>(handle))});
        return box;
    }

    Kind kind() const noexcept { return static_cast<Kind>(KindIndex()); }
    bool IsNull() const noexcept { return kind() == Kind::Null; }
    // "null", "int", "long", "string", "Currency" or the referenced type's short name.
    std::string TypeName() const;

    int32_t AsInt32() const;
    template <Int32Enum E>
    E AsEnum() const {
        if (const int32_t* v = std::get_if<int32_t>(&value_)) return static_cast<E>(*v);
        ThrowCast(qf::TypeName<E>());
    }
    int64_t AsInt64() const;
    std::optional<std::string> AsString() const;  // null -> nullopt
    Currency AsCurrency() const;
    // Null -> null; a reference of another type throws.
    template <class T>
    std::shared_ptr<T> AsObject() const {
        const Reference* ref = ReferenceOf(&boxed_detail::kObjectTag<std::remove_cv_t<T>>,
                                           boxed_detail::ReferenceTypeName<std::remove_cv_t<T>>());
        if (!ref) return nullptr;
        return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(ref->holder));
    }
    // Null -> a default-made handle; a reference of another type throws.
    template <class T, class H>
    H AsHandle() const {
        const Reference* ref = ReferenceOf(&boxed_detail::kHandleTag<T, H>, qf::TypeName<T>());
        if (!ref) return H();
        return *static_cast<const H*>(ref->holder.get());
    }

private:
    static constexpr size_t kObjectIndex = 5;
    static constexpr size_t kHandleIndex = 6;

    struct Reference {
        const void* tag;
        std::string_view typeName;
        std::shared_ptr<const void> holder;
    };

    size_t KindIndex() const noexcept { return value_.index(); }
    // The reference when it has this tag, null when the box is null; throws for anything else.
    const Reference* ReferenceOf(const void* tag, std::string_view wanted) const;
    [[noreturn]] void ThrowCast(std::string_view wanted) const;

    // Alternative order matches Kind.
    std::variant<std::monostate, int32_t, int64_t, std::string, Currency, Reference, Reference> value_;
};

// The array handed to every handler of one dispatch.
using EventArgs = std::vector<BoxedValue>;
