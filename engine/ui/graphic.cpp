/*
 * Holds the sprite, text, clip and group logic behind the drawn UI elements. Text setters mark the
 * surrounding layouts dirty, while measuring and laying out happen lazily through Cached, which
 * keeps one result for each of three purposes. A change to a public text field needs no notice for
 * that cache, because KeyFor rebuilds the key from the current fields on each request. Group
 * queries walk from an object towards the root.
 */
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

UIText::LayoutKey UIText::KeyFor(int kind) const {
    LayoutKey k;
    k.text = text_;
    k.font = font_.get();
    k.fontSize = fontSize_;
    k.lineSpacing = lineSpacing;
    k.richText = richText;
    k.kind = kind;
    k.horizontal = static_cast<int>(horizontalOverflow);
    // Only what affects a kind enters its key. Preferred width (1) ignores the box and preferred
    // height (2) depends on the width alone, so resizing from 200x50 to 200x80 keeps the cached
    // height but lays out kind 0 again.
    if (kind == 0) {
        k.alignment = static_cast<int>(alignment);
        k.vertical = static_cast<int>(verticalOverflow);
        k.box = rect().rect();
    } else if (kind == 2) {
        k.box = Rect(0, 0, rect().size().x, 0);
    }
    return k;
}

std::shared_ptr<const TextLayout> UIText::Cached(int kind) const {
    LayoutKey k = KeyFor(kind);
    auto& slot = layouts_[kind];
    if (slot && keys_[kind] == k) return slot;
    TextLayoutOptions o;
    o.emSize = static_cast<float>(fontSize_);
    o.lineSpacing = lineSpacing;
    o.richText = richText;
    if (kind == 0) {
        o.box = k.box;
        o.alignment = k.alignment;
        if (horizontalOverflow == UIHorizontalOverflow::Wrap) o.wrapWidth = std::max(o.box.width, 1e-3f);
        o.truncateVertically = verticalOverflow == UIVerticalOverflow::Truncate;
    } else if (kind == 2 && horizontalOverflow == UIHorizontalOverflow::Wrap) {
        o.wrapWidth = k.box.width;
    }
    slot = std::make_shared<const TextLayout>(LayoutText(text_, MetricsOf(font_.get()), o));
    keys_[kind] = std::move(k);
    return slot;
}

float UIText::preferredWidth() const {
    return Cached(1)->width;
}

float UIText::preferredHeight() const {
    return Cached(2)->height;
}

TextLayout UIText::Layout() const {
    return *Cached(0);
}

const TextLayout& UIText::LayoutRef() const {
    // Holding a share here keeps the reference valid even if Cached later replaces its slot; the
    // next LayoutRef call may release it.
    return *(layoutRef_ = Cached(0));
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
            // Alpha 0.5 below a group at 0.8 gives 0.4. If the inner group ignores its parents,
            // the walk ends at 0.5, its own alpha already counted.
            a *= g->alpha;
            if (g->ignoreParentGroups) break;
        }
    }
    return a;
}

bool GroupsInteractive(const Object& object) {
    for (const Object* o = &object; o; o = o->parent()) {
        if (auto* g = o->Get<UIGroup>(); g && g->enabled()) {
            // Tested before ignoreParentGroups, so a group that ignores its parents can still lock
            // itself but is not locked by those above.
            if (!g->interactive) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

}  // namespace qf
