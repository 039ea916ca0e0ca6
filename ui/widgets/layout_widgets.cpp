#include "ui/widgets/layout_widgets.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/frame/app.h"
#include "engine/object/object.h"
#include "engine/ui/rect.h"

void ImageSwitcher::ShowIndex() {
    qf::UIImage* img = image.tryGet();
    if (!img) return;
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        qf::Log::Warning("[ImageSwitcher] " + object().name() + ": index " + std::to_string(index) + " outside " +
                         std::to_string(sprites.size()) + " sprites");
        img->ClearSprite();
        return;
    }
    img->SetSprite(sprites[static_cast<size_t>(index)].atlas, sprites[static_cast<size_t>(index)].name);
}

void ImageSwitcher::OnStart() { ShowIndex(); }

void ImageSwitcher::OnUpdate() {
    if (index == _lastIndex) return;
    _lastIndex = index;
    ShowIndex();
}

void SameSizeAs::OnStart() {
    if (qf::UIRect* r = object().Get<qf::UIRect>()) _self = qf::Ref<qf::UIRect>(r);
}

void SameSizeAs::OnUpdate() {
    qf::UIRect* self = _self.tryGet();
    qf::UIRect* t = target.tryGet();
    if (!self || !t) return;
    // Whole-pixel padding, as the layouts set it.
    qf::Vector2 size = t->size();
    self->SetSizeAlongAnchors(0, size.x + std::trunc(padding.x));
    self->SetSizeAlongAnchors(1, size.y + std::trunc(padding.y));
    t->SetAnchoredPosition({left - right, bottom - top});
}

void SelfAdaption::OnEnabled() {
    qf::UIRect* rect = object().Get<qf::UIRect>();
    const float w = static_cast<float>(qf::App::screenWidth());
    const float h = static_cast<float>(qf::App::screenHeight());
    switch (pattern) {
        case Pattern::Linear: {
            if (w <= 0) return;
            const float s = m_linera_b + m_linear_k * h / w;
            object().SetLocalScale({s, s, s});
            break;
        }
        case Pattern::HeightRatio:
            if (rect) rect->SetSizeDelta({rect->sizeDelta().x, m_heightRatio * h});
            break;
        case Pattern::WidthRatio:
            if (rect) rect->SetSizeDelta({m_widthRatio * w, rect->sizeDelta().y});
            break;
    }
}

void MatchWidthScale::OnUpdate() {
    qf::UIRect* rect = object().Get<qf::UIRect>();
    auto* scaler = object().FindInParents<qf::UIScaler>(true);
    if (!rect || !scaler) return;
    const float r = scaler->referenceResolution.x;
    const float w = rect->size().x;
    if (r > 0 && r < w) object().SetLocalScale(qf::Vector3::one() * (w / r));
}
