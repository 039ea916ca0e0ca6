/*
 * Collects effect templates into a list when the component starts and hands out copies by name.
 * GetEffect finds the template through GetEffectPre, then instantiates it.
 */
#include "core/media/effect_manager.h"

#include <algorithm>

#include "engine/base/log.h"

void EffectManager::Initialize() {
    qf::Log::Info("特效管理器初始化成功");
}

void EffectManager::OnStart() {
    for (const TemplateRef& prefab : qf::Resources::LoadAll<qf::Template>(path)) {
        std::string name = prefab->rootName();
        auto it = std::find_if(effects.begin(), effects.end(), [&](const Entry& e) { return e.name == name; });
        // Replacing in place keeps the first position: templates named A, B, A leave the order A,
        // B, with A holding the last one loaded.
        if (it != effects.end())
            it->prefab = prefab;
        else
            effects.push_back({std::move(name), prefab});
    }
}

EffectManager::TemplateRef EffectManager::GetEffectPre(std::string_view name) {
    auto it = std::find_if(effects.begin(), effects.end(), [&](const Entry& e) { return e.name == name; });
    if (it == effects.end()) {
        qf::Log::Error("特效资源丢失");
        return nullptr;
    }
    return it->prefab;
}

qf::Ref<qf::Object> EffectManager::GetEffect(std::string_view name) {
    TemplateRef prefab = GetEffectPre(name);
    // GetEffectPre has already logged the miss.
    if (!prefab) return {};
    return qf::Ref<qf::Object>(&qf::Instantiate(*prefab));
}

std::vector<std::string> EffectManager::GetEffectRegister() const {
    std::vector<std::string> names;
    for (const Entry& e : effects) names.push_back(e.name);
    return names;
}
