/*
 * Implements the checked reads of a boxed value. The As methods return the stored alternative or
 * end in ThrowCast, whose message names the held and the wanted type. ReferenceOf does the same
 * for objects and handles by comparing tags.
 */
#include "core/framework/boxed_value.h"

BoxedValue::BoxedValue(const char* text) {
    if (text) value_ = std::string(text);
}

BoxedValue::BoxedValue(std::optional<std::string> text) {
    if (text) value_ = std::move(*text);
}

std::string BoxedValue::TypeName() const {
    switch (kind()) {
        case Kind::Null:
            return "null";
        case Kind::Int32:
            return "int";
        case Kind::Int64:
            return "long";
        case Kind::String:
            return "string";
        case Kind::Currency:
            return std::string(Currency::kTypeName);
        case Kind::Object:
            // Object and Handle store the same Reference type, so std::get must select by index;
            // by type it would not compile.
            return std::string(std::get<kObjectIndex>(value_).typeName);
        case Kind::Handle:
            return std::string(std::get<kHandleIndex>(value_).typeName);
    }
    return "null";
}

void BoxedValue::ThrowCast(std::string_view wanted) const {
    throw qf::InvalidCastError("cannot read a boxed " + TypeName() + " as " + std::string(wanted));
}

int32_t BoxedValue::AsInt32() const {
    if (const int32_t* v = std::get_if<int32_t>(&value_)) return *v;
    // ThrowCast never returns, so no return statement is needed here. A null box also ends up
    // here: "cannot read a boxed null as int".
    ThrowCast("int");
}

int64_t BoxedValue::AsInt64() const {
    if (const int64_t* v = std::get_if<int64_t>(&value_)) return *v;
    ThrowCast("long");
}

std::optional<std::string> BoxedValue::AsString() const {
    if (IsNull()) return std::nullopt;
    if (const std::string* v = std::get_if<std::string>(&value_)) return *v;
    ThrowCast("string");
}

Currency BoxedValue::AsCurrency() const {
    if (const Currency* v = std::get_if<Currency>(&value_)) return *v;
    ThrowCast(Currency::kTypeName);
}

const BoxedValue::Reference* BoxedValue::ReferenceOf(const void* tag, std::string_view wanted) const {
    if (IsNull()) return nullptr;
    const Reference* ref = nullptr;
    if (kind() == Kind::Object) ref = &std::get<kObjectIndex>(value_);
    if (kind() == Kind::Handle) ref = &std::get<kHandleIndex>(value_);
    // The tags are per-type addresses, so one comparison settles the exact type. Value kinds leave
    // ref null and fall through to the throw.
    if (ref && ref->tag == tag) return ref;
    ThrowCast(wanted);
}
