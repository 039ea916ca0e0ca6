#pragma once
// Typed preferences: one key of the game's key-value store bound to a value type and a default. Nothing is cached:
// every Get reads the store and every Set writes it at once. Get(subKey) / Set(subKey, v) address the entry
// key + "_" + subKey, so one declared preference stands for a family of entries (one per unit, for example).
//
//   PrefInt          store integer
//   PrefFloat        store float
//   PrefString       store string; the default may be null
//   PrefBool         store integer 1 / 0; reads true only for exactly 1
//   PrefLong         decimal text in a store string; text that is not a 64-bit integer reads the default
//   PrefObj<T>       text made by a serializer; a failed read logs and gives the default, a failed write logs and
//                    throws on
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/type_name.h"
#include "engine/content/kv_store.h"

template <class T>
class PrefValue {
public:
    using Getter = std::function<T(const std::string& key, const T& defaultValue)>;
    using Setter = std::function<void(const std::string& key, const T& value)>;

    PrefValue(Getter getter, Setter setter, std::string key, T defaultValue)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          key(std::move(key)),
          defaultValue(std::move(defaultValue)) {}

    T Get() const { return _getter(key, defaultValue); }
    void Set(const T& value) const { _setter(key, value); }
    T Get(std::string_view subKey) const { return _getter(SubKey(subKey), defaultValue); }
    void Set(std::string_view subKey, const T& value) const { _setter(SubKey(subKey), value); }

    operator T() const { return Get(); }

    const std::string& Key() const noexcept { return key; }
    const T& DefaultValue() const noexcept { return defaultValue; }
    // The store key of one entry of the family: plain concatenation, no escaping.
    std::string SubKey(std::string_view subKey) const {
        std::string k;
        k.reserve(key.size() + 1 + subKey.size());
        k.append(key).append("_").append(subKey);
        return k;
    }

private:
    Getter _getter;
    Setter _setter;
    std::string key;
    T defaultValue;
};

class PrefInt : public PrefValue<int32_t> {
public:
    PrefInt(std::string key, int32_t defaultValue);
};

class PrefFloat : public PrefValue<float> {
public:
    PrefFloat(std::string key, float defaultValue);
};

class PrefString : public PrefValue<std::optional<std::string>> {
public:
    PrefString(std::string key, std::optional<std::string> defaultValue);
};

class PrefBool : public PrefValue<bool> {
public:
    PrefBool(std::string key, bool defaultValue);
};

class PrefLong : public PrefValue<int64_t> {
public:
    PrefLong(std::string key, int64_t defaultValue);
};

namespace pref_detail {
// How a value prints in the serializer's failure log: its own text when it has one, else its type's name.
template <class T>
std::string ValueText(const T& value) {
    if constexpr (requires { qf::ToText(value); })
        return qf::ToText(value);
    else if constexpr (requires { ToText(value); })
        return ToText(value);
    else if constexpr (qf::HasTypeName<T>())
        return std::string(qf::TypeName<T>());
    else
        return std::string();
}
}  // namespace pref_detail

template <class T>
class PrefObj : public PrefValue<T> {
public:
    using Serializer = std::function<std::string(const T&)>;
    using Deserializer = std::function<T(const std::string&)>;

    PrefObj(std::string key, Serializer serializer, Deserializer deserializer, T defaultValue)
        : PrefValue<T>(MakeGetter(std::move(deserializer)), MakeSetter(std::move(serializer)), std::move(key),
                       std::move(defaultValue)) {}

private:
    static typename PrefValue<T>::Getter MakeGetter(Deserializer deserializer) {
        return [deserializer = std::move(deserializer)](const std::string& key, const T& defaultValue) -> T {
            std::string text = qf::Store::current().GetString(key, std::string()).value_or(std::string());
            try {
                return deserializer(text);
            } catch (...) {
                // Whatever a deserializer throws, a failed read gives the default.
                qf::Log::Error("反序列化失败：" + text);
                qf::LogCurrentException();
                return defaultValue;
            }
        };
    }
    static typename PrefValue<T>::Setter MakeSetter(Serializer serializer) {
        return [serializer = std::move(serializer)](const std::string& key, const T& value) {
            std::string text;
            try {
                text = serializer(value);
            } catch (...) {
                qf::Log::Error("序列化失败：" + pref_detail::ValueText(value));
                qf::LogCurrentException();
                throw;
            }
            qf::Store::current().SetString(key, std::move(text));
        };
    }
};
