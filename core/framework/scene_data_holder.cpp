/*
 * Keeps one string-to-any map for the process; Put, Get and GetInt reach it through Data(), which
 * lists Forget before handing the map out.
 */
#include "core/framework/scene_data_holder.h"

#include "core/framework/singleton_registry.h"
#include "engine/base/errors.h"

namespace {

SceneDataHolder::Map& Slot() {
    static SceneDataHolder::Map data;
    return data;
}

void Forget() {
    // Empties the map in place: a reference from Data() stays usable, one from Get() dangles.
    Slot().clear();
}

}  // namespace

SceneDataHolder::Map& SceneDataHolder::Data() {
    static const bool listed = (RegisterSingleton(&Forget), true);
    (void)listed;
    return Slot();
}

void SceneDataHolder::Put(const std::string& key, std::any data) {
    Data()[key] = std::move(data);
}

const std::any& SceneDataHolder::Get(const std::string& key) {
    auto it = Data().find(key);
    if (it == Data().end()) throw qf::KeyNotFoundError("SceneDataHolder: no entry \"" + key + "\"");
    return it->second;
}

int32_t SceneDataHolder::GetInt(const std::string& key, int32_t defaultValue) {
    auto it = Data().find(key);
    if (it == Data().end()) return defaultValue;
    // any_cast matches the exact type, so a stored int64_t throws rather than converts.
    if (const auto* value = std::any_cast<int32_t>(&it->second)) return *value;
    throw qf::InvalidCastError("SceneDataHolder: entry \"" + key + "\" is not an int");
}
