/*
 * Runs purchases paid for by watching a rewarded ad, with cool-downs, buy counts and limits per
 * product. The Register methods fill tables keyed by product, and a product needs a placement
 * there before BuyCard can succeed. BuyCard shows the ad and then polls ShowAdResult, which the ad
 * event handlers fill under the event's extra text; the purchase goes on once that text equals its
 * placement. Cool-down ends and buy counts are kept in the key-value store under keys from
 * GetKeyPrefix, and cool-down ends are mirrored in WhenCoolDown.
 */
#include "economy/shop/shop_manager.h"

#include <cstdint>
#include <optional>

#include "ads/ad_manager.h"
#include "ads/analytics/ad_report_events.h"
#include "ads/kit/ads_events.h"
#include "core/framework/singleton_registry.h"
#include "core/framework/time_utils.h"
#include "engine/base/log.h"
#include "engine/base/errors.h"
#include "engine/base/text.h"
#include "engine/content/kv_store.h"

namespace {
// Uses find rather than operator[], so asking about an unregistered product adds no entry to the
// table.
template <class V>
V FindOr(const ProductTable<V>& table, const ProductRef& product, V fallback) {
    auto it = table.find(product);
    return it == table.end() ? fallback : it->second;
}

// Merges rather than replaces: products already in the table but not in `from` keep their values.
// Empty products are skipped, since GetKeyPrefix would throw for them later.
template <class V>
void CopyInto(ProductTable<V>& table, const ProductTable<V>& from) {
    for (const auto& [product, value] : from)
        if (product) table[product] = value;
}
}  // namespace

ShopManager& ShopManager::Instance() {
    return SingletonSlot<ShopManager>::Get([] { return new ShopManager(); });
}

// The table is read before the handlers are subscribed. If the read throws, the destructor does
// not run, and handlers subscribed earlier would keep a dangling `this`.
ShopManager::ShopManager() {
    RewardAdCsv();  // read with the class's first use; a broken table refuses it
    EnsureAdHandlers();
}

// The handlers capture `this`, so they must go before the object does. The names have to match
// those used in EnsureAdHandlers.
ShopManager::~ShopManager() {
    AdsEvents::OnRewardedVideoGotRewardEvent.Unsubscribe({this, "OnGotReward"});
    AdsEvents::OnRewardedVideoClosedEvent.Unsubscribe({this, "OnClosed"});
    AdsEvents::OnRewardedVideoFailedToPlayEvent.Unsubscribe({this, "OnFailedToPlay"});
}

// Counting first makes repeated calls harmless: a handler still present is not doubled, and one
// that was dropped is added again. BuyCard relies on this before each ad.
void ShopManager::EnsureAdHandlers() {
    if (AdsEvents::OnRewardedVideoGotRewardEvent.Count({this, "OnGotReward"}) == 0)
        AdsEvents::OnRewardedVideoGotRewardEvent.Subscribe(
            {this, "OnGotReward"}, [this](const AdText&, const AdText& extra) { OnGotReward(extra); });
    if (AdsEvents::OnRewardedVideoClosedEvent.Count({this, "OnClosed"}) == 0)
        AdsEvents::OnRewardedVideoClosedEvent.Subscribe({this, "OnClosed"},
                                                        [this](const AdText&, const AdText& extra) { OnClosed(extra); });
    if (AdsEvents::OnRewardedVideoFailedToPlayEvent.Count({this, "OnFailedToPlay"}) == 0)
        AdsEvents::OnRewardedVideoFailedToPlayEvent.Subscribe(
            {this, "OnFailedToPlay"},
            [this](const AdText&, const AdText&, const AdText& extra) { OnFailedToPlay(extra); });
}

// Overwrites a false left by an earlier close, which helps only if BuyCard has not read that false
// yet.
void ShopManager::OnGotReward(const std::optional<std::string>& extra) {
    qf::Log::Info("ShopManager. AdsEventsOnOnRewardedVideoGotRewardEvent: " + extra.value_or(""));
    if (extra) ShowAdResult[*extra] = true;
}

void ShopManager::OnClosed(const std::optional<std::string>& extra) {
    qf::Log::Info("ShopManager. AdsEventsOnOnRewardedVideoClosedEvent: " + extra.value_or(""));
    if (extra) ShowAdResult.try_emplace(*extra, false);  // a reward that came first stays
}

