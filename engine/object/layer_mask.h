#pragma once
// A set of layers as a 32-bit mask (bit n = layer n). Templates and settings write it as an integer or as a list of
// layer names (["Obstacle", "Dead"]); names must be known when the asset is read. It is written back as an integer.
#include <cstdint>
#include <string>

#include "engine/base/json.h"

namespace qf {

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t mask) : value(mask) {}
    constexpr operator uint32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }
    static constexpr LayerMask Everything() { return LayerMask(~0u); }
};

void ReadJsonValue(const Json& j, LayerMask& out, const std::string& path);
Json WriteJsonValue(const LayerMask& mask);

}  // namespace qf
