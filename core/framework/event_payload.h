#pragma once
// How each declared payload type of an event descriptor is carried: the C++ value handlers receive, how it is boxed
// into the argument array and read back, and the type name that goes into the descriptor's channel key.
//
//   int / long                 int32_t / int64_t
//   enums (32-bit)             the enum; boxed as its integer
//   string                     std::optional<std::string> (a null element reads as nullopt)
//   Currency                   a copy
//   scene components           qf::Ref<T> (a null element reads as an empty handle)
//   plain objects              std::shared_ptr<T> (a null element reads as nullptr)
//   std::vector<plain object>  std::shared_ptr<std::vector<std::shared_ptr<T>>>, named "List<T>"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/framework/boxed_value.h"
#include "core/player/currency.h"
#include "core/framework/event_payload_kind.h"
#include "engine/object/ref.h"
#include "engine/base/type_name.h"

template <class T>
struct EventPayload;  // only the kinds below can be payloads

template <>
struct EventPayload<int32_t> {
    using Value = int32_t;
    static BoxedValue Box(Value v) { return BoxedValue(v); }
    static Value Unbox(const BoxedValue& b) { return b.AsInt32(); }
    static std::string_view Name() { return qf::TypeName<int32_t>(); }
};

template <>
struct EventPayload<int64_t> {
    using Value = int64_t;
    static BoxedValue Box(Value v) { return BoxedValue(v); }
    static Value Unbox(const BoxedValue& b) { return b.AsInt64(); }
    static std::string_view Name() { return qf::TypeName<int64_t>(); }
};

template <>
struct EventPayload<std::string> {
    using Value = std::optional<std::string>;
    static BoxedValue Box(Value v) { return BoxedValue(std::move(v)); }
    static Value Unbox(const BoxedValue& b) { return b.AsString(); }
    static std::string_view Name() { return qf::TypeName<std::string>(); }
};

template <>
struct EventPayload<Currency> {
    using Value = Currency;
    static BoxedValue Box(const Value& v) { return BoxedValue(v); }
    static Value Unbox(const BoxedValue& b) { return b.AsCurrency(); }
    static std::string_view Name() { return qf::TypeName<Currency>(); }
};

template <Int32Enum E>
struct EventPayload<E> {
    using Value = E;
    static BoxedValue Box(Value v) { return BoxedValue(v); }
    static Value Unbox(const BoxedValue& b) { return b.AsEnum<E>(); }
    static std::string_view Name() { return qf::TypeName<E>(); }
};

template <class T>
concept ComponentPayload = requires {
    requires EventPayloadKindOf<T>::value == EventPayloadKind::Component;
};

template <class T>
concept ObjectPayload = requires {
    requires EventPayloadKindOf<T>::value == EventPayloadKind::Object;
};

template <ComponentPayload T>
struct EventPayload<T> {
    using Value = qf::Ref<T>;
    static BoxedValue Box(const Value& v) { return BoxedValue::Handle<T>(v, v.empty()); }
    static Value Unbox(const BoxedValue& b) { return b.AsHandle<T, Value>(); }
    static std::string_view Name() { return qf::TypeName<T>(); }
};

template <ObjectPayload T>
struct EventPayload<T> {
    using Value = std::shared_ptr<T>;
    static BoxedValue Box(Value v) { return BoxedValue(std::move(v)); }
    static Value Unbox(const BoxedValue& b) { return b.AsObject<T>(); }
    static std::string_view Name() { return qf::TypeName<T>(); }
};

template <ObjectPayload T>
struct EventPayload<std::vector<T>> {
    using List = std::vector<std::shared_ptr<T>>;
    using Value = std::shared_ptr<List>;
    static BoxedValue Box(Value v) { return BoxedValue(std::move(v)); }
    static Value Unbox(const BoxedValue& b) { return b.AsObject<List>(); }
    static std::string_view Name() { return boxed_detail::ReferenceTypeName<List>(); }
};
