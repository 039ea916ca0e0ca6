#pragma once
// Copies of effect templates by name. The templates are the object templates of the resources folder "Effects",
// registered under their own names when the manager's component starts (a later template of a name replaces an
// earlier one); an effect asked for before that is not found.
#include <string>
#include <string_view>
#include <vector>

#include "core/initialize.h"
#include "core/singleton_base.h"
#include "engine/object.h"

class EffectManager : public SingletonBase<EffectManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "EffectManager";

    std::string path = "Effects";

    // Logs "特效管理器初始化成功"; loads nothing.
    void Initialize() override;

    // A new copy of the template (inactive, owned and placed by the caller); for an unknown name the error log
    // "特效资源丢失" and an empty handle.
    qf::Ref<qf::Object> GetEffect(std::string_view name);
    // The template itself; the same failure as GetEffect.
    qf::Ref<qf::Object> GetEffectPre(std::string_view name);
    // The registered names in registration order.
    std::vector<std::string> GetEffectRegister() const;

protected:
    void OnStart() override;

private:
    struct Entry {
        std::string name;
        qf::Ref<qf::Object> prefab;
    };
    std::vector<Entry> effects;
};

// Object templates: JSON files {"name": "...", "children": [ ... ]} of a resources folder, built as inactive object
// trees that survive scene loads. Files are read in file-name order.
std::vector<qf::Ref<qf::Object>> LoadObjectTemplates(std::string_view folder);
