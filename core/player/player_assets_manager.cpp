/*
 * Reads, changes and announces currency balances that live as text in the current key-value store.
 * ChangeFinancial is the one writer: it reads the balance, checks the sum, stores it and then
 * invokes AssetEvent. Nothing is cached, so each read parses the stored text again.
 */
#include "core/player/player_assets_manager.h"

#include "core/framework/singleton_registry.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/content/kv_store.h"

PlayerAssetsManager::AssetChangedEvent::Token PlayerAssetsManager::AssetChangedEvent::Add(OnAssetChanged handler) {
    // Tokens count up from 1, and removing a handler does not free its number for reuse.
    const Token token = next_++;
    // Shared ownership lets Invoke copy pointers instead of callables and keeps a handler alive
    // while it runs, even if it removes itself.
    handlers_.emplace_back(token, std::make_shared<const OnAssetChanged>(std::move(handler)));
    return token;
}

bool PlayerAssetsManager::AssetChangedEvent::Remove(Token token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->first == token) {
            handlers_.erase(it);
            return true;
        }
    }
    return false;
}

void PlayerAssetsManager::AssetChangedEvent::Invoke(const Currency& change, const std::string& reason) const {
    // A snapshot: subscribers that add or remove subscribers affect the next change, not this one.
    const auto snapshot = handlers_;
    for (const auto& [token, handler] : snapshot) {
        if (*handler) (*handler)(change, reason);
    }
}

PlayerAssetsManager& PlayerAssetsManager::Instance() {
    return SingletonSlot<PlayerAssetsManager>::Get([] { return new PlayerAssetsManager(); });
}

std::string PlayerAssetsManager::GetKey(int32_t currencyId) {
    return "Currency:" + std::to_string(currencyId);
}

int64_t PlayerAssetsManager::GetFinancial(int32_t currencyId) const {
    auto& store = qf::Store::current();
    const std::string key = GetKey(currencyId);
    // Only a missing entry counts as 0; an entry that exists has to parse.
    if (!store.HasKey(key)) return 0;
    const std::string text = store.GetString(key, std::string()).value_or(std::string());
    int64_t balance = 0;
    if (!qf::TryParseInt64(text, balance)) {
        throw qf::FormatError(key + ": stored balance \"" + text + "\" is not a decimal integer");
    }
    return balance;
}

int64_t PlayerAssetsManager::GetFinancial(CurrencyId currencyId) const {
    return GetFinancial(static_cast<int32_t>(currencyId));
}

int64_t PlayerAssetsManager::ChangeFinancial(const Currency& change, const std::string& extra) {
    const int64_t balance = GetFinancial(change.id);
    int64_t updated = 0;
    // With a balance of 100, a change of -100 gives 0 and passes, while -150 gives -50 and is
    // refused. Accepted balances are never negative, so -1 is unambiguous as the refusal.
    if (__builtin_add_overflow(balance, change.amount, &updated) || updated < 0) {
        qf::Log::Info("不能欠债哦");
        return -1;
    }
    qf::Store::current().SetString(GetKey(change.id), std::to_string(updated));
    // Comes after the write, so subscribers read the new balance; an exception from one leaves the
    // change stored.
    AssetEvent.Invoke(change, extra);
    return updated;
}
