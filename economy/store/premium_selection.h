#pragma once
// The featured tab's selection: a few ad items and a few diamond items drawn from the featured rows that fit the
// player's stage, stored in display order and renewed when the featured cycle timer has counted a period.
// A selection, new or reloaded, holds copies of the rows: buying marks the copy (and the stored selection), never
// the configuration.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "core/config/config_records.h"
#include "economy/shop/product.h"

class PremiumSelection {
public:
    using Item = std::shared_ptr<PremiumData>;
    static constexpr std::string_view kTimerName = "PremiumStore";

    // The featured cycle timer: from today 00:00 plus setting 23 seconds, period setting 14 seconds.
    static void RegisterTimer();
    // The selection to show: a new one when the timer counted a period (the period is then acknowledged) or when
    // nothing readable is stored; otherwise the stored one. `isNew` tells which.
    static std::vector<Item> Current(bool& isNew);
    // A new selection at the stage: setting 12 distinct ad rows, then setting 13 distinct diamond rows, each at a
    // uniform index of what remains; stored.
    static std::vector<Item> Select(int32_t stage);
    static void Store(const std::vector<Item>& selection);
    // The stored selection; empty when none is stored. An unreadable text is set aside (kept under
    // "SelectPremiumDatas.corrupt") and reads as empty.
    static std::vector<Item> Load();

    // The product of the cell at `index`: the catalogue's featured ad product for a first ad item, else the run's
    // product "精选_" + id with its own title as placement; a diamond item costs its price. ArgumentError for a row
    // of another buy type. Each cell may be bought once: the product's count is 1 for a bought item, else 0.
    static ProductRef ProductFor(std::size_t index, const PremiumData& item);
    // Marks the item bought (copy and count) and stores the selection again.
    static void MarkBought(const std::vector<Item>& selection, const Item& item, const ProductRef& product);
};
