/*
 * Fills a unit card and an unlock portrait from an item id. Both SetData methods look up the
 * item's row, branch on its enumType to reach the soldier or hero record, and turn the quality
 * found there into pictures or a name colour. The card also shows the level and the held
 * fragments, which TryGetFragmentNeed sets against the need of the next step. Widgets are optional
 * references: a missing one is skipped and the rest are still filled.
 */
#include "ui/cards/card_views.h"

#include <cstdint>

#include "core/config/config_data.h"
#include "core/config/draw_item.h"
#include "core/config/game_config.h"
#include "core/config/hero_item.h"
#include "core/config/item_mapper.h"
#include "core/config/job_quality_mapper.h"
#include "core/player/hero_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/content/resources.h"
#include "engine/object/object.h"
#include "ui/cards/soldier_view_utils.h"
#include "ui/bonus/game_bonus_views.h"
#include "core/media/sprite_atlas_manager.h"

namespace {

void Show(const qf::Ref<qf::UIImage>& image, const std::optional<qf::UISpriteName>& sprite) {
    if (qf::UIImage* i = image.tryGet()) SoldierViewUtils::Show(*i, sprite);
}

void SetText(const qf::Ref<qf::UIText>& text, std::string value) {
    if (qf::UIText* t = text.tryGet()) t->SetText(std::move(value));
}

}  // namespace

void ShowCard::SetData(const std::string& itemId) {
    Show(portrait, GameBonusIconMapping::GetIcon(itemId));
    const ItemData& row = ConfigData::Instance().itemDatas.At(itemId);
    // Stays 1 when no soldier or hero record is found, so the frame and background lookups below
    // still have a quality to build a name from.
    int32_t quality = 1;
    if (row.enumType == "DrawItem") {
        if (const SoldierData* soldier =
                SoldierDataManager::Instance().GetSoldierUnitData(ItemMapper::GetEnumName<DrawItem>(itemId))) {
            if (qf::UIImage* j = job.tryGet()) {
                // The hero branch hides this picture, so a card refilled with a soldier has to
                // switch it on again.
                j->object().SetActive(true);
                auto atlas = SpriteAtlasManager::Instance().GetSpriteAtlas("Card");
                std::string name = "job_" + std::to_string(soldier->type);
                // An absent sprite empties the picture; otherwise a refilled card would keep the
                // job of its previous unit.
                if (atlas && atlas->GetSprite(name))
                    j->SetSprite(atlas, name);
                else
                    j->ClearSprite();
            }
            quality = soldier->quality;
            SetText(cardName, soldier->soliderName);
        }
    } else if (row.enumType == "HeroItem") {
        if (const HeroData* hero = HeroDataManager::Instance().GetHeroUnitData(ItemMapper::GetEnumName<HeroItem>(itemId))) {
            if (qf::UIImage* j = job.tryGet()) j->object().SetActive(false);
            quality = hero->quality;
            SetText(cardName, hero->heroName);
        }
    }
    SetText(level, std::to_string(PrefsDataManager::Instance().GetItemLevel(itemId)) + "级");
    Show(qualityFrme, SoldierViewUtils::GetCardFrame(quality));
    Show(qualityBg, SoldierViewUtils::GetCardTextBackground(quality));

    int32_t count = 0, need = 0;
    // count is filled even when this returns false, and the text below relies on that. With 7 held
    // of 10 the dot is off and the text reads 7/10; with 10 of 10 the dot turns on.
    const bool hasNeed = TryGetFragmentNeed(itemId, count, need);
    if (qf::Object* dot = redPoint.tryGet()) dot->SetActive(hasNeed && count >= need);
    if (qf::UIProgressBar* bar = 卡片进度.tryGet()) {
        // At the top star there is nothing left to collect for: a full bar and the count alone.
        bar->SetMax(static_cast<float>(hasNeed ? need : 1));
        bar->SetValue(static_cast<float>(hasNeed ? count : 1), true);
    }
    SetText(卡片进度文字, hasNeed ? std::to_string(count) + "/" + std::to_string(need) : std::to_string(count));
}

void ItemProgressView::SetData(const std::string& itemId) {
    Show(立绘, SoldierViewUtils::GetSprite(itemId, SoldierViewUtils::ImageType::Portrait));
    const ItemData& row = ConfigData::Instance().itemDatas.At(itemId);
    // Stays 0 for an item without a soldier or hero record, and that 0 goes into the quality name
    // and colour lookups.
    int32_t quality = 0;
    if (row.enumType == "DrawItem") {
        if (const SoldierData* s = SoldierDataManager::Instance().GetSoldierUnitData(ItemMapper::GetEnumName<DrawItem>(itemId)))
            quality = s->quality;
    } else if (row.enumType == "HeroItem") {
        if (const HeroData* h = HeroDataManager::Instance().GetHeroUnitData(ItemMapper::GetEnumName<HeroItem>(itemId)))
            quality = h->quality;
    }
    qf::UIText* name = 名称.tryGet();
    if (!name) return;
    name->SetText(row.name + "(" + QualityMapper::GetQualityName(quality) + ")");
    auto config = qf::Resources::Load<GameConfig>("Configs/GameConfig");
    qf::Color color;
    // The config, its quality table and the colour entry may each be absent; the label then keeps
    // the colour it has.
    if (config && config->qualityConfig && config->qualityConfig->TryGetColor(quality, color)) name->color = color;
}
