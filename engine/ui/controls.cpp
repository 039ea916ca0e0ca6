#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/time.h"
#include "engine/ui/registry.h"
#include "engine/ui/sound.h"
#include "engine/ui/view.h"

namespace qf {

// ---- UIControl ----

void UIControl::OnCreate() {
    EnsureRect(object());
    restScale_ = object().localScale();
    ApplyLook();
}

bool UIControl::IsInteractive() const {
    return interactive && activeAndEnabled() && GroupsInteractive(object());
}

void UIControl::SetInteractive(bool on) {
    interactive = on;
    ApplyLook();
}

void UIControl::ApplyLook() {
    if (destroyed()) return;
    if (UIGraphic* g = targetGraphic.tryGet()) {
        g->color = !IsInteractive() ? disabledColor : pressed_ ? pressedColor : normalColor;
    }
    if (pressedScale != 1) object().SetLocalScale(pressed_ ? restScale_ * pressedScale : restScale_);
}

void UIControl::OnPointerDown(PointerEventData&) {
    if (!IsInteractive()) return;
    if (!pressed_) restScale_ = object().localScale();
    pressed_ = true;
    ApplyLook();
}

void UIControl::OnPointerUp(PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    ApplyLook();
}

void UIControl::PlayClickSound() const {
    if (clickSoundDatabase && !clickSound.empty()) UiSounds::Play(*clickSoundDatabase, clickSound);
}

// ---- UIButton ----

void UIButton::OnCreate() {
    UIControl::OnCreate();
    ui::detail::ButtonList().emplace_back(this);
}

void UIButton::OnDestroyed() {
    std::erase_if(ui::detail::ButtonList(), [this](const Ref<UIButton>& b) { return b.tryGet() == this; });
}

UIButton* UIButton::Find(std::string_view cat, std::string_view n) {
    for (auto& r : ui::detail::ButtonList())
        if (UIButton* b = r.tryGet(); b && !b->pendingDestroy() && b->category == cat && b->name == n) return b;
    return nullptr;
}

void UIButton::PerformClick() {
    Ref<UIButton> self(this);
    PlayClickSound();
    clicked.Invoke();
    if (!self.alive()) return;
    if (UIPopup* p = UIPopup::Of(*this)) p->ButtonClicked();
}

void UIButton::OnPointerClick(PointerEventData&) {
    if (!IsInteractive()) return;
    PerformClick();
}

// ---- toggles ----

void UIToggle::OnCreate() {
    UIControl::OnCreate();
    ShowCheck();
}

void UIToggle::ShowCheck() {
    if (UIGraphic* c = checkmark.tryGet()) c->object().SetActive(on_);
}

void UIToggle::Set(bool value, bool notify, bool fromGroup) {
    if (value == on_) return;
    (void)fromGroup;
    UIToggleGroup* g = group.tryGet();
    on_ = value;
    ShowCheck();
    if (on_ && g) g->TurnedOn(*this);
    if (notify) changed.Invoke(on_);
}

void UIToggle::SetOn(bool value) {
    Set(value, true);
}

void UIToggle::SetOnWithoutNotify(bool value) {
    on_ = value;
    ShowCheck();
}

void UIToggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractive()) return;
    // A tap cannot switch off the group's one toggle that is on.
    if (UIToggleGroup* g = group.tryGet(); on_ && g && !g->allowSwitchOff) return;
    PlayClickSound();
    SetOn(!on_);
}

void UIToggleGroup::TurnedOn(UIToggle& toggle) {
    for (UIToggle* t : FindAll<UIToggle>())
        if (t != &toggle && t->group.tryGet() == this && t->on()) t->Set(false, true, true);
}

bool UIToggleGroup::AnyOn() const {
    for (UIToggle* t : FindAll<UIToggle>())
        if (t->group.tryGet() == this && t->on()) return true;
    return false;
}

// ---- slider ----

void UISlider::OnCreate() {
    UIControl::OnCreate();
    Set(value_, false);
    ShowValue();
}

float UISlider::normalizedValue() const {
    return max != min ? Mathf::Clamp01((value_ - min) / (max - min)) : 0.0f;
}

void UISlider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    float lo = std::min(min, max), hi = std::max(min, max);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::nearbyint(v);
    if (v == value_) {
        ShowValue();
        return;
    }
    value_ = v;
    ShowValue();
    if (notify) changed.Invoke(value_);
}

void UISlider::SetValue(float v) {
    Set(v, true);
}
void UISlider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void UISlider::ShowValue() {
    if (UIImage* f = fill.tryGet()) f->SetFillAmount(normalizedValue());
    if (UIRect* h = handle.tryGet()) {
        float t = normalizedValue();
        h->SetAnchors({t, h->anchorMin().y}, {t, h->anchorMax().y});
    }
}

void UISlider::FromPointer(const PointerEventData& e) {
    if (!IsInteractive()) return;
    UIRect& r = EnsureRect(object());
    Rect box = r.rect();
    float t = box.width > 0 ? Mathf::Clamp01((e.LocalIn(r).x - box.x) / box.width) : 0.0f;
    SetValue(min + (max - min) * t);
}

void UISlider::OnPointerDown(PointerEventData& e) {
    UIControl::OnPointerDown(e);
    FromPointer(e);
}

void UISlider::OnDrag(PointerEventData& e) {
    FromPointer(e);
}

// ---- progress bar ----

void UIProgressBar::OnCreate() {
    EnsureRect(object());
    if (std::isnan(value_)) value_ = min_;
    current_ = value_;
    Show();
}

float UIProgressBar::fraction() const {
    return max_ != min_ ? Mathf::Clamp01((current_ - min_) / (max_ - min_)) : 0.0f;
}

float UIProgressBar::targetFraction() const {
    return max_ != min_ ? Mathf::Clamp01((value_ - min_) / (max_ - min_)) : 0.0f;
}

void UIProgressBar::SetMin(float v) {
    if (std::isnan(v)) return;
    min_ = v;
    Show();
}

void UIProgressBar::SetMax(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    Show();
}

void UIProgressBar::SetValue(float v, bool instant) {
    if (std::isnan(v)) return;
    value_ = v;
    if (instant || !(animationSpeed > 0)) current_ = v;
    Show();
}

void UIProgressBar::OnUpdate() {
    if (current_ == value_) return;
    current_ = Mathf::MoveTowards(current_, value_, animationSpeed * Time::unscaledDelta());
    Show();
}

void UIProgressBar::Show() {
    if (UIImage* f = fill.tryGet()) f->SetFillAmount(fraction());
}

}  // namespace qf
