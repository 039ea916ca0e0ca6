/*
 * Covers balances in the key-value store and the change events the wallet sends out. Each wallet
 * test opens a memory store first, because the wallet is one shared instance that reads and writes
 * whichever store is current. A change is checked, written and then announced, and most tests look
 * at one link of that chain. The last test covers the arithmetic of Currency without a store.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/player/currency.h"
#include "core/player/player_assets_manager.h"
#include "engine/base/errors.h"
#include "engine/content/kv_store.h"
#include "engine/base/log.h"

namespace {

// One announcement as a subscriber received it.
struct Seen {
    Currency change;
    std::string reason;
};

// Subscribes for the scope of a test.
class Recorder {
public:
    Recorder() {
        // The handler keeps a pointer to this object, so a Recorder must stay where it was built
        // and must unsubscribe before it goes.
        token_ =
            PlayerAssetsManager::Instance().AssetEvent.Add([this](const Currency& change, const std::string& reason) {
                seen.push_back({change, reason});
            });
    }
    // The wallet outlives the test; without this removal, later changes would call into a dead
    // object.
    ~Recorder() { PlayerAssetsManager::Instance().AssetEvent.Remove(token_); }
    std::vector<Seen> seen;

private:
    PlayerAssetsManager::AssetChangedEvent::Token token_;
};

// Currency holds its id as a plain number, so the enum values are converted once here. Gold is 0
// and Diamond is 1, as the stored keys show.
constexpr int32_t kGold = static_cast<int32_t>(CurrencyId::Gold);
constexpr int32_t kDiamond = static_cast<int32_t>(CurrencyId::Diamond);

TEST(WalletTest, BalancesAreDecimalTextUnderCurrencyKeys) {
    qf::ScopedMemoryStore store;
    auto& wallet = PlayerAssetsManager::Instance();
    EXPECT_EQ(wallet.GetFinancial(CurrencyId::Gold), 0);
    EXPECT_EQ(wallet.GetFinancial(CurrencyId::Diamond), 0);
    // Reading a balance that was never written gives 0 and does not create the key.
    EXPECT_FALSE(store->HasKey("Currency:0"));

    EXPECT_EQ(wallet.ChangeFinancial(Currency{kGold, 30}, "通关"), 30);
    // Nine billion does not fit in 32 bits, so this fails if any step narrows the amount.
    EXPECT_EQ(wallet.ChangeFinancial(Currency{kDiamond, 9000000000LL}, "GM"), 9000000000LL);
    EXPECT_EQ(*store->GetString("Currency:0"), "30");
    EXPECT_EQ(*store->GetString("Currency:1"), "9000000000");
    EXPECT_EQ(PlayerAssetsManager::GetKey(7), "Currency:7");
    // Any other id names a separate balance.
    EXPECT_EQ(wallet.ChangeFinancial(Currency{7, 1}, "x"), 1);
    EXPECT_EQ(wallet.GetFinancial(kGold), 30);
}

TEST(WalletTest, SpendingDownToZeroIsAllowedAndOneMoreIsRefused) {
    qf::ScopedMemoryStore store;
    auto& wallet = PlayerAssetsManager::Instance();
    wallet.ChangeFinancial(Currency{kGold, 30}, "通关");
    // Subscribed after the first deposit, so that deposit is not among the changes seen.
    Recorder recorder;
    qf::ScopedLogCapture log;

    // The -1 is the refusal code and not the balance. It merely coincides here with 30 - 31;
    // larger debts are answered with -1 as well.
    EXPECT_EQ(wallet.ChangeFinancial(Currency{kGold, 31}.Inverted(), "升级"), -1);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Info, "不能欠债哦"));
    EXPECT_EQ(wallet.GetFinancial(kGold), 30);
    // A refused change is neither written nor announced.
    EXPECT_TRUE(recorder.seen.empty());

    EXPECT_EQ(wallet.ChangeFinancial(Currency{kGold, -30}, "升级"), 0);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].change, (Currency{kGold, -30}));
    EXPECT_EQ(recorder.seen[0].reason, "升级");
    EXPECT_EQ(*store->GetString("Currency:0"), "0");

    // A zero change is written and announced like any other.
    EXPECT_EQ(wallet.ChangeFinancial(Currency{kGold, 0}, "GM"), 0);
    EXPECT_EQ(recorder.seen.size(), 2u);
}

TEST(WalletTest, SubscribersHearTheChangeAsAsked) {
    qf::ScopedMemoryStore store;
    auto& wallet = PlayerAssetsManager::Instance();
    wallet.ChangeFinancial(Currency{kGold, 5}, "x");
    std::vector<std::string> calls;
    auto handler = [&](const Currency& change, const std::string& reason) {
        calls.push_back(std::to_string(change.id) + "/" + std::to_string(change.amount) + "/" + reason);
    };
    // Adding the same handler twice makes two subscriptions with a token each, so both run and
    // each is removed by itself. Removing a token a second time returns false.
    auto first = wallet.AssetEvent.Add(handler);
    auto second = wallet.AssetEvent.Add(handler);
    wallet.ChangeFinancial(Currency{kGold, 100000}, "GM");
    // The event carries the requested change of 100000, not the new balance of 100005.
    EXPECT_EQ(calls, (std::vector<std::string>{"0/100000/GM", "0/100000/GM"}));
    EXPECT_TRUE(wallet.AssetEvent.Remove(second));
    EXPECT_FALSE(wallet.AssetEvent.Remove(second));
    calls.clear();
    wallet.ChangeFinancial(Currency{kGold, 1}, "GM");
    EXPECT_EQ(calls.size(), 1u);
    // The handler refers to the local list of calls, so it must be gone before the test returns.
    wallet.AssetEvent.Remove(first);
}

TEST(WalletTest, AFailingSubscriberStopsTheRestAfterTheWrite) {
    qf::ScopedMemoryStore store;
    auto& wallet = PlayerAssetsManager::Instance();
    int later = 0;
    // Subscribers run in the order they were added, and an exception from one passes out through
    // ChangeFinancial. By then the balance is already stored, so the caller sees an error although
    // the 10 has been credited.
    auto failing = wallet.AssetEvent.Add([](const Currency&, const std::string&) { throw qf::ArgumentError("boom"); });
    auto counting = wallet.AssetEvent.Add([&](const Currency&, const std::string&) { ++later; });
    EXPECT_THROW(wallet.ChangeFinancial(Currency{kGold, 10}, "x"), qf::ArgumentError);
    EXPECT_EQ(wallet.GetFinancial(kGold), 10);
    EXPECT_EQ(later, 0);
    // Left in place, the throwing handler would break each later test that changes a balance.
    wallet.AssetEvent.Remove(failing);
    wallet.AssetEvent.Remove(counting);
}

TEST(WalletTest, ChangesBeyondSixtyFourBitsAreRefused) {
    qf::ScopedMemoryStore store;
    auto& wallet = PlayerAssetsManager::Instance();
    const int64_t max = std::numeric_limits<int64_t>::max();
    wallet.ChangeFinancial(Currency{kGold, max - 1}, "x");
    Recorder recorder;
    qf::ScopedLogCapture log;
    // max - 1 plus 2 is one past the largest value. It is refused like a debt, with the same log
    // line, in place of wrapping to a negative balance; adding 1 lands exactly on the limit and is
    // accepted.
    EXPECT_EQ(wallet.ChangeFinancial(Currency{kGold, 2}, "x"), -1);
    EXPECT_TRUE(log->Contains("不能欠债哦"));
    EXPECT_EQ(wallet.GetFinancial(kGold), max - 1);
    EXPECT_EQ(wallet.ChangeFinancial(Currency{kGold, 1}, "x"), max);
    EXPECT_EQ(*store->GetString("Currency:0"), "9223372036854775807");
    // A spending larger than any balance is simply a debt.
    EXPECT_EQ(wallet.ChangeFinancial(Currency{kDiamond, std::numeric_limits<int64_t>::min()}, "x"), -1);
    EXPECT_EQ(recorder.seen.size(), 1u);
}

TEST(WalletTest, AnUnreadableStoredBalanceIsAnErrorAndIsKept) {
    qf::ScopedMemoryStore store;
    store->SetString("Currency:0", "12a");
    auto& wallet = PlayerAssetsManager::Instance();
    // The leading 12 is not taken as the balance. Unlike an unreadable formation, the text is not
    // reset either.
    EXPECT_THROW(wallet.GetFinancial(kGold), qf::FormatError);
    // The old balance is read before anything is written, so the error leaves the stored text as
    // it was.
    EXPECT_THROW(wallet.ChangeFinancial(Currency{kGold, 5}, "x"), qf::FormatError);
    EXPECT_EQ(*store->GetString("Currency:0"), "12a");
}

TEST(CurrencyTest, InvertedAndMultiply) {
    EXPECT_EQ((Currency{kDiamond, -5}.Multiply(3)), (Currency{kDiamond, -15}));
    EXPECT_EQ((Currency{kGold, 0}.Inverted()), (Currency{kGold, 0}));
    EXPECT_EQ((Currency{kGold, 40}.Inverted()), (Currency{kGold, -40}));
    EXPECT_EQ((Currency{kGold, 3000000000LL}.Multiply(3)), (Currency{kGold, 9000000000LL}));
    // The smallest 64-bit value has no positive counterpart, so negating it has to throw.
    EXPECT_THROW((Currency{kGold, std::numeric_limits<int64_t>::min()}.Inverted()), qf::OverflowError);
    EXPECT_THROW((Currency{kGold, std::numeric_limits<int64_t>::max()}.Multiply(2)), qf::OverflowError);
}

}  // namespace
