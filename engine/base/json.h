#pragma once
// JSON documents (member order kept) and strict record mapping by field name.
//
// A record declares its fields once, in the order they are written:
//
//   struct SoldierData {
//       std::string soliderID; int32_t type = 0; float attackRange = 0;
//       template <class V> void Describe(V& v) { v("soliderID", soliderID); v("type", type); v("attackRange",
//       attackRange); }
//   };
//
// Reading (FromJson / ReadJson) is strict about types and lenient about presence:
// - member names match exactly (case-sensitive); members that name no field are skipped; missing members keep the
//   field's default;
// - integer fields take JSON integers in range only (not 1.5, not 1.0, not "5"); float/double take any number;
//   bool takes true/false; enums take their underlying integer (asset readers also take names, template.h);
// - std::string takes a string or null (null reads as ""); std::optional<T> takes null (empty) or a T;
// - std::vector<X> takes an array, records take objects, OrderedMap<X> and std::vector<std::pair<std::string, X>>
//   take objects (rows in file order); null for any of these reads as empty / default;
// - LocalDateTime takes its text "yyyy-MM-dd HH:mm:ss" (and is written so);
// - a Json field takes any value as is;
// - a type with its own mapping provides, next to it (found by argument-dependent lookup),
//   `void ReadJsonValue(const Json&, T&, const std::string& path)` and `Json WriteJsonValue(const T&)`;
// - anything else throws JsonError naming the field: "field 'type': expected integer" (nested fields are written
//   as a path: "field 'rows[2].type': ...").
// Writing (ToJson) emits the fields in Describe order; floats are written as their shortest round-trip text.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/wall_clock.h"

namespace qf {

using Json = nlohmann::ordered_json;

// How deep arrays and objects may nest in parsed text: the documents are read, copied, written and freed by
// recursion, so outside text nested without bound could exhaust the stack.
inline constexpr int kMaxJsonDepth = 512;

// Empty or blank text gives a null Json. Invalid text, an object naming the same member twice, and arrays and objects
// nested more than kMaxJsonDepth deep throw JsonError (the first two with the fault's position).
Json ParseJson(std::string_view text);
// Compact text. Non-finite numbers and invalid UTF-8 throw JsonError.
std::string DumpJson(const Json& value);
// Indented text (two spaces), same rules as DumpJson.
std::string DumpJsonPretty(const Json& value);

namespace detail {
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
}  // namespace detail

// Rows kept in insertion (file) order with a hash index on the key.
template <class T>
class OrderedMap {
public:
    using value_type = std::pair<std::string, T>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = typename std::vector<value_type>::iterator;

    // Appends a row; a key already present throws InvalidOperationError.
    void Add(std::string key, T value) {
        if (index_.find(key) != index_.end()) throw InvalidOperationError("duplicate key '" + key + "'");
        index_.emplace(key, rows_.size());
        rows_.emplace_back(std::move(key), std::move(value));
    }
    // Null when absent.
    const T* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second].second;
    }
    T* Find(std::string_view key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second].second;
    }
    // KeyNotFoundError naming the key when absent.
    const T& At(std::string_view key) const {
        if (const T* v = Find(key)) return *v;
        throw KeyNotFoundError("key '" + std::string(key) + "' not found");
    }
    T& At(std::string_view key) {
        if (T* v = Find(key)) return *v;
        throw KeyNotFoundError("key '" + std::string(key) + "' not found");
    }
    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void Clear() {
        rows_.clear();
        index_.clear();
    }
    // First / last row; InvalidOperationError when empty.
    const value_type& First() const {
        if (rows_.empty()) throw InvalidOperationError("the map is empty");
        return rows_.front();
    }
    const value_type& Last() const {
        if (rows_.empty()) throw InvalidOperationError("the map is empty");
        return rows_.back();
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(rows_.size());
        for (const auto& r : rows_) keys.push_back(r.first);
        return keys;
    }
    const std::vector<value_type>& Rows() const { return rows_; }
    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }
    iterator begin() { return rows_.begin(); }
    iterator end() { return rows_.end(); }

private:
    std::vector<value_type> rows_;
    std::unordered_map<std::string, size_t, detail::StringHash, std::equal_to<>> index_;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsPairVector : std::false_type {};
template <class T, class A>
struct IsPairVector<std::vector<std::pair<std::string, T>, A>> : std::true_type {};

template <class T>
struct IsOrderedMap : std::false_type {};
template <class T>
struct IsOrderedMap<OrderedMap<T>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

struct JsonReader;
struct JsonWriter;

template <class T>
concept Record = requires(T& t, JsonReader& r) {
    t.Describe(r);
};

template <class T>
concept CustomReadJson = requires(const Json& j, T& t, const std::string& path) {
    ReadJsonValue(j, t, path);
};
template <class T>
concept CustomWriteJson = requires(const T& t) {
    { WriteJsonValue(t) } -> std::convertible_to<Json>;
};

