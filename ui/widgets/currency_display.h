#pragma once
// A currency icon and an amount: a price its owner sets, or the player's balance of one currency.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/player/currency.h"
#include "core/player/currency_id.h"
#include "core/player/player_assets_manager.h"
#include "engine/object/component.h"
#include "engine/ui/graphic.h"

class CurrencyDisplay : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CurrencyDisplay";

    qf::Ref<qf::UIImage> image;
    qf::Ref<qf::UIText> text;
    CurrencyId currencyId = CurrencyId::Gold;
    bool bigIcon = false;
    // May be negative (a price); the absolute value is shown.
    int64_t count = 0;
    // Follows the player's balance of currencyId.
    bool autoUpdate = false;
    std::string prefix;

    // Both redraw at once.
    void SetCurrency(const Currency& c);
    void SetCount(int64_t c);

    template <class V>
    void Describe(V& v) {
        v("image", image);
        v("text", text);
        v("currencyId", currencyId);
        v("bigIcon", bigIcon);
        v("count", count);
        v("autoUpdate", autoUpdate);
        v("prefix", prefix);
    }
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void Refresh();
    std::optional<CurrencyId> _lastCurrencyId;
    int64_t _lastCount = -1;
    std::optional<PlayerAssetsManager::AssetChangedEvent::Token> token_;
};
