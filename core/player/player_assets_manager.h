#pragma once
// The wallet: currency balances in the key-value store ("Currency:" + id, the balance as decimal text),
// signed changes with a reason, no debts, and a notification of every applied change.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/player/currency.h"

class PlayerAssetsManager {
public:
    static constexpr std::string_view kTypeName = "PlayerAssetsManager";

    // Subscriber signature: the change as asked (not the new balance) and the caller's reason text.
    using OnAssetChanged = std::function<void(const Currency& change, const std::string& reason)>;

    // The change subscribers. Each Add is one registration (adding the same callable twice makes it run twice);
    // Remove takes the one registration its token names off.
    class AssetChangedEvent {
    public:
        using Token = uint64_t;
        Token Add(OnAssetChanged handler);
        bool Remove(Token token);
        size_t size() const { return handlers_.size(); }
        // Calls every subscriber registered now, in subscription order; a subscriber's exception stops the rest.
        void Invoke(const Currency& change, const std::string& reason) const;

    private:
        std::vector<std::pair<Token, std::shared_ptr<const OnAssetChanged>>> handlers_;
        Token next_ = 1;
    };

    static PlayerAssetsManager& Instance();

    // The balance: the stored decimal text, 0 when there is no entry. A stored text that is not a 64-bit decimal
    // integer throws FormatError naming the key (the entry is left as it is).
    int64_t GetFinancial(int32_t currencyId) const;
    int64_t GetFinancial(CurrencyId currencyId) const;
    // Applies `change.amount` to the balance of `change.id` and answers the new balance. A change that would
    // leave the balance below zero, or outside 64 bits, is refused: the information log "不能欠债哦", nothing
    // written, nobody told, -1 answered. Otherwise the balance is written, then every subscriber is told.
    int64_t ChangeFinancial(const Currency& change, const std::string& extra);
    // "Currency:" + id in decimal.
    static std::string GetKey(int32_t currencyId);

    AssetChangedEvent AssetEvent;
};
