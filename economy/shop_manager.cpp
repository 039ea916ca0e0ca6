/*
 * Keeps the shop's per-product settings in tables in memory and the buy counts in the key-value
 * store. The Register methods fill the tables; until they have run, the getters answer with their
 * fallbacks. GetKeyPrefix builds the store keys for both buy counts and cool-down ends, and a
 * cool-down end is copied from the store into its table when cool-downs are registered. The ad
 * rows are a separate cache that does not depend on the registered products.
 */
#include "economy/shop_manager.h"

#include <cstdint>
#include <optional>

#include "core/framework/singleton_registry.h"
#include "engine/base/errors.h"
#include "engine/base/text.h"
#include "engine/content/kv_store.h"

namespace {
// The fallback answers for an unregistered product; find leaves the table unchanged, where
// operator[] would add an entry.
template <class V>
V FindOr(const ProductTable<V>& table, const ProductRef& product, V fallback) {
    auto it = table.find(product);
    return it == table.end() ? fallback : it->second;
}

template <class V>
void CopyInto(ProductTable<V>& table, const ProductTable<V>& from) {
    // Empty products are dropped, so RegisterCdTime does not hand LoadWhenCoolDown one that
    // GetKeyPrefix would reject.
    for (const auto& [product, value] : from)
        if (product) table[product] = value;
}
}  // namespace

ShopManager& ShopManager::Instance() {
    return SingletonSlot<ShopManager>::Get([] { return new ShopManager(); });
}

std::string ShopManager::GetKeyPrefix(const ProductRef& product, std::string_view prefix) {
    if (!product) throw qf::ArgumentError("the shop has no stored entries for an empty product");
    std::string key = "ShopManager.";
    key.append(prefix).append(".").append(product->title);
    return key;
}

void ShopManager::RegisterAd(const ProductTable<std::string>& ads) {
    CopyInto(ShowAds, ads);
}

void ShopManager::RegisterCdTime(const ProductTable<int32_t>& cd) {
    CopyInto(CoolDownTime, cd);
    for (const auto& [product, seconds] : CoolDownTime) LoadWhenCoolDown(product);
}

void ShopManager::LoadWhenCoolDown(const ProductRef& product) {
    std::string text = qf::Store::current().GetString(GetKeyPrefix(product, "WhenCoolDown"), "0").value_or("0");
    int64_t end = 0;
    if (!qf::TryParseInt64(text, end)) end = 0;  // unreadable text means no cool-down
    WhenCoolDown[product] = end;
}

void ShopManager::RegisterCdDecreaseTime(const ProductTable<int32_t>& cdDecrease) {
    CopyInto(DecreaseCdAds, cdDecrease);
}

void ShopManager::RegisterLimit(const ProductTable<int32_t>& limit) {
    CopyInto(Limit, limit);
}

void ShopManager::ResetBuyCount(const ProductRef& product) {
    qf::Store::current().SetInt(GetKeyPrefix(product, "BuyCount"), 0);
}

int32_t ShopManager::GetBuyCount(const ProductRef& product) const {
    return qf::Store::current().GetInt(GetKeyPrefix(product, "BuyCount"), 0);
}

std::optional<std::string> ShopManager::GetPlacement(const ProductRef& product) const {
    auto it = ShowAds.find(product);
    if (it == ShowAds.end()) return std::nullopt;
    return it->second;
}

int32_t ShopManager::GetCdTime(const ProductRef& product) const {
    return FindOr<int32_t>(CoolDownTime, product, 0);
}

int64_t ShopManager::GetWhenCoolDown(const ProductRef& product) const {
    return FindOr<int64_t>(WhenCoolDown, product, 0);
}

int32_t ShopManager::GetCdDecrease(const ProductRef& product) const {
    return FindOr<int32_t>(DecreaseCdAds, product, 0);
}

bool ShopManager::TryGetLimit(const ProductRef& product, int32_t& limit, int32_t& remaining) const {
    limit = FindOr<int32_t>(Limit, product, 0);
    // The count is read only past this test, so an empty product returns false here instead of
    // raising ArgumentError.
    if (limit == 0) {
        remaining = 0;
        return false;
    }
    // Subtracted in 64 bits: limit 2147483647 with count -1 gives 2147483648, clamped below to
    // 2147483647. Limit 3 with count 5 gives -2, so remaining can be negative.
    int64_t left = static_cast<int64_t>(limit) - GetBuyCount(product);
    remaining = static_cast<int32_t>(left < INT32_MIN ? INT32_MIN : left > INT32_MAX ? INT32_MAX : left);
    return true;
}

namespace {
std::optional<std::vector<CsvRow>>& RewardAdRows() {
    static std::optional<std::vector<CsvRow>> rows;
    return rows;
}
}  // namespace

const std::vector<CsvRow>& ShopManager::RewardAdCsv() {
    auto& rows = RewardAdRows();
    // A read without rows still fills the optional, so the file is not tried again until
    // ForgetRewardAdCsv.
    if (!rows) rows = CsvReader::ReadRows("Ad/adInfo.csv", 1);
    return *rows;
}

void ShopManager::ForgetRewardAdCsv() {
    // Destroys the vector, so a reference taken from RewardAdCsv earlier must not be used
    // afterwards.
    RewardAdRows().reset();
}
