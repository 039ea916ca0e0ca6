// The component classes templates can name.
#include <map>

#include "engine/content/template.h"

namespace qf {

namespace {
// Built on first use, so registration during static initialisation works in any order, and never
// deleted, so it outlasts other statics.
std::map<std::string, Components::Entry, std::less<>>& Registry() {
    static auto* registry = new std::map<std::string, Components::Entry, std::less<>>();
    return *registry;
}
}  // namespace

// ======================= components registry =======================

const Components::Entry* Components::Find(std::string_view name) {
    auto& c = Registry();
    auto it = c.find(name);
    return it == c.end() ? nullptr : &it->second;
}

// Adding a name again replaces its entry in place; pointers from Find stay valid.
void Components::Add(Entry e) {
    std::string name = e.name;
    Registry()[name] = std::move(e);
}

}  // namespace qf
