/*
 * Moves between units and their fragments through the fragment table in ConfigData. The enum
 * overloads turn their value into an item id and hand over to the string overloads, which do the
 * lookups. Unit to fragment is a lookup by row key, fragment to unit a search over the rows.
 */
#include "core/config/fragment_mapper.h"

#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "engine/base/errors.h"

std::string FragmentMapper::GetFragmentId(const std::string& soliderId) {
    return ConfigData::Instance().fragmentMapperDatas.At(soliderId).fragmentID;
}

std::string FragmentMapper::GetFragmentId(DrawItem soliderItem) {
    return GetFragmentId(ItemMapper::GetItemId(soliderItem));
}

Fragment FragmentMapper::GetFragment(const std::string& soliderId) {
    return ItemMapper::GetEnumName<Fragment>(GetFragmentId(soliderId));
}

Fragment FragmentMapper::GetFragment(DrawItem soliderItem) {
    return GetFragment(ItemMapper::GetItemId(soliderItem));
}

std::optional<std::string> FragmentMapper::GetItemId(const std::string& fragmentId) {
    // If two rows carry the same fragment, the earlier one wins.
    for (const auto& [key, row] : ConfigData::Instance().fragmentMapperDatas) {
        if (row.fragmentID == fragmentId) return key;
    }
    return std::nullopt;
}

std::optional<std::string> FragmentMapper::GetItemId(Fragment fragmentItem) {
    return GetItemId(ItemMapper::GetItemId(fragmentItem));
}

// The row returned is the unit's, not the fragment's own.
const ItemData& FragmentMapper::GetItem(const std::string& fragmentId) {
    std::optional<std::string> unit = GetItemId(fragmentId);
    if (!unit) throw qf::KeyNotFoundError("no unit carries the fragment '" + fragmentId + "'");
    return ConfigData::Instance().itemDatas.At(*unit);
}

const ItemData& FragmentMapper::GetItem(Fragment fragmentItem) {
    return GetItem(ItemMapper::GetItemId(fragmentItem));
}
