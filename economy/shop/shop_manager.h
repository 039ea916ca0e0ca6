#pragma once
// The ad shop's registry: per product its ad placement, cool-down after a purchase, cool-down cut per watched ad and
// purchases allowed per cycle, plus the stored cool-down ends and buy counts. Stored keys are
// "ShopManager." + kind + "." + title, so two products with one title share their stored entries.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/csv_reader.h"
#include "economy/shop/product.h"
#include "engine/object/routine.h"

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

    // The product becomes unlimited; its stored buy count stays.
    void ClearLimit(const ProductRef& product);

    void ResetBuyCount(const ProductRef& product);
    int32_t GetBuyCount(const ProductRef& product) const;
    // Stores count + 1 (kept at the largest count when it would overflow).
    void IncreaseBuyCount(const ProductRef& product);

    // The registered placement, none when the product has no ad.
    std::optional<std::string> GetPlacement(const ProductRef& product) const;
    int32_t GetCdTime(const ProductRef& product) const;
    int64_t GetWhenCoolDown(const ProductRef& product) const;
    int32_t GetCdDecrease(const ProductRef& product) const;
    // Seconds until the cool-down ends (0 or less: none), clamped into 32 bits.
    int32_t GetCdRemaining(const ProductRef& product) const;
    // Stores the cool-down end in the table and as decimal text under the product's "WhenCoolDown" key.
    void SetWhenCoolDown(const ProductRef& product, int64_t time);
    void ClearCd(const ProductRef& product) { SetWhenCoolDown(product, 0); }
    // End = now + the registered cool-down (0 s when none).
    void UpdateWhenCoolDown(const ProductRef& product);
    // End = max(0, end - cut) when the product has an end; InvalidOperationError (title + "不支持缩减CD") when the
    // product has no cut.
    void DecreaseWhenCoolDown(const ProductRef& product);
    // False with remaining 0 when the product has no limit or a limit of 0; else remaining = limit - buy count.
    bool TryGetLimit(const ProductRef& product, int32_t& limit, int32_t& remaining) const;

    // The purchase routine: checks the cool-down (a product with a cut in cool-down buys a cut instead and reports
    // Fail), asks the facade for the product's ad and waits for its outcome. Every value it yields is also stored in
    // LastBuyResult; the resume after the final value calls `callback` with this purchase's own result and ends.
    // A caller that awaits it takes the same result from the co_await.
    qf::ValueRoutine<BuyResult> BuyCard(ProductRef product, std::function<void(BuyResult)> callback = {});
    // Reports an ad-button-shown statistic with the product's placement (when it has one).
    void OnCardShown(const ProductRef& product);

    // The latest value any purchase yielded.
    BuyResult LastBuyResult = BuyResult::Waiting;
    // Per placement, the outcome of the last ad shown: true rewarded, false closed or failed; no entry while
    // waiting.
    std::map<std::string, bool> ShowAdResult;

    // ArgumentError for an empty product (so do ResetBuyCount and GetBuyCount).
    static std::string GetKeyPrefix(const ProductRef& product, std::string_view prefix);

    // The rows of "Ad/adInfo.csv" (header skipped), read once at first use; a missing file gives no rows after the
    // reader's log. Ignored and repeated headers follow the CSV reader's rules.
    static const std::vector<CsvRow>& RewardAdCsv();
    // Reads the table again at the next use (tests that change the data folder).
    static void ForgetRewardAdCsv();

    ShopManager(const ShopManager&) = delete;
    ShopManager& operator=(const ShopManager&) = delete;
    ~ShopManager();

private:
    ShopManager();
    void LoadWhenCoolDown(const ProductRef& product);
    // Subscribes the three rewarded-outcome handlers unless they are there (a world reset clears the ad events).
    void EnsureAdHandlers();
    void OnGotReward(const std::optional<std::string>& extra);
    void OnClosed(const std::optional<std::string>& extra);
    void OnFailedToPlay(const std::optional<std::string>& extra);

    ProductTable<std::string> ShowAds;
    ProductTable<int32_t> CoolDownTime;
    ProductTable<int64_t> WhenCoolDown;
    ProductTable<int32_t> DecreaseCdAds;
    ProductTable<int32_t> Limit;
};
