#include "ui/widgets/shadow_text.h"

#include <cmath>

#include "engine/object/object.h"

void ShadowText::OnCreate() {
    if (auto* t = object().Get<qf::UIText>()) {
        _text = qf::Ref<qf::UIText>(t);
        textSize = t->fontSize();
    }
    // The last of each kind wins.
    for (auto* o : object().GetAll<qf::UIOutline>()) _circleOutline = qf::Ref<qf::UIOutline>(o);
    for (auto* s : object().GetAll<qf::UIShadow>()) _shadow = qf::Ref<qf::UIShadow>(s);
    UpdateText();
}

void ShadowText::UpdateText() {
    const float size = static_cast<float>(textSize);
    if (qf::UIText* t = _text.tryGet()) t->SetFontSize(textSize);
    if (qf::UIOutline* o = _circleOutline.tryGet()) {
        float d = borderExtra + size / 20.0f;
        o->distance = {d, d};
        o->circleCount = static_cast<int>(std::ceil(d * 0.5f));
    }
    if (qf::UIShadow* s = _shadow.tryGet()) s->distance = {0, -(size / 15.0f + shadowExtra)};
}
