#include "ui/widgets/layout_widgets.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/object/object.h"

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
