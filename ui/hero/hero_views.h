#pragma once
// A hero skill's text block (name, level, values with their increase) and the content of the hero star-up popup.
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/config/hero_item.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/ui/graphic.h"
#include "ui/bonus/text_animation.h"

class SkillDescription : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "SkillDescription";

    qf::Ref<qf::UIImage> icon;
    qf::Ref<qf::UIText> skillName;
    qf::Ref<qf::UIText> text;
    qf::Ref<qf::UIText> 技能等级;  // optional
    qf::Color 提升数值的颜色 = qf::Color::green();
    qf::Color 数值的颜色 = qf::Color::white();

    // The skill at oldLevel against newLevel for the hero's current attack. Missing rows never throw: without the
    // old row the new one is shown without an increase; without the new row or an effect row the old value is
    // shown without one; with neither the block keeps what it shows.
    void SetData(HeroItem hero, int32_t skillId, int32_t oldLevel, int32_t newLevel);

    template <class V>
    void Describe(V& v) {
        v("icon", icon);
        v("skillName", skillName);
        v("text", text);
        v("技能等级", 技能等级);
        v("提升数值的颜色", 提升数值的颜色);
        v("数值的颜色", 数值的颜色);
    }
};

class 英雄升星View : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "英雄升星View";
    static constexpr float kCountSeconds = 0.6f;

    qf::Ref<qf::Object> 技能容器;
    std::shared_ptr<const qf::Template> skillDescriptionPre;
    qf::Ref<qf::UIImage> 图像;
    qf::Ref<qf::UIText> 老战力;
    qf::Ref<qf::UIText> 新战力;
    qf::Ref<TextAnimation> 新战力动画;

    // The hero's skills at its stored star, each against the star below, and its fighting capacity counting up
    // from the star below.
    void SetData(HeroItem heroItem);

    template <class V>
    void Describe(V& v) {
        v("技能容器", 技能容器);
        v("skillDescriptionPre", skillDescriptionPre);
        v("图像", 图像);
        v("老战力", 老战力);
        v("新战力", 新战力);
        v("新战力动画", 新战力动画);
    }
};
