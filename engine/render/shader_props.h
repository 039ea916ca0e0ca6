#pragma once
// Shader property ids: a stable 32-bit hash of the property name (the same in every run), with a name table so an
// id resolves back to its name. Materials stay keyed by name; ids are for per-drawer overrides and hot paths.
#include <cstdint>
#include <string>
#include <string_view>

namespace qf {

class ShaderProps {
public:
    // Records the name; two names with one id log an error (the first keeps the id).
    static int32_t Id(std::string_view name);
    // "" for an id no name has produced.
    static std::string Name(int32_t id);
};

}  // namespace qf
