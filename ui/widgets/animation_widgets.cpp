/*
 * Implements small components that start their effect from life-cycle calls. Those that reveal
 * objects hide them in OnCreate and bring them back later by a tween or a routine. The endless
 * tweens are linked to their object, so they end with it.
 */
#include "ui/widgets/animation_widgets.h"

#include "engine/object/object.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui_tweens.h"

qf::Tween AnimateOnEnable::ScaleUp(qf::Object& t) {
    return qf::Tweens::Scale(t, _originalScale, duration).Ease(qf::Ease::OutBack);
}

void AnimateOnEnable::OnCreate() {
    // Save the scale before zeroing it; the other way round, the tween would grow from zero to
    // zero.
    _originalScale = object().localScale();
    object().SetLocalScale(qf::Vector3::zero());
}

void AnimateOnEnable::OnStart() { ScaleUp(object()); }

void DelayEnable::OnCreate() {
    for (const Item& item : items)
        for (const auto& o : item.enable)
            if (qf::Object* obj = o.tryGet()) obj->SetActive(false);
}

void DelayEnable::OnEnabled() { StartRoutine(Run()); }

void DelayEnable::OnStart() { StartRoutine(Run()); }

qf::Routine DelayEnable::Run() {
    // A copy: the list may change while the routine waits.
    std::vector<Item> list = items;
    // Delays add up: items with 0.5 and 0.2 seconds come on at 0.5 and 0.7 seconds.
    for (const Item& item : list) {
        co_await qf::WaitSeconds(item.delay);
        for (const auto& o : item.enable)
            if (qf::Object* obj = o.tryGet()) obj->SetActive(true);
    }
}

void DelayEnableChild::HideChildren() {
    for (qf::Object* child : object().children()) child->SetActive(false);
}

void DelayEnableChild::OnCreate() { HideChildren(); }

void DelayEnableChild::OnStart() {
    // Hides again, which also covers children added since OnCreate.
    HideChildren();
    // References, not pointers: a child may be destroyed during the waits and is then skipped.
    std::vector<qf::Ref<qf::Object>> children;
    for (qf::Object* child : object().children()) children.emplace_back(child);
    StartRoutine(Run(std::move(children)));
}

qf::Routine DelayEnableChild::Run(std::vector<qf::Ref<qf::Object>> children) {
    for (const auto& c : children) {
        co_await qf::WaitSeconds(interval);
        if (qf::Object* obj = c.tryGet()) obj->SetActive(true);
    }
}

void ImageBlink::OnStart() {
    qf::UIImage* img = image.tryGet();
    if (!img) return;
    // Here frequency is a period in seconds: 1 gives 0.5 out and 0.5 in.
    float half = frequency * 0.5f;
    qf::Tweens::Sequence()
        .Then(qf::UITweens::Alpha(*img, 0, half))
        .Then(qf::UITweens::Alpha(*img, 1, half))
        .Loops(-1)
        .Link(object());
}

void UpAndDown::OnStart() {
    // Here frequency is a divisor and must not be 0: 2 gives 0.25 seconds up, 0.25 down and 0.5 of
    // rest.
    float move = 0.5f / frequency;
    qf::Tweens::Sequence()
        .Then(qf::Tweens::MoveY(object(), 1, move).Relative().Ease(qf::Ease::InSine))
        .Then(qf::Tweens::MoveY(object(), -1, move).Relative().Ease(qf::Ease::OutSine))
        .Wait(1.0f / frequency)
        .Loops(-1)
        .Link(object());
}

void DisableAction::OnDisabled() { action.Invoke(); }
