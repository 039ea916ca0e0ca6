#pragma once
// Tweens of UI properties, thin wrappers over the getter/setter tweens: anchored positions, graphic colour and alpha,
// group alpha. Each is bound to its component, so it ends silently when the element is destroyed; transform tweens
// (scale, moves, rotation) work on UI objects unchanged.
//
//   qf::UITweens::AnchoredY(icon.rect(), 80, 0.3f).Ease(qf::Ease::Linear);
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace qf {

struct UITweens {
    static Tween AnchoredX(UIRect& rect, float end, float duration) {
        Ref<UIRect> r(&rect);
        return Tweens::Float(
            Ref<EngineObject>(&rect), [r] { return r->anchoredPosition().x; },
            [r](float v) {
                if (UIRect* x = r.tryGet()) x->SetAnchoredX(v);
            },
            end, duration);
    }
    static Tween AnchoredY(UIRect& rect, float end, float duration) {
        Ref<UIRect> r(&rect);
        return Tweens::Float(
            Ref<EngineObject>(&rect), [r] { return r->anchoredPosition().y; },
            [r](float v) {
                if (UIRect* x = r.tryGet()) x->SetAnchoredY(v);
            },
            end, duration);
    }
    static Tween AnchoredPosition(UIRect& rect, Vector2 end, float duration) {
        Ref<UIRect> r(&rect);
        return Tweens::Vector2(
            Ref<EngineObject>(&rect), [r] { return r->anchoredPosition(); },
            [r](Vector2 v) {
                if (UIRect* x = r.tryGet()) x->SetAnchoredPosition(v);
            },
            end, duration);
    }
    // Images and texts alike.
    static Tween Color(UIGraphic& g, qf::Color end, float duration) {
        Ref<UIGraphic> r(&g);
        return Tweens::Color(
            Ref<EngineObject>(&g), [r] { return r->color; },
            [r](qf::Color c) {
                if (UIGraphic* x = r.tryGet()) x->color = c;
            },
            end, duration);
    }
    static Tween Alpha(UIGraphic& g, float end, float duration) {
        Ref<UIGraphic> r(&g);
        return Tweens::Alpha(
            Ref<EngineObject>(&g), [r] { return r->color; },
            [r](qf::Color c) {
                if (UIGraphic* x = r.tryGet()) x->color = c;
            },
            end, duration);
    }
    static Tween GroupAlpha(UIGroup& group, float end, float duration) {
        Ref<UIGroup> r(&group);
        return Tweens::Float(
            Ref<EngineObject>(&group), [r] { return r->alpha; },
            [r](float v) {
                if (UIGroup* x = r.tryGet()) x->alpha = v;
            },
            end, duration);
    }
};

}  // namespace qf
