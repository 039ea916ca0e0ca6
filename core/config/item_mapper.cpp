/*
 * Turns item ids into enum values and back. ItemMapper answers from its caches and asks the
 * installed implementation only on a miss; GameItemMapper then reads the ConfigData item table and
 * translates names through ItemEnumType. Init has to come before the first lookup, since a miss
 * with nothing installed throws.
 */
#include "core/config/item_mapper.h"

#include "core/config/config_data.h"
#include "core/framework/singleton_registry.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

std::optional<int64_t> ItemEnumType::Parse(std::string_view name, bool ignoreCase) const {
    // The exact pass runs over the whole list before case is folded, so with entries "Gold" and
    // "gold", asking for "gold" gives the second.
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
    // The row's enumType is not compared here, unlike in TryGetEnum: the name is parsed in
    // whatever type the caller asks for.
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
    // A value without a name becomes its decimal text, so 7 would then match only a row whose
    // enumName is "7".
    const std::string name = type.NameOf(value);
    for (const auto& [key, row] : ConfigData::Instance().itemDatas) {
        if (row.enumType == type.typeName && row.enumName == name) return key;
    }
    throw qf::KeyNotFoundError(qf::Format("找不到{0}对应的id", name));
}

// ---- ItemMapper ----

void ItemMapper::Init(std::shared_ptr<IItemMapper> impl) {
    RegisterSingleton(&ForgetInstance);
    _impl = std::move(impl);
}

void ItemMapper::ForgetInstance() {
    _impl.reset();
    IdCache.clear();
    EnumNameCache.clear();
}

bool ItemMapper::IsInitialized() {
    return _impl != nullptr;
}

IItemMapper& ItemMapper::Impl() {
    if (!_impl) throw qf::InvalidOperationError("ItemMapper is used before Init");
    return *_impl;
}

int64_t ItemMapper::GetEnumNameRaw(const ItemEnumType& type, const std::string& id) {
    // The type matters only on a miss. A fallback value is cached too, so GameItemMapper logs a
    // bad name once per id until ForgetInstance.
    if (auto it = EnumNameCache.find(id); it != EnumNameCache.end()) return it->second;
    const int64_t value = Impl().GetEnumName(type, id);
    EnumNameCache.emplace(id, value);
    return value;
}

std::string ItemMapper::GetItemIdRaw(const ItemEnumType& type, int64_t value) {
    auto key = std::make_pair(std::string(type.typeName), value);
    if (auto it = IdCache.find(key); it != IdCache.end()) return it->second;
    // When this throws, nothing has been cached, and the next call searches again.
    std::string id = Impl().GetItemId(type, value);
    IdCache.emplace(std::move(key), id);
    return id;
}
