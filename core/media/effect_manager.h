#pragma once
// Copies of effect templates by name. The templates are those of the resources folder "Effects" (subfolders
// included, in path order), registered under their root object's name when the manager's component starts; a later
// template of a name replaces an earlier one. An effect asked for before the start is not found.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/framework/initialize.h"
#include "core/framework/singleton_base.h"
#include "engine/object/object.h"
#include "engine/content/template.h"

class EffectManager : public SingletonBase<EffectManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "EffectManager";
    using TemplateRef = std::shared_ptr<const qf::Template>;

    std::string path = "Effects";

    // Logs "特效管理器初始化成功"; loads nothing.
    void Initialize() override;

    // A new copy of the template in the world (owned and placed by the caller); for an unknown name the error log
    // "特效资源丢失" and an empty handle.
    qf::Ref<qf::Object> GetEffect(std::string_view name);
    // The template itself; the same failure as GetEffect, answering null.
    TemplateRef GetEffectPre(std::string_view name);
    // The registered names in registration order.
    std::vector<std::string> GetEffectRegister() const;

protected:
    void OnStart() override;

private:
    struct Entry {
        std::string name;
        TemplateRef prefab;
    };
    std::vector<Entry> effects;
};
