#pragma once
// A unit (soldier or hero item id, the row key of the fragment table) and its fragment item.
#include <optional>
#include <string>

#include "core/config/config_records.h"
#include "core/config/draw_item.h"

class FragmentMapper {
public:
    // `fragmentID` of the unit's row; KeyNotFoundError when the unit has none.
    static std::string GetFragmentId(const std::string& soliderId);
    static std::string GetFragmentId(DrawItem soliderItem);
    static Fragment GetFragment(const std::string& soliderId);
    static Fragment GetFragment(DrawItem soliderItem);
    // The unit item id of the first row carrying this fragment; empty when none.
    static std::optional<std::string> GetItemId(const std::string& fragmentId);
    static std::optional<std::string> GetItemId(Fragment fragmentItem);
    // The unit's item row; KeyNotFoundError when no unit carries the fragment.
    static const ItemData& GetItem(const std::string& fragmentId);
    static const ItemData& GetItem(Fragment fragmentItem);
};
