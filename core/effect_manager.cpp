/*
 * Builds inactive object trees from JSON files and hands out copies of them by name. OnStart fills
 * the effects list from LoadObjectTemplates, and GetEffect copies what GetEffectPre finds there. A
 * lookup before OnStart therefore fails with the error log and an empty handle.
 */
#include "core/effect_manager.h"

#include <algorithm>
#include <filesystem>

#include "core/settings_assets.h"
#include "engine/errors.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace {

// Walks the tree depth first, creating each child under its parent before its own children. A
// missing or null "children" marks a leaf, while any other non-array value throws.
void BuildChildren(const qf::Json& node, qf::Object& parent, const std::string& file) {
    auto it = node.find("children");
    if (it == node.end() || it->is_null()) return;
    if (!it->is_array()) throw qf::JsonError("template '" + file + "': 'children' must be an array");
    for (const qf::Json& child : *it) {
        if (!child.is_object() || !child.contains("name") || !child["name"].is_string())
            throw qf::JsonError("template '" + file + "': every child needs a name");
        qf::Object& obj = qf::Object::Create(child["name"].get<std::string>(), parent);
        BuildChildren(child, obj, file);
    }
}

}  // namespace

std::vector<qf::Ref<qf::Object>> LoadObjectTemplates(std::string_view folder) {
    namespace fs = std::filesystem;
    std::vector<qf::Ref<qf::Object>> out;
    fs::path dir = fs::path(SettingsAssets::Root()) / folder;
    std::error_code ec;
    // A missing folder gives an empty list, and the error_code overload keeps the check from
    // throwing.
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no fixed order, so sorting decides which file wins when two
    // templates share a name.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string rel = std::string(folder) + "/" + file.stem().string();
        auto json = SettingsAssets::LoadJson(rel);
        // A file that yields no JSON is skipped, but one with the wrong shape throws.
        if (!json) continue;
        if (!json->is_object() || !json->contains("name") || !(*json)["name"].is_string())
            throw qf::JsonError("template '" + rel + "' needs a name");
        qf::Object& root = qf::Object::Create((*json)["name"].get<std::string>());
        root.SetActive(false);  // a template never takes part in the frame
        BuildChildren(*json, root, rel);
        qf::MarkSurviveLoads(root);
        out.emplace_back(&root);
    }
    return out;
}

void EffectManager::Initialize() { qf::Log::Info("特效管理器初始化成功"); }

void EffectManager::OnStart() {
    for (const qf::Ref<qf::Object>& prefab : LoadObjectTemplates(path)) {
        const std::string& name = prefab.get()->name();
        auto it = std::find_if(effects.begin(), effects.end(), [&](const Entry& e) { return e.name == name; });
        if (it != effects.end()) {
            // The old template is destroyed before its handle is overwritten, as the list would no
            // longer refer to it afterwards. The entry keeps its place in the list.
            if (it->prefab.alive()) qf::Destroy(*it->prefab.get());
            it->prefab = prefab;
        } else {
            effects.push_back({name, prefab});
        }
    }
}

qf::Ref<qf::Object> EffectManager::GetEffectPre(std::string_view name) {
    auto it = std::find_if(effects.begin(), effects.end(), [&](const Entry& e) { return e.name == name; });
    // A registered template can have been destroyed since, so a dead handle counts as not found.
    if (it == effects.end() || !it->prefab.alive()) {
        qf::Log::Error("特效资源丢失");
        return {};
    }
    return it->prefab;
}

qf::Ref<qf::Object> EffectManager::GetEffect(std::string_view name) {
    qf::Ref<qf::Object> prefab = GetEffectPre(name);
    if (!prefab.alive()) return {};
    return qf::Ref<qf::Object>(&qf::Instantiate(*prefab.get()));
}

std::vector<std::string> EffectManager::GetEffectRegister() const {
    std::vector<std::string> names;
    for (const Entry& e : effects) names.push_back(e.name);
    return names;
}
