#pragma once
// Values one scene hands to the next; kept for the whole process (scene loads do not clear it; ForgetAllSingletons
// does).
// The one entry in use is "Level", an int32_t: the level the battle scene builds.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class SceneDataHolder {
public:
    static constexpr std::string_view kTypeName = "SceneDataHolder";
    using Map = std::unordered_map<std::string, std::any>;

    // The live map, read directly by its users.
    static Map& Data();
    // Sets or replaces an entry.
    static void Put(const std::string& key, std::any data);
    // The entry under `key`; KeyNotFoundError naming the key when there is none.
    static const std::any& Get(const std::string& key);
    // The int32_t entry under `key`, or `defaultValue` when there is none;
    // InvalidCastError when the entry holds another type.
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
};
