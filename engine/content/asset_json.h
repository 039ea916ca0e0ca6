/*
 * Turns members of parsed JSON into plain C++ values, with failures raised through AssetFail. The
 * keyed readers take the parent object and the parent's path, and add the key to that path only
 * when they report a wrong value; ReadNumbers takes the value itself and its full path, which At
 * can build for an array element. An absent optional member quietly becomes a default, so
 * CheckMembers is what catches a misspelt key.
 */
#pragma once
// Small checked readers for asset kinds registered outside the kernel (clips, graphs, meshes): every fault throws
// JsonError starting with the member's path.
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/base/math.h"

namespace qf::detail {

[[noreturn]] inline void AssetFail(const std::string& path, const std::string& what) {
    throw JsonError(path + ": " + what);
}

inline void CheckMembers(const Json& j, std::initializer_list<const char*> allowed, const std::string& path) {
    if (!j.is_object()) AssetFail(path, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed)
            if (it.key() == a) ok = true;
        if (!ok) AssetFail(path, "unknown member '" + it.key() + "'");
    }
}

inline float ReadFloat(const Json& j, const char* key, float def, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    // An explicit null is present but not a number, so it throws here instead of giving the
    // default; ReadArray is the one reader that takes null as absent.
    if (!it->is_number()) AssetFail(path + "." + key, "expected number");
    double v = it->get<double>();
    if (!std::isfinite(v)) AssetFail(path + "." + key, "expected a finite number");
    return static_cast<float>(v);
}

inline bool ReadBool(const Json& j, const char* key, bool def, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_boolean()) AssetFail(path + "." + key, "expected boolean");
    return it->get<bool>();
}

inline std::string ReadString(const Json& j, const char* key, const std::string& path, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) AssetFail(path, std::string("missing \"") + key + "\"");
        return {};
    }
    if (!it->is_string()) AssetFail(path + "." + key, "expected string");
    return it->get<std::string>();
}

inline const Json& ReadArray(const Json& j, const char* key, const std::string& path) {
    // Static because the function returns a reference: an absent member needs an empty array that
    // outlives the call. The other result refers into j, which the caller must keep alive.
    static const Json empty = Json::array();
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return empty;
    if (!it->is_array()) AssetFail(path + "." + key, "expected array");
    return *it;
}

// An array of exactly n finite numbers.
template <size_t N>
inline std::array<float, N> ReadNumbers(const Json& j, const std::string& path) {
    if (!j.is_array() || j.size() != N) AssetFail(path, "expected an array of " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) AssetFail(path, "expected numbers");
        out[i] = j[i].get<float>();
    }
    return out;
}

// With path "ui", key "clips" and index 2 this gives "ui.clips[2]".
inline std::string At(const std::string& path, const char* key, size_t i) {
    return path + "." + key + "[" + std::to_string(i) + "]";
}

}  // namespace qf::detail