[[noreturn]] void ThrowFieldError(const std::string& path, std::string_view what);
std::string JoinPath(const std::string& path, std::string_view name);
std::string IndexPath(const std::string& path, size_t index);
// The float's shortest round-trip decimal as a JSON number (so 0.1f is written "0.1").
Json FloatToJson(float value);
Json DoubleToJson(double value);

template <class T>
void ReadValue(const Json& j, T& out, const std::string& path);
template <class T>
Json WriteValue(const T& value);

struct JsonReader {
    const Json* object;
    const std::string* path;
    template <class T>
    void operator()(std::string_view name, T& field) {
        auto it = object->find(std::string(name));
        if (it == object->end()) return;
        ReadValue(*it, field, JoinPath(*path, name));
    }
};

struct JsonWriter {
    Json* object;
    template <class T>
    void operator()(std::string_view name, T& field) {
        (*object)[std::string(name)] = WriteValue(static_cast<const T&>(field));
    }
};

template <class T>
void ReadInteger(const Json& j, T& out, const std::string& path) {
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) ThrowFieldError(path, "integer out of range");
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                ThrowFieldError(path, "integer out of range");
        } else {
            if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                ThrowFieldError(path, "integer out of range");
        }
        out = static_cast<T>(v);
    } else {
        ThrowFieldError(path, "expected integer");
    }
}

template <class T>
void ReadValue(const Json& j, T& out, const std::string& path) {
    if constexpr (std::is_same_v<T, Json>) {
        out = j;
    } else if constexpr (CustomReadJson<T>) {
        ReadJsonValue(j, out, path);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ThrowFieldError(path, "expected boolean");
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(j, raw, path);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) ThrowFieldError(path, "expected number");
        double d = j.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
                ThrowFieldError(path, "number out of range");
        }
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, LocalDateTime>) {
        if (!j.is_string() || !LocalDateTime::TryParse(j.get_ref<const std::string&>(), out))
            ThrowFieldError(path, "expected date text yyyy-MM-dd HH:mm:ss");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null())
            out.clear();
        else if (j.is_string())
            out = j.get<std::string>();
        else
            ThrowFieldError(path, "expected string");
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            ReadValue(j, v, path);
            out = std::move(v);
        }
    } else if constexpr (IsOrderedMap<T>::value || IsPairVector<T>::value) {
        T result;
        if (!j.is_null()) {
            if (!j.is_object()) ThrowFieldError(path, "expected object");
            for (auto it = j.begin(); it != j.end(); ++it) {
                std::decay_t<decltype(result.begin()->second)> v{};
                ReadValue(it.value(), v, JoinPath(path, it.key()));
                if constexpr (IsOrderedMap<T>::value) {
                    if (result.Contains(it.key())) ThrowFieldError(JoinPath(path, it.key()), "duplicate key");
                    result.Add(it.key(), std::move(v));
                } else {
                    result.emplace_back(it.key(), std::move(v));
                }
            }
        }
        out = std::move(result);
    } else if constexpr (IsVector<T>::value) {
        T result;
        if (!j.is_null()) {
            if (!j.is_array()) ThrowFieldError(path, "expected array");
            result.reserve(j.size());
            size_t i = 0;
            for (const auto& element : j) {
                typename T::value_type v{};
                ReadValue(element, v, IndexPath(path, i++));
                result.push_back(std::move(v));
            }
        }
        out = std::move(result);
    } else if constexpr (Record<T>) {
        // Read into the existing value: members the text does not name keep what the field holds.
        if (j.is_null()) {
            out = T{};
        } else {
            if (!j.is_object()) ThrowFieldError(path, "expected object");
            JsonReader reader{&j, &path};
            out.Describe(reader);
        }
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type: give it a Describe(V&) member");
    }
}

template <class T>
Json WriteValue(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (CustomWriteJson<T>) {
        return WriteJsonValue(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return DoubleToJson(value);
    } else if constexpr (std::is_same_v<T, LocalDateTime>) {
        return Json(value.ToText());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsOptional<T>::value) {
        return value ? WriteValue(*value) : Json(nullptr);
    } else if constexpr (IsOrderedMap<T>::value || IsPairVector<T>::value) {
        Json out = Json::object();
        for (const auto& [k, v] : value) out[k] = WriteValue(v);
        return out;
    } else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& v : value) out.push_back(WriteValue(v));
        return out;
    } else if constexpr (Record<T>) {
        Json out = Json::object();
        JsonWriter writer{&out};
        // Describe is one visitor for reading and writing; the writer only reads the fields.
        const_cast<T&>(value).Describe(writer);
        return out;
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type: give it a Describe(V&) member");
    }
}

}  // namespace detail

// Reads `j` into `out` by the rules above; members the text does not name keep the value `out` holds. On JsonError
// `out` may be partly read.
template <class T>
void ReadJson(const Json& j, T& out) {
    const std::string path;
    detail::ReadValue(j, out, path);
}

template <class T>
T FromJson(const Json& j) {
    T out{};
    ReadJson(j, out);
    return out;
}

template <class T>
Json ToJson(const T& value) {
    return detail::WriteValue(value);
}

}  // namespace qf
