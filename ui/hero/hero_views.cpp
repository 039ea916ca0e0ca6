/*
 * Writes a hero's skill texts and the content of the star-up popup. The popup's SetData creates
 * one block per skill, has SkillDescription compare the level below the current star with the star
 * itself, and hands the two fighting capacities to a TextAnimation. Skill texts are templates: the
 * placeholders are first wrapped in colour tags and the numbers put in last, so the order of the
 * ReplaceAll calls matters.
 */
#include "ui/hero/hero_views.h"

#include <algorithm>
#include <string>

#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/media/sprite_atlas_manager.h"
#include "core/player/hero_data_manager.h"
#include "engine/base/text.h"
#include "engine/object/object.h"
#include "ui/cards/soldier_view_utils.h"
#include "ui/widgets/color_string_utils.h"

namespace {

// Every exact occurrence of `from`, left to right; nothing else of the text is read as a placeholder.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    size_t at = 0;
    // from must not be empty: an empty search string matches at every position and the loop would
    // not end.
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Goes on behind the inserted text. A replacement may itself contain the placeholder, as
        // the calls below do with {0}, and would otherwise be found again without end.
        at += to.size();
    }
    return text;
}

void ShowSkillIcon(qf::UIImage* image, const std::string& name) {
    if (!image) return;
    auto atlas = SpriteAtlasManager::Instance().GetSpriteAtlas("HeroView");
    if (atlas && atlas->GetSprite(name))
        image->SetSprite(atlas, name);
    else
        image->ClearSprite();
}

}  // namespace

void SkillDescription::SetData(HeroItem hero, int32_t skillId, int32_t oldLevel, int32_t newLevel) {
    const ConfigData& config = ConfigData::Instance();
    const SkillData* oldRow = config.GetSkillData(skillId, oldLevel);
    const SkillData* newRow = config.GetSkillData(skillId, newLevel);
    // With both rows present the name, icon and description come from the old one, while the shown
    // value comes from the new row's effect.
    const SkillData* shown = oldRow ? oldRow : newRow;
    if (!shown) return;

    if (qf::UIText* t = skillName.tryGet()) t->SetText(shown->skillName);
    // Levels 2 and 3 show Lv3; the higher level is shown even when its row is missing.
    if (qf::UIText* t = 技能等级.tryGet()) t->SetText("Lv" + std::to_string(std::max(oldLevel, newLevel)));
    ShowSkillIcon(icon.tryGet(), shown->skillIcon);

    const float attack = static_cast<float>(HeroDataManager::Instance().GetAttack(ItemMapper::GetItemId(hero)));
    const SkillEffectData* oldEffect = oldRow ? config.GetSkillEffect(oldRow->effectID) : nullptr;
    const SkillEffectData* newEffect = newRow ? config.GetSkillEffect(newRow->effectID) : nullptr;

    // The placeholder itself is wrapped in the colour tag, so a later plain replacement puts the
    // number inside the tag.
    const std::string value = ColorStringUtils::GetColorString("{0}", 数值的颜色);
    std::string result;
    if (oldRow && oldEffect && newEffect) {
        // The increase mark sits inside the value's colour tag.
        std::string tmpl = ReplaceAll(shown->description, "{0}", value);
        tmpl = ReplaceAll(tmpl, "{0}", "{0}" + ColorStringUtils::GetColorString("({1}↑)", 提升数值的颜色));
        const float shownValue = (newEffect->value + 1) * attack;
        const float increase = (newEffect->value + 1 - oldEffect->value) * attack;
        result = ReplaceAll(ReplaceAll(tmpl, "{0}", qf::FormatFloat(shownValue)), "{1}", qf::FormatFloat(increase));
    } else {
        // One side is missing: the side that exists, without an increase.
        const SkillEffectData* effect = oldRow ? oldEffect : newEffect;
        // Name, level and icon are already set by now; without the effect row the description text
        // alone stays as it was.
        if (!effect) return;
        // The effect value is a bonus on top of the full attack: 0.5 at attack 200 gives (0.5 + 1)
        // * 200 = 300.
        result = ReplaceAll(ReplaceAll(shown->description, "{0}", value), "{0}",
                            qf::FormatFloat((effect->value + 1) * attack));
    }
    if (qf::UIText* t = text.tryGet()) t->SetText(result);
}

void 英雄升星View::SetData(HeroItem heroItem) {
    HeroDataManager& heroes = HeroDataManager::Instance();
    const std::string itemId = ItemMapper::GetItemId(heroItem);
    const int32_t star = heroes.GetHeroStarLevel(heroItem);
    if (skillDescriptionPre) {
        // Without a container the blocks go directly under this view's own object.
        qf::Object* parent = 技能容器.tryGet() ? 技能容器.tryGet() : &object();
        for (const SkillData& skill : heroes.GetSkills(heroItem, star)) {
            qf::Object& block = qf::Instantiate(*skillDescriptionPre, parent);
            // The star doubles as the skill level: at star 3 the block compares levels 2 and 3. If
            // the lower level has no row, the block shows the current one without an increase.
            if (auto* d = block.FindInChildren<SkillDescription>(true)) d->SetData(heroItem, skill.skillID, star - 1, star);
        }
    }
    if (qf::UIImage* portrait = 图像.tryGet())
        SoldierViewUtils::Show(*portrait, SoldierViewUtils::GetSprite(itemId, SoldierViewUtils::ImageType::Portrait));
    const int32_t level = heroes.GetHeroLevel(heroItem);
    const int64_t before = heroes.GetFightingCapacity(itemId, level, star - 1);
    const int64_t after = heroes.GetFightingCapacity(itemId, level, star);
    if (qf::UIText* t = 老战力.tryGet()) t->SetText(std::to_string(before));
    if (qf::UIText* t = 新战力.tryGet()) t->SetText(std::to_string(after));
    // The label already holds the final number, so it is right even without the animation. F0
    // keeps the count to whole numbers: from 1000 to 1300 it reads 1150 after 0.3 seconds.
    if (TextAnimation* count = 新战力动画.tryGet())
        count->NumberUpAnimation(static_cast<float>(before), static_cast<float>(after), kCountSeconds, "F0",
                                 TextAnimation::TextEffect::None);
}
