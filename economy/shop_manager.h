#pragma once
// The ad shop's registry: per product its ad placement, cool-down after a purchase, cool-down cut per watched ad and
// purchases allowed per cycle, plus the stored cool-down ends and buy counts. Stored keys are
// "ShopManager." + kind + "." + title, so two products with one title share their stored entries.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/csv_reader.h"
#include "economy/product.h"

class ShopManager {
public:
    static constexpr std::string_view kTypeName = "ShopManager";

    enum class BuyResult : int32_t { Waiting = 0, Fail = 1, Success = 2 };

    static ShopManager& Instance();

    // Each copies its pairs in, replacing an earlier entry of the same product.
    void RegisterAd(const ProductTable<std::string>& ads);
    // Also reloads the stored cool-down end of every product that has a cool-down, old and new.
    void RegisterCdTime(const ProductTable<int32_t>& cd);
    void RegisterCdDecreaseTime(const ProductTable<int32_t>& cdDecrease);
    void RegisterLimit(const ProductTable<int32_t>& limit);

    void ResetBuyCount(const ProductRef& product);
    int32_t GetBuyCount(const ProductRef& product) const;

    // The registered placement, none when the product has no ad.
    std::optional<std::string> GetPlacement(const ProductRef& product) const;
    int32_t GetCdTime(const ProductRef& product) const;
    int64_t GetWhenCoolDown(const ProductRef& product) const;
    int32_t GetCdDecrease(const ProductRef& product) const;
    // False with remaining 0 when the product has no limit or a limit of 0; else remaining = limit - buy count.
    bool TryGetLimit(const ProductRef& product, int32_t& limit, int32_t& remaining) const;

    // ArgumentError for an empty product (so do ResetBuyCount and GetBuyCount).
    static std::string GetKeyPrefix(const ProductRef& product, std::string_view prefix);

    // The rows of "Ad/adInfo.csv" (header skipped), read once at first use; a missing file gives no rows after the
    // reader's log. Ignored and repeated headers follow the CSV reader's rules.
    static const std::vector<CsvRow>& RewardAdCsv();
    // Reads the table again at the next use (tests that change the data folder).
    static void ForgetRewardAdCsv();

private:
    ShopManager() = default;
    void LoadWhenCoolDown(const ProductRef& product);

    ProductTable<std::string> ShowAds;
    ProductTable<int32_t> CoolDownTime;
    ProductTable<int64_t> WhenCoolDown;
    ProductTable<int32_t> DecreaseCdAds;
    ProductTable<int32_t> Limit;
};
