/*
 * Turns item ids and quality numbers into sprites, and reports the fragments a unit holds and
 * needs. Lookups that build their own sprite name go through Named, which yields nothing for a
 * missing atlas or sprite, and Show turns that nothing into an empty image. TryGetFragmentNeed
 * stands apart: it reads the stored fragments and the unit's unlock and star state.
 */
#include "ui/cards/soldier_view_utils.h"

#include "core/config/config_data.h"
#include "core/config/fragment_mapper.h"
#include "core/media/sprite_atlas_manager.h"
#include "core/player/combat_unit_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "ui/bonus/game_bonus_views.h"

namespace {

std::optional<qf::UISpriteName> Named(std::string_view atlasName, std::string name) {
    auto atlas = SpriteAtlasManager::Instance().GetSpriteAtlas(atlasName);
    if (!atlas || !atlas->GetSprite(name)) return std::nullopt;
    return qf::UISpriteName{std::move(atlas), std::move(name)};
}

}  // namespace

std::optional<qf::UISpriteName> SoldierViewUtils::GetSprite(const std::string& soldierId, ImageType type) {
    if (type == ImageType::Portrait) {
        const ItemData* row = ConfigData::Instance().itemDatas.Find(soldierId);
        // A hero whose portrait is missing yields none here and does not fall back to the item's
        // icon. Soldiers and unknown ids do go on to the icon lookup below.
        if (row && row->enumType == "HeroItem") return Named("HeroView", "hero_icon_" + row->enumName);
    }
    if (type == ImageType::Fragment) return GameBonusIconMapping::GetIcon(FragmentMapper::GetFragmentId(soldierId));
    return GameBonusIconMapping::GetIcon(soldierId);
}

std::optional<qf::UISpriteName> SoldierViewUtils::GetCardFrame(int32_t quality) {
    return Named(kQualityAtlas, "soldier_quality_frame_q" + std::to_string(quality));
}

std::optional<qf::UISpriteName> SoldierViewUtils::GetCardTextBackground(int32_t quality) {
    return Named(kQualityAtlas, "soldier_quality_q" + std::to_string(quality));
}

void SoldierViewUtils::Show(qf::UIImage& image, const std::optional<qf::UISpriteName>& sprite) {
    if (sprite)
        image.SetSprite(sprite->atlas, sprite->name);
    else
        image.ClearSprite();
}

bool TryGetFragmentNeed(const std::string& itemId, int32_t& count, int32_t& need) {
    // Soldiers and heroes share the stored entries and the rules; the soldier manager answers for both.
    const CombatUnitDataManager& units = SoldierDataManager::Instance();
    // Set before the early returns, so a caller can show the held count even when the result is
    // false.
    count = PrefsDataManager::Instance().GetChip(itemId);
    need = 0;
    // Only soldiers and heroes collect fragments.
    const ItemData* row = ConfigData::Instance().itemDatas.Find(itemId);
    if (!row || (row->enumType != "DrawItem" && row->enumType != "HeroItem")) return false;
    // Both tests are needed: a locked unit still has its unlock to collect for, whatever its star
    // says.
    if (units.IsItemUnlocked(itemId) && units.IsTopStar(itemId)) return false;
    units.GetChipCountNeedRatio(itemId, count, need);
    return true;
}