void ShopManager::OnFailedToPlay(const std::optional<std::string>& extra) {
    qf::Log::Info("ShopManager. AdsEventsOnOnRewardedVideoFailedToPlayEvent: " + extra.value_or(""));
    if (extra) ShowAdResult[*extra] = false;
}

// For example, UpgradeInk with prefix "BuyCount" gives "ShopManager.BuyCount.墨水". The key holds
// the title, so renaming a product loses its stored entries, and two products with one title would
// share them.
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
    // Reads the ends of all registered products again, not just the new ones. SetWhenCoolDown
    // writes memory and store together, so ends set through it survive the re-read.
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

// Only the limit goes; the stored buy count stays and applies again if a limit is registered
// later.
void ShopManager::ClearLimit(const ProductRef& product) {
    Limit.erase(product);
}

void ShopManager::IncreaseBuyCount(const ProductRef& product) {
    const int32_t count = GetBuyCount(product);
    // The count stops at INT32_MAX instead of overflowing.
    qf::Store::current().SetInt(GetKeyPrefix(product, "BuyCount"), count == INT32_MAX ? count : count + 1);
}

// Positive while the cool-down runs, 0 or negative once it is over: an end of 1000 at time 940
// leaves 60. A product without an entry has end 0, which lies in the past.
int32_t ShopManager::GetCdRemaining(const ProductRef& product) const {
    const int64_t end = GetWhenCoolDown(product);
    const int64_t now = TimeUtils::GetTimestampSeconds();
    // Both are far inside 64 bits in practice; a stored end near the limits must not overflow the subtraction.
    int64_t left = 0;
    // The subtraction can overflow only when the two signs differ, so the sign of `end` tells
    // which limit was passed.
    if (__builtin_sub_overflow(end, now, &left)) left = end < 0 ? INT64_MIN : INT64_MAX;
    return static_cast<int32_t>(left < INT32_MIN ? INT32_MIN : left > INT32_MAX ? INT32_MAX : left);
}

void ShopManager::SetWhenCoolDown(const ProductRef& product, int64_t time) {
    // Built first because it throws for an empty product; the map is then still untouched.
    const std::string key = GetKeyPrefix(product, "WhenCoolDown");
    WhenCoolDown[product] = time;
    qf::Store::current().SetString(key, std::to_string(time));
}

// A product with no registered cool-down time gets an end of now, which GetCdRemaining already
// reports as over.
void ShopManager::UpdateWhenCoolDown(const ProductRef& product) {
    SetWhenCoolDown(product, qf::CheckedAdd64(TimeUtils::GetTimestampSeconds(), GetCdTime(product)));
}

// With an end of 1000, a cut of 300 stores 700, while a cut of 1200 would give -200 and stores 0.
// A product that has no cut throws, so BuyCard checks for one before it shows the ad.
void ShopManager::DecreaseWhenCoolDown(const ProductRef& product) {
    const int32_t cut = GetCdDecrease(product);
    if (cut == 0) throw qf::InvalidOperationError((product ? product->title : std::string()) + "不支持缩减CD");
    auto it = WhenCoolDown.find(product);
    if (it == WhenCoolDown.end()) return;
    int64_t end = 0;
    if (__builtin_sub_overflow(it->second, static_cast<int64_t>(cut), &end)) end = 0;
    SetWhenCoolDown(product, end < 0 ? 0 : end);
}

