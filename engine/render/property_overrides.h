#pragma once
// Per-drawer property overrides, by shader property id (or name): floats, float arrays, vectors, colours and
// textures. They change how one drawer draws without touching the shared material. A four-value float array is
// drawn as a vector.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/resources.h"
#include "engine/render/shader_props.h"

namespace qf {

class Texture;

class PropertyOverrides {
public:
    using Value = std::variant<float, std::vector<float>, Material::Vec4, Color, std::shared_ptr<const Texture>>;

    void SetFloat(int32_t id, float v) { values_[id] = v; }
    void SetFloatArray(int32_t id, std::vector<float> v) { values_[id] = std::move(v); }
    void SetVector(int32_t id, Material::Vec4 v) { values_[id] = v; }
    void SetColor(int32_t id, Color c) { values_[id] = c; }
    void SetTexture(int32_t id, std::shared_ptr<const Texture> t) { values_[id] = std::move(t); }
    void SetFloat(std::string_view name, float v) { SetFloat(ShaderProps::Id(name), v); }
    void SetFloatArray(std::string_view name, std::vector<float> v) { SetFloatArray(ShaderProps::Id(name), std::move(v)); }
    void SetVector(std::string_view name, Material::Vec4 v) { SetVector(ShaderProps::Id(name), v); }
    void SetColor(std::string_view name, Color c) { SetColor(ShaderProps::Id(name), c); }
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> t) { SetTexture(ShaderProps::Id(name), std::move(t)); }

    // Absent or of another kind: 0 / empty / zero / clear / null.
    float GetFloat(int32_t id) const { return Get<float>(id, 0.0f); }
    std::vector<float> GetFloatArray(int32_t id) const { return Get<std::vector<float>>(id, {}); }
    Material::Vec4 GetVector(int32_t id) const { return Get<Material::Vec4>(id, {}); }
    Color GetColor(int32_t id) const { return Get<Color>(id, Color::clear()); }
    std::shared_ptr<const Texture> GetTexture(int32_t id) const { return Get<std::shared_ptr<const Texture>>(id, nullptr); }
    float GetFloat(std::string_view name) const { return GetFloat(ShaderProps::Id(name)); }
    std::vector<float> GetFloatArray(std::string_view name) const { return GetFloatArray(ShaderProps::Id(name)); }
    Material::Vec4 GetVector(std::string_view name) const { return GetVector(ShaderProps::Id(name)); }
    Color GetColor(std::string_view name) const { return GetColor(ShaderProps::Id(name)); }
    std::shared_ptr<const Texture> GetTexture(std::string_view name) const { return GetTexture(ShaderProps::Id(name)); }

    bool Has(int32_t id) const { return values_.count(id) != 0; }
    bool Has(std::string_view name) const { return Has(ShaderProps::Id(name)); }
    void Remove(int32_t id) { values_.erase(id); }
    void Clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }
    // Every value by id (the renderer walks these; ShaderProps::Name gives the property name).
    const std::map<int32_t, Value>& values() const { return values_; }

private:
    template <class T>
    T Get(int32_t id, T def) const {
        auto it = values_.find(id);
        if (it == values_.end()) return def;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return def;
    }
    std::map<int32_t, Value> values_;
};

}  // namespace qf
