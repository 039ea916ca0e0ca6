/*
 * Linear lookups in the quality colours and currency icons; the first matching entry wins.
 */
#include "core/game_config.h"

bool QualityConfig::TryGetColor(Quality quality, qf::Color& color) const {
    for (const QualityColor& entry : qualityColors)
        if (entry.quality == quality) {
            color = entry.color;
            return true;
        }
    color = qf::Color::black();
    return false;
}

// The result points into `icons`, so it must not outlive this config.
const SpriteRef* EconomyConfig::GetIcon(CurrencyId id, bool big) const {
    for (const IconMap& entry : icons)
        if (entry.id == id) return big && !entry.bigIcon.empty() ? &entry.bigIcon : &entry.smallIcon;
    return nullptr;
}
