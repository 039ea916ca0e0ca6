/*
 * Keeps the visible views in one list in show order; a view is hidden simply by having no entry,
 * so names need no registration.
 */
#include "engine/frame/views.h"

#include <algorithm>

namespace qf {

namespace {
struct Entry {
    std::string category, name;
};
std::vector<Entry>& Entries() {
    static auto* v = new std::vector<Entry>();
    return *v;
}
auto FindEntry(std::string_view category, std::string_view name) {
    auto& v = Entries();
    return std::find_if(v.begin(), v.end(), [&](const Entry& e) { return e.category == category && e.name == name; });
}
}  // namespace

// Showing a visible view again keeps its place; hiding it first moves it to the end.
void Views::Show(std::string_view category, std::string_view name) {
    if (FindEntry(category, name) == Entries().end()) Entries().push_back({std::string(category), std::string(name)});
}
void Views::Hide(std::string_view category, std::string_view name) {
    auto it = FindEntry(category, name);
    if (it != Entries().end()) Entries().erase(it);
}
bool Views::IsVisible(std::string_view category, std::string_view name) {
    return FindEntry(category, name) != Entries().end();
}
// Returns copies of the names, so a caller can show or hide views while looping over the result.
std::vector<std::string> Views::Visible(std::string_view category) {
    std::vector<std::string> out;
    for (auto& e : Entries())
        if (e.category == category) out.push_back(e.name);
    return out;
}
void Views::HideAll() {
    Entries().clear();
}

}  // namespace qf
