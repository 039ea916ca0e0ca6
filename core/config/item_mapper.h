#pragma once
// Two-way mapping between item ids of the item table and enum values. An item row names its enum by `enumType`
// and its value by `enumName`. `ItemMapper` is the cached facade over the installed `IItemMapper`;
// `GameItemMapper` is the implementation that reads the item table.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/enum_info.h"

// One enum type as the mapper sees it: its short name and its (value, name) pairs, values widened to 64 bits.
struct ItemEnumType {
    std::string_view typeName;
    std::vector<std::pair<int64_t, std::string_view>> entries;  // declaration order
    int64_t firstValue = 0;  // lowest value ordered as unsigned numbers (the fallback of a failed parse)

    // The value with this name (names only); ASCII case folded when asked.
    std::optional<int64_t> Parse(std::string_view name, bool ignoreCase) const;
    // The value's name, or its decimal text when it has none.
    std::string NameOf(int64_t value) const;

    template <class T>
    static const ItemEnumType& Of() {
        static const ItemEnumType type = Build<T>();
        return type;
    }

private:
    template <class T>
    static ItemEnumType Build() {
        ItemEnumType t;
        t.typeName = qf::EnumInfo<T>::TypeName();
        for (const auto& e : qf::EnumInfo<T>::Entries())
            t.entries.emplace_back(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(e.value)), e.name);
        if (auto first = qf::EnumInfo<T>::FirstUnsigned())
            t.firstValue = static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(*first));
        return t;
    }
};

template <class T>
T ItemEnumFromRaw(int64_t raw) {
    return static_cast<T>(static_cast<std::underlying_type_t<T>>(raw));
}
template <class T>
int64_t ItemEnumToRaw(T value) {
    return static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value));
}

class IItemMapper {
public:
    virtual ~IItemMapper() = default;
    // The enum value of an item id, read in the asked type.
    virtual int64_t GetEnumName(const ItemEnumType& type, const std::string& id) = 0;
    virtual bool TryGetEnum(const ItemEnumType& type, const std::string& id, int64_t& value) = 0;
    // The item id of an enum value.
    virtual std::string GetItemId(const ItemEnumType& type, int64_t value) = 0;

    template <class T>
    T GetEnumName(const std::string& id) {
        return ItemEnumFromRaw<T>(GetEnumName(ItemEnumType::Of<T>(), id));
    }
    template <class T>
    bool TryGetEnum(const std::string& id, T& value) {
        int64_t raw = 0;
        bool found = TryGetEnum(ItemEnumType::Of<T>(), id, raw);
        value = ItemEnumFromRaw<T>(raw);
        return found;
    }
    template <class T>
    std::string GetItemId(T value) {
        return GetItemId(ItemEnumType::Of<T>(), ItemEnumToRaw(value));
    }
};

// Reads ConfigData's item table.
class GameItemMapper : public IItemMapper {
public:
    static constexpr std::string_view kTypeName = "GameItemMapper";
    using IItemMapper::GetEnumName;
    using IItemMapper::GetItemId;
    using IItemMapper::TryGetEnum;

    // The row's `enumName` parsed in the asked type ignoring case; a name the type lacks is logged as an error and
    // gives the type's first value. A missing row throws KeyNotFoundError.
    int64_t GetEnumName(const ItemEnumType& type, const std::string& id) override;
    // True and the parsed value when the row's `enumType` is the asked type (a name the type lacks throws);
    // otherwise false and the type's default value. A missing row throws KeyNotFoundError.
    bool TryGetEnum(const ItemEnumType& type, const std::string& id, int64_t& value) override;
    // The key of the first row whose `enumType` and `enumName` both match exactly; KeyNotFoundError
    // "找不到{0}对应的id" when none.
    std::string GetItemId(const ItemEnumType& type, int64_t value) override;
};

// The static facade. Each answer is computed once per run and cached: ids by (enum type, value), enum values by
// item id alone (an id is always asked as the type its row names).
class ItemMapper {
public:
    static void Init(std::shared_ptr<IItemMapper> impl);
    // Removes the implementation and empties both caches (a restart; ForgetAllSingletons calls it).
    static void ForgetInstance();
    static bool IsInitialized();

    template <class T>
    static T GetEnumName(const std::string& id) {
        return ItemEnumFromRaw<T>(GetEnumNameRaw(ItemEnumType::Of<T>(), id));
    }
    template <class T>
    static std::string GetItemId(T value) {
        return GetItemIdRaw(ItemEnumType::Of<T>(), ItemEnumToRaw(value));
    }
    // Not cached.
    template <class T>
    static bool TryGetEnum(const std::string& id, T& value) {
        int64_t raw = 0;
        bool found = Impl().TryGetEnum(ItemEnumType::Of<T>(), id, raw);
        value = ItemEnumFromRaw<T>(raw);
        return found;
    }

    static int64_t GetEnumNameRaw(const ItemEnumType& type, const std::string& id);
    static std::string GetItemIdRaw(const ItemEnumType& type, int64_t value);

private:
    // InvalidOperationError before Init.
    static IItemMapper& Impl();

    static inline std::shared_ptr<IItemMapper> _impl;
    // (enum type name, value) -> item id
    static inline std::map<std::pair<std::string, int64_t>, std::string, std::less<>> IdCache;
    // item id -> value, whatever the enum type
    static inline std::unordered_map<std::string, int64_t> EnumNameCache;
};
