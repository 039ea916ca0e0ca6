/*
 * Binds each preference type to its store calls by handing PrefValue a getter and a setter. The
 * lambdas ask for the current store on every call instead of capturing it, so constructing a
 * preference does not touch the store, and later reads and writes go to whichever store is current
 * then.
 */
#include "core/framework/pref_value.h"

PrefInt::PrefInt(std::string key, int32_t defaultValue)
    : PrefValue<int32_t>([](const std::string& k, const int32_t& def) { return qf::Store::current().GetInt(k, def); },
                         [](const std::string& k, const int32_t& v) { qf::Store::current().SetInt(k, v); },
                         std::move(key), defaultValue) {}

PrefFloat::PrefFloat(std::string key, float defaultValue)
    : PrefValue<float>([](const std::string& k, const float& def) { return qf::Store::current().GetFloat(k, def); },
                       [](const std::string& k, const float& v) { qf::Store::current().SetFloat(k, v); },
                       std::move(key), defaultValue) {}

PrefString::PrefString(std::string key, std::optional<std::string> defaultValue)
    : PrefValue<std::optional<std::string>>(
          [](const std::string& k, const std::optional<std::string>& def) {
              return qf::Store::current().GetString(k, def);
          },
          [](const std::string& k, const std::optional<std::string>& v) { qf::Store::current().SetString(k, v); },
          std::move(key), std::move(defaultValue)) {}

// The default is converted to 1 or 0 before the lookup, so a default of true still passes the == 1
// test. A stored 2 reads false whatever the default is.
PrefBool::PrefBool(std::string key, bool defaultValue)
    : PrefValue<bool>(
          [](const std::string& k, const bool& def) { return qf::Store::current().GetInt(k, def ? 1 : 0) == 1; },
          [](const std::string& k, const bool& v) { qf::Store::current().SetInt(k, v ? 1 : 0); }, std::move(key),
          defaultValue) {}

PrefLong::PrefLong(std::string key, int64_t defaultValue)
    : PrefValue<int64_t>(
          [](const std::string& k, const int64_t& def) {
              std::optional<std::string> text = qf::Store::current().GetString(k, std::string());
              int64_t parsed = 0;
              // Null text and text that fails to parse both fall through to the default: with a
              // default of 5, "12" gives 12 and "12x" gives 5.
              if (text && qf::TryParseInt64(*text, parsed)) return parsed;
              return def;
          },
          [](const std::string& k, const int64_t& v) { qf::Store::current().SetString(k, std::to_string(v)); },
          std::move(key), defaultValue) {}
