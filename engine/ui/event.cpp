/*
 * Keeps a process-wide table of component methods by type and name, and runs template bindings by
 * looking up the call under the target's runtime type.
 */
#include "engine/ui/event.h"

#include <typeinfo>

namespace qf {

namespace {
struct ActionEntry {
    std::type_index type;
    std::string name;
    UIActions::Call call;
};
std::vector<ActionEntry>& Actions() {
    static auto* v = new std::vector<ActionEntry>();
    return *v;
}
}  // namespace

void UIActions::Add(std::type_index type, std::string name, Call call) {
    for (auto& e : Actions())
        if (e.type == type && e.name == name) {
            e.call = std::move(call);
            return;
        }
    // Growing the vector can move its entries, which invalidates pointers that Find returned
    // earlier.
    Actions().push_back({type, std::move(name), std::move(call)});
}

bool UIActions::Known(const std::string& name) {
    for (auto& e : Actions())
        if (e.name == name) return true;
    return false;
}

const UIActions::Call* UIActions::Find(const Component& c, const std::string& name) {
    std::type_index t(typeid(c));
    for (auto& e : Actions())
        if (e.type == t && e.name == name) return &e.call;
    return nullptr;
}

void UIBinding::Invoke() const {
    if (call.empty()) return;
    Component* c = target.tryGet();
    if (!c) {
        Log::Warning("UI binding \"" + call + "\": its target is gone");
        return;
    }
    const UIActions::Call* fn = UIActions::Find(*c, call);
    // A target that is gone only warns, but a missing registration throws; UIEvent::Invoke catches
    // it per binding, so later ones still run.
    if (!fn) throw KeyNotFoundError("UI binding \"" + call + "\": not registered for " + c->typeName());
    (*fn)(*c, arg);
}

}  // namespace qf
