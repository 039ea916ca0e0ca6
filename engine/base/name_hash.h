#pragma once
// Stable 32-bit ids of names: FNV-1a over the UTF-8 bytes, as a signed value, the same in every run and build.
#include <cstdint>
#include <string_view>

namespace qf {

constexpr int32_t NameHash32(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

}  // namespace qf
