#include "battlefield/draw/template_prototype.h"

#include <unordered_map>

#include "engine/content/scene.h"
#include "engine/frame/modules.h"

namespace {
struct PrototypeState {
    qf::Ref<qf::Object> root;
    std::unordered_map<const qf::Template*, qf::Ref<qf::Object>> byTemplate;
};
PrototypeState& State() {
    static PrototypeState s;
    return s;
}
}  // namespace

qf::Object& TemplatePrototype::Of(const qf::Template& t) {
    static const bool installed = [] {
        qf::RegisterEngineModule("TemplatePrototype", [] { State() = {}; });
        return true;
    }();
    (void)installed;
    PrototypeState& s = State();
    if (!s.root.alive()) {
        s.byTemplate.clear();
        qf::Object& root = qf::Object::Create("TemplatePrototypes");
        root.SetActive(false);
        s.root = qf::Ref<qf::Object>(root);
    }
    auto it = s.byTemplate.find(&t);
    if (it != s.byTemplate.end() && it->second.alive()) return *it->second;
    qf::Object& copy = qf::Instantiate(t, s.root.get());
    s.byTemplate[&t] = qf::Ref<qf::Object>(copy);
    return copy;
}
