#pragma once
// Keeps a label's outline and drop shadow in proportion to its font size. Code that changes a field calls
// UpdateText afterwards.
#include <string_view>

#include "engine/object/component.h"
#include "engine/ui/graphic.h"

class ShadowText : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ShadowText";
    int textSize = 0;
    float shadowExtra = 0;
    float borderExtra = 0;
    qf::Ref<qf::UIText> _text;
    qf::Ref<qf::UIOutline> _circleOutline;
    qf::Ref<qf::UIShadow> _shadow;

    // Font size = textSize; outline distance d = borderExtra + textSize / 20 on both axes with ceil(d / 2) circles;
    // shadow offset (0, -(textSize / 15 + shadowExtra)).
    void UpdateText();

    template <class V>
    void Describe(V& v) {
        v("textSize", textSize);
        v("shadowExtra", shadowExtra);
        v("borderExtra", borderExtra);
    }
    void OnCreate() override;
};
