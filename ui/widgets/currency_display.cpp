#include "ui/widgets/currency_display.h"

#include "core/config/game_config.h"
#include "engine/content/resources.h"

void CurrencyDisplay::SetCurrency(const Currency& c) {
    count = c.amount;
    currencyId = static_cast<CurrencyId>(c.id);
    Refresh();  // at once, also while the display is hidden
}

void CurrencyDisplay::SetCount(int64_t c) {
    count = c;
    Refresh();
}

void CurrencyDisplay::OnCreate() {
    if (autoUpdate) {
        count = PlayerAssetsManager::Instance().GetFinancial(currencyId);
        qf::Ref<CurrencyDisplay> self(this);
        token_ = PlayerAssetsManager::Instance().AssetEvent.Add([self](const Currency&, const std::string&) {
            if (CurrencyDisplay* d = self.tryGet()) d->count = PlayerAssetsManager::Instance().GetFinancial(d->currencyId);
        });
    }
    Refresh();
}

void CurrencyDisplay::OnUpdate() { Refresh(); }

void CurrencyDisplay::OnDestroyed() {
    if (token_) PlayerAssetsManager::Instance().AssetEvent.Remove(*token_);
    token_.reset();
}

void CurrencyDisplay::Refresh() {
    if (qf::UIImage* img = image.tryGet(); img && _lastCurrencyId != currencyId) {
        _lastCurrencyId = currencyId;
        auto config = qf::Resources::Load<GameConfig>("Configs/GameConfig");
        const SpriteRef* icon =
            config && config->economyConfig ? config->economyConfig->GetIconRef(currencyId, bigIcon) : nullptr;
        if (icon && icon->Get())
            img->SetSprite(icon->atlas, icon->sprite);
        else
            img->ClearSprite();
    }
    if (qf::UIText* label = text.tryGet(); label && count != _lastCount) {
        _lastCount = count;
        // The magnitude of the one amount without a positive twin is written out as text.
        std::string digits = count == INT64_MIN ? std::string("9223372036854775808")
                                                : std::to_string(count < 0 ? -count : count);
        label->SetText(prefix + digits);
    }
}
