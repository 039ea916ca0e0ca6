#include "battlefield/draw/template_prototype.h"

#include <unordered_map>

#include "engine/base/errors.h"
#include "engine/content/scene.h"
#include "engine/frame/modules.h"

namespace {
struct PrototypeState {
    struct Entry {
        std::shared_ptr<const qf::Template> keep;  // so that no other template takes its address meanwhile
        qf::Ref<qf::Object> object;
    };
    qf::Ref<qf::Object> root;
    std::unordered_map<const qf::Template*, Entry> byTemplate;
};
PrototypeState& State() {
    static PrototypeState s;
    return s;
}
}  // namespace

qf::Object& TemplatePrototype::Of(const std::shared_ptr<const qf::Template>& t) {
    if (!t) throw qf::ArgumentError("TemplatePrototype needs a template");
    static const bool installed = [] {
        qf::RegisterEngineModule("TemplatePrototype", [] { State() = {}; });
        return true;
    }();
    (void)installed;
    PrototypeState& s = State();
    // A dead root means its copies went with it, so the old entries are dropped before a new root
    // is made.
    if (!s.root.alive()) {
        s.byTemplate.clear();
        qf::Object& root = qf::Object::Create("TemplatePrototypes");
        root.SetActive(false);
        s.root = qf::Ref<qf::Object>(root);
    }
    // An entry whose object has died counts as absent and is overwritten below.
    auto it = s.byTemplate.find(t.get());
    if (it != s.byTemplate.end() && it->second.object.alive()) return *it->second.object;
    qf::Object& copy = qf::Instantiate(*t, s.root.get());
    s.byTemplate[t.get()] = {t, qf::Ref<qf::Object>(copy)};
    return copy;
}
