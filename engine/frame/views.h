#pragma once
// Named views: a visibility switch per (category, name), the seed of the UI model.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qf {

class Views {
public:
    static void Show(std::string_view category, std::string_view name);
    static void Hide(std::string_view category, std::string_view name);
    static bool IsVisible(std::string_view category, std::string_view name);
    // The visible views of a category, in the order they were shown.
    static std::vector<std::string> Visible(std::string_view category);
    static void HideAll();
};

}  // namespace qf
