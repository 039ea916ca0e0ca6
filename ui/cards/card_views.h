#pragma once
// Small card views: a unit card with its fragment progress, and the portrait with the quality-coloured name of the
// item-unlock popup.
#include <string>
#include <string_view>

#include "engine/object/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

class ShowCard : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ShowCard";

    qf::Ref<qf::UIText> level;
    qf::Ref<qf::UIImage> portrait;
    qf::Ref<qf::UIImage> job;
    qf::Ref<qf::UIImage> qualityFrme;
    qf::Ref<qf::UIImage> qualityBg;
    // Shown when the unit holds the fragments its next step needs.
    qf::Ref<qf::Object> redPoint;
    qf::Ref<qf::UIProgressBar> 卡片进度;
    qf::Ref<qf::UIText> 卡片进度文字;
    qf::Ref<qf::UIText> cardName;

    void SetData(const std::string& itemId);

    template <class V>
    void Describe(V& v) {
        v("level", level);
        v("portrait", portrait);
        v("job", job);
        v("qualityFrme", qualityFrme);
        v("qualityBg", qualityBg);
        v("redPoint", redPoint);
        v("卡片进度", 卡片进度);
        v("卡片进度文字", 卡片进度文字);
        v("cardName", cardName);
    }
};

class ItemProgressView : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ItemProgressView";

    qf::Ref<qf::UIText> 名称;
    qf::Ref<qf::UIImage> 立绘;
    // Model preview objects of the layout; nothing reads them.
    qf::Ref<qf::Object> 模型容器;
    qf::Ref<qf::Object> 模型渲染;
    qf::Ref<qf::Object> 模型场景;

    void SetData(const std::string& itemId);

    template <class V>
    void Describe(V& v) {
        v("名称", 名称);
        v("立绘", 立绘);
        v("模型容器", 模型容器);
        v("模型渲染", 模型渲染);
        v("模型场景", 模型场景);
    }
};