// A routine that yields Waiting on each resume until the ad is answered, then yields the final
// result once. The callback runs after that last yield, so the caller must resume once more for it
// to fire. Both parameters are taken by value because the routine outlives the call that made it.
qf::ValueRoutine<ShopManager::BuyResult> ShopManager::BuyCard(ProductRef product,
                                                               std::function<void(BuyResult)> callback) {
    EnsureAdHandlers();
    std::optional<BuyResult> result;
    bool decreaseCd = false;
    // During a cool-down the purchase fails before any ad is shown, unless the product has a cut;
    // then the ad is shown to shorten the wait.
    if (GetCdRemaining(product) > 0) {
        if (GetCdDecrease(product) != 0)
            decreaseCd = true;
        else
            result = BuyResult::Fail;
    }
    std::string placement;
    if (!result) {
        if (auto found = GetPlacement(product))
            placement = *found;
        else
            result = BuyResult::Fail;
    }
    if (!result) {
        // Removes the answer of an earlier ad at this placement, which would otherwise settle this
        // purchase at once. It must happen before ShowReward, because an event raised during that
        // call would be erased too.
        ShowAdResult.erase(placement);
        AdManager* ads = AdManager::GetInstance();
        if (!ads) qf::Log::Error("ShopManager: no ad facade to show the ad of " + product->title);
        const AdManager::ShowAdResult shown = ads ? ads->ShowReward(placement) : AdManager::ShowAdResult::Failed;
        // No event is awaited for a skipped ad. The cool-down and buy count change only on the
        // path where a reward was reported.
        if (shown == AdManager::ShowAdResult::Skipped) {
            result = BuyResult::Success;
        } else if (shown == AdManager::ShowAdResult::Failed) {
            result = BuyResult::Fail;
        } else {
            for (;;) {
                // Looked up afresh on each pass, since the handlers and other purchases can change
                // the map while this routine is suspended.
                auto it = ShowAdResult.find(placement);
                if (it == ShowAdResult.end()) {
                    LastBuyResult = BuyResult::Waiting;
                    co_yield BuyResult::Waiting;
                    continue;
                }
                if (!it->second) {
                    qf::Log::Info("ShopManager. BuyResult.Fail: " + product->title);
                    result = BuyResult::Fail;
                } else if (decreaseCd) {
                    DecreaseWhenCoolDown(product);
                    qf::Log::Info("ShopManager. DecreaseWhenCoolDown: " + product->title);
                    // The ad paid for the shorter cool-down, not for the product, so the caller
                    // must not hand anything over and the buy count stays.
                    result = BuyResult::Fail;
                } else {
                    UpdateWhenCoolDown(product);
                    IncreaseBuyCount(product);
                    qf::Log::Info("ShopManager. BuyResult.Success: " + product->title);
                    result = BuyResult::Success;
                }
                break;
            }
        }
    }
    // Every path above has set a result by now; the waiting loop is left only after one is
    // assigned.
    LastBuyResult = *result;
    co_yield *result;
    // This purchase's own result: LastBuyResult may already hold another purchase's.
    if (callback) callback(*result);
}

void ShopManager::OnCardShown(const ProductRef& product) {
    auto placement = GetPlacement(product);
    // A product without a registered ad has nothing to report.
    if (!placement) return;
    AdReportEvents::AdButtonShow record;
    record.rewardAdId = *placement;
    record.ReportGuarded();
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

// A limit of 0 counts as no limit, the same as an unregistered product. The remainder can be
// negative: a limit of 5 registered after 7 purchases gives -2 and still returns true. BuyCard
// does not consult the limit itself.
bool ShopManager::TryGetLimit(const ProductRef& product, int32_t& limit, int32_t& remaining) const {
    limit = FindOr<int32_t>(Limit, product, 0);
    if (limit == 0) {
        remaining = 0;
        return false;
    }
    int64_t left = static_cast<int64_t>(limit) - GetBuyCount(product);
    remaining = static_cast<int32_t>(left < INT32_MIN ? INT32_MIN : left > INT32_MAX ? INT32_MAX : left);
    return true;
}

namespace {
// A function-local static is built on first use, so it does not depend on the initialization order
// of other files.
std::optional<std::vector<CsvRow>>& RewardAdRows() {
    static std::optional<std::vector<CsvRow>> rows;
    return rows;
}
}  // namespace

// The rows are cached until ForgetRewardAdCsv runs, and the next call reads the table again. If
// the read throws, the cache stays empty and a later call retries.
const std::vector<CsvRow>& ShopManager::RewardAdCsv() {
    auto& rows = RewardAdRows();
    if (!rows) {
        RegisterSingleton(&ForgetRewardAdCsv);
        rows = CsvReader::ReadRows("Ad/adInfo.csv", 1);
    }
    return *rows;
}

// References returned earlier by RewardAdCsv are invalid after this, so callers should not keep
// them.
void ShopManager::ForgetRewardAdCsv() {
    RewardAdRows().reset();
}
