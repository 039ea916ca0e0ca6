#include "core/config/item_mapper.h"

#include <map>
#include <unordered_map>

#include "core/config/config_data.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

std::optional<int64_t> ItemEnumType::Parse(std::string_view name, bool ignoreCase) const {
    for (const auto& [value, text] : entries)
        if (text == name) return value;
    if (ignoreCase)
        for (const auto& [value, text] : entries)
            if (qf::EqualsIgnoreCaseAscii(text, name)) return value;
    return std::nullopt;
}

std::string ItemEnumType::NameOf(int64_t value) const {
    for (const auto& [v, text] : entries)
        if (v == value) return std::string(text);
    return std::to_string(value);
}

// ---- GameItemMapper ----

int64_t GameItemMapper::GetEnumName(const ItemEnumType& type, const std::string& id) {
    const ItemData& row = ConfigData::Instance().itemDatas.At(id);
    if (std::optional<int64_t> value = type.Parse(row.enumName, true)) return *value;
    qf::Log::Error(qf::Format("'{0}' is not a value name of {1}", row.enumName, type.typeName));
    return type.firstValue;
}

bool GameItemMapper::TryGetEnum(const ItemEnumType& type, const std::string& id, int64_t& value) {
    const ItemData& row = ConfigData::Instance().itemDatas.At(id);
    if (row.enumType != type.typeName) {
        value = 0;
        return false;
    }
    std::optional<int64_t> parsed = type.Parse(row.enumName, true);
    if (!parsed) throw qf::FormatError(qf::Format("'{0}' is not a value name of {1}", row.enumName, type.typeName));
    value = *parsed;
    return true;
}

std::string GameItemMapper::GetItemId(const ItemEnumType& type, int64_t value) {
    const std::string name = type.NameOf(value);
    for (const auto& [key, row] : ConfigData::Instance().itemDatas) {
        if (row.enumType == type.typeName && row.enumName == name) return key;
    }
    throw qf::KeyNotFoundError(qf::Format("找不到{0}对应的id", name));
}

// ---- ItemMapper ----

namespace {

struct MapperState {
    std::shared_ptr<IItemMapper> impl;
    // (enum type name, value) -> item id
    std::map<std::pair<std::string, int64_t>, std::string, std::less<>> idCache;
    // item id -> value, whatever the enum type
    std::unordered_map<std::string, int64_t> enumNameCache;
};

MapperState& State() {
    static MapperState state;
    return state;
}

}  // namespace

void ItemMapper::Init(std::shared_ptr<IItemMapper> impl) {
    State().impl = std::move(impl);
}

void ItemMapper::Reset() {
    MapperState& s = State();
    s.impl.reset();
    s.idCache.clear();
    s.enumNameCache.clear();
}

bool ItemMapper::IsInitialized() {
    return State().impl != nullptr;
}

IItemMapper& ItemMapper::Impl() {
    if (!State().impl) throw qf::InvalidOperationError("ItemMapper is used before Init");
    return *State().impl;
}

int64_t ItemMapper::GetEnumNameRaw(const ItemEnumType& type, const std::string& id) {
    MapperState& s = State();
    if (auto it = s.enumNameCache.find(id); it != s.enumNameCache.end()) return it->second;
    const int64_t value = Impl().GetEnumName(type, id);
    s.enumNameCache.emplace(id, value);
    return value;
}

std::string ItemMapper::GetItemIdRaw(const ItemEnumType& type, int64_t value) {
    MapperState& s = State();
    auto key = std::make_pair(std::string(type.typeName), value);
    if (auto it = s.idCache.find(key); it != s.idCache.end()) return it->second;
    std::string id = Impl().GetItemId(type, value);
    s.idCache.emplace(std::move(key), id);
    return id;
}
