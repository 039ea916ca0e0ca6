#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/registry.h"
#include "engine/ui/text_layout.h"

namespace qf {

void UIImage::SetSprite(std::shared_ptr<const SpriteAtlas> atlas, std::string_view name) {
    atlas_ = std::move(atlas);
    spriteName_ = std::string(name);
}

void UIImage::ClearSprite() {
    atlas_.reset();
    spriteName_.clear();
}

const Sprite* UIImage::sprite() const {
    return atlas_ ? atlas_->GetSprite(spriteName_) : nullptr;
}

void UIImage::SetFillAmount(float v) {
    if (std::isnan(v)) return;
    fillAmount_ = Mathf::Clamp01(v);
}

void UIImage::UseNativeSize() {
    const Sprite* s = sprite();
    if (!s) return;
    UIRect& r = rect();
    r.SetSizeAlongAnchors(0, s->rect.width);
    r.SetSizeAlongAnchors(1, s->rect.height);
}

void UIText::Dirty() {
    if (!destroyed()) ui::detail::MarkParentLayoutDirty(object());
}

void UIText::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Dirty();
}

void UIText::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = std::max(0, size);
    Dirty();
}

void UIText::SetFont(std::shared_ptr<const UIFont> font) {
    font_ = std::move(font);
    Dirty();
}

float UIText::preferredWidth() const {
    TextLayoutOptions o;
    o.emSize = static_cast<float>(fontSize_);
    o.lineSpacing = lineSpacing;
    o.richText = richText;
    return LayoutText(text_, MetricsOf(font_.get()), o).width;
}

float UIText::preferredHeight() const {
    TextLayoutOptions o;
    o.emSize = static_cast<float>(fontSize_);
    o.lineSpacing = lineSpacing;
    o.richText = richText;
    if (horizontalOverflow == UIHorizontalOverflow::Wrap) o.wrapWidth = rect().size().x;
    return LayoutText(text_, MetricsOf(font_.get()), o).height;
}

TextLayout UIText::Layout() const {
    TextLayoutOptions o;
    o.emSize = static_cast<float>(fontSize_);
    o.lineSpacing = lineSpacing;
    o.richText = richText;
    o.box = rect().rect();
    o.alignment = static_cast<int>(alignment);
    if (horizontalOverflow == UIHorizontalOverflow::Wrap) o.wrapWidth = std::max(o.box.width, 1e-3f);
    o.truncateVertically = verticalOverflow == UIVerticalOverflow::Truncate;
    return LayoutText(text_, MetricsOf(font_.get()), o);
}

Rect UIClip::ScreenBounds() const {
    auto c = EnsureRect(object()).WorldCorners();
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float EffectiveAlpha(const Object& object) {
    float a = 1;
    for (const Object* o = &object; o; o = o->parent()) {
        if (auto* g = o->Get<UIGroup>(); g && g->enabled()) {
            a *= g->alpha;
            if (g->ignoreParentGroups) break;
        }
    }
    return a;
}

bool GroupsInteractive(const Object& object) {
    for (const Object* o = &object; o; o = o->parent()) {
        if (auto* g = o->Get<UIGroup>(); g && g->enabled()) {
            if (!g->interactive) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

}  // namespace qf
