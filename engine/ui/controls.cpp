/*
 * Gives UI controls their behaviour: press feedback, clicks, toggles and their groups, sliders,
 * progress bars, text fields and drop-downs. A click on a toggle or a drag on a slider passes
 * IsInteractive and ends in Set, which stores the value, refreshes the visuals and only then
 * raises `changed`, so listeners see a control that is already up to date. The progress bar and
 * the text field do their work per update instead, the latter only while UIRouter names it as the
 * component being edited. Links to other components are looked up at each use, so a missing label,
 * fill or checkmark is skipped.
 */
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
    // Taken before ApplyLook, which can write the scale back from restScale_.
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
        // Disabled wins over pressed, so a control switched off in mid-press shows disabledColor
        // at once.
        g->color = !IsInteractive() ? disabledColor : pressed_ ? pressedColor : normalColor;
    }
    // A pressedScale of exactly 1 leaves the scale untouched, so other code may drive it.
    // Otherwise the result derives from restScale_, not from the current scale: rest 2 with
    // pressedScale 0.9 gives 1.8 however often this runs.
    if (pressedScale != 1) object().SetLocalScale(pressed_ ? restScale_ * pressedScale : restScale_);
}

void UIControl::OnPointerDown(PointerEventData&) {
    if (!IsInteractive()) return;
    // Re-read at each new press because the scale may have changed since creation. A second press
    // without a release must not read it: at 0.9 it would take the shrunken scale as the rest and
    // go on to 0.81.
    if (!pressed_) restScale_ = object().localScale();
    pressed_ = true;
    ApplyLook();
}

void UIControl::OnPointerUp(PointerEventData&) {
    // Tests pressed_ rather than IsInteractive, so a control disabled while held still gets its
    // rest scale back on release.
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

// Searches in creation order, so the oldest button wins when two share a category and name.
// Buttons awaiting destruction are passed over.
UIButton* UIButton::Find(std::string_view cat, std::string_view n) {
    for (auto& r : ui::detail::ButtonList())
        if (UIButton* b = r.tryGet(); b && !b->pendingDestroy() && b->category == cat && b->name == n) return b;
    return nullptr;
}

// Does not test IsInteractive; OnPointerClick does that, so a direct call clicks a disabled button
// too.
void UIButton::PerformClick() {
    Ref<UIButton> self(this);
    PlayClickSound();
    clicked.Invoke();
    // A `clicked` listener may destroy this button, and `this` must not be used after that.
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
    // The other toggles go off, and raise their own `changed`, before this one raises its event.
    // on_ is already true here, so those listeners find the new toggle on. The nested calls pass
    // false and therefore never come back to the group.
    if (on_ && g) g->TurnedOn(*this);
    if (notify) changed.Invoke(on_);
}

void UIToggle::SetOn(bool value) {
    Set(value, true);
}

// Bypasses Set, so the group is not told and its other toggles stay as they are.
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

// Membership lives in each toggle's `group` field; the group keeps no list and searches all
// toggles every time.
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
    // Brings the initial value into range without raising `changed`.
    Set(value_, false);
    ShowValue();
}

float UISlider::normalizedValue() const {
    // Also works for a reversed range: min 10, max 0 and value 2.5 give -7.5 / -10 = 0.75. An
    // empty range gives 0 instead of dividing by zero.
    return max != min ? Mathf::Clamp01((value_ - min) / (max - min)) : 0.0f;
}

void UISlider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    // Clamp needs ordered bounds, while min may be larger than max on a reversed slider.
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
        // Both x anchors get the same fraction, which pins the handle to that point of its
        // parent's width; the y anchors are kept.
        h->SetAnchors({t, h->anchorMin().y}, {t, h->anchorMax().y});
    }
}

void UISlider::FromPointer(const PointerEventData& e) {
    if (!IsInteractive()) return;
    UIRect& r = EnsureRect(object());
    Rect box = r.rect();
    // The box is in the slider's local space. With x -100, width 200 and the pointer at local 50,
    // t is 0.75, which on a 0 to 10 range sets 7.5.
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
    // A NaN value_ counts as not set and starts at the minimum. current_ then starts equal to
    // value_, so the first display is not animated.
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

// value_ is the target and current_ is what the bar shows. Neither is clamped here; the fraction
// functions clamp on reading. Without a positive speed the bar could never arrive, so it jumps.
void UIProgressBar::SetValue(float v, bool instant) {
    if (std::isnan(v)) return;
    value_ = v;
    if (instant || !(animationSpeed > 0)) current_ = v;
    Show();
}

void UIProgressBar::OnUpdate() {
    if (current_ == value_) return;
    // Speed is in value units per second: at 50, a 0.1 s frame moves the bar 5 units, without
    // passing the target. Unscaled time keeps it moving at time scale 0.
    current_ = Mathf::MoveTowards(current_, value_, animationSpeed * Time::unscaledDelta());
    Show();
}

void UIProgressBar::Show() {
    if (UIImage* f = fill.tryGet()) f->SetFillAmount(fraction());
}

}  // namespace qf

#include "engine/frame/input.h"
#include "engine/ui/text_layout.h"

namespace qf {

// ---- text field ----

void UITextField::OnCreate() {
    UIControl::OnCreate();
    Show();
}

bool UITextField::focused() const {
    return UIRouter::editingText() && UIRouter::editingComponent() == this;
}

void UITextField::SetText(std::string text) {
    text_ = std::move(text);
    Show();
}

void UITextField::Show() {
    if (UIText* t = textComponent.tryGet()) t->SetText(text_);
    if (UIText* p = placeholder.tryGet()) p->object().SetActive(text_.empty());
}

void UITextField::Focus() {
    if (!activeAndEnabled()) return;
    UIRouter::SetEditingText(this);
}

void UITextField::Blur() {
    if (!focused()) return;
    // Focus is released before the event, so endEdit listeners see the field as no longer focused.
    UIRouter::SetEditingText(nullptr);
    endEdit.Invoke(text_);
}

void UITextField::OnPointerClick(PointerEventData&) {
    if (IsInteractive()) Focus();
}

void UITextField::OnDisabled() {
    if (UIRouter::editingComponent() == this) Blur();
}

void UITextField::OnUpdate() {
    if (!focused()) return;
    if (!IsInteractive()) {
        Blur();
        return;
    }
    std::string before = text_;
    for (uint32_t c : DecodeUtf8(Input::TextTyped())) {
        if (c < 0x20 || c == 0x7F) continue;
        // The minus sign is accepted only as the first character, so "-12" can be typed but "1-2"
        // becomes "12".
        if (contentKind == UITextContent::IntegerNumber && !(c >= '0' && c <= '9') && !(c == '-' && text_.empty()))
            continue;
        // The limit counts code points, not bytes, so a two-byte letter uses up one.
        if (characterLimit > 0 && static_cast<int>(DecodeUtf8(text_).size()) >= characterLimit) break;
        AppendUtf8(text_, c);
    }
    if (Input::KeyPressed(Key::Backspace) && !text_.empty()) {
        // Removes a whole code point; dropping one byte could leave broken UTF-8.
        auto cps = DecodeUtf8(text_);
        cps.pop_back();
        text_.clear();
        for (uint32_t c : cps) AppendUtf8(text_, c);
    }
    // Raises `changed` at most once per update, however many characters arrived, and not at all if
    // typing and Backspace cancel out.
    if (text_ != before) {
        Show();
        changed.Invoke(text_);
    }
    if (Input::KeyPressed(Key::Return)) Blur();
}

// ---- drop-down ----

void UIDropdown::OnCreate() {
    UIControl::OnCreate();
    ShowCaption();
}

void UIDropdown::ShowCaption() {
    if (UIText* t = caption.tryGet())
        t->SetText(value_ >= 0 && value_ < static_cast<int>(options_.size()) ? options_[static_cast<size_t>(value_)]
                                                                             : std::string());
}

void UIDropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    ShowCaption();
}

void UIDropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    ShowCaption();
}

void UIDropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // An index that no longer fits falls back to 0 without raising `changed`.
    if (value_ >= static_cast<int>(options_.size())) value_ = 0;
    ShowCaption();
}

void UIDropdown::Set(int v, bool notify) {
    int n = static_cast<int>(options_.size());
    // The empty case is separate because std::clamp must not get an upper bound below its lower
    // one, here -1.
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    if (v == value_) return;
    value_ = v;
    ShowCaption();
    if (notify) changed.Invoke(value_);
}

void UIDropdown::SetValue(int v) {
    Set(v, true);
}
void UIDropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void UIDropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractive()) return;
    if (isOpen())
        Close();
    else
        Open();
}

void UIDropdown::Close() {
    if (Object* l = list_.tryGet()) Destroy(*l);
    list_.reset();
}

void UIDropdown::Open() {
    Close();
    Object& root = Object::Create("DropdownList");
    auto& canvas = root.AddComponent<UICanvas>();
    canvas.sortingOrder = 30000;  // above every popup
    canvas.FitScreen();
    list_ = Ref<Object>(&root);
    // The list's callbacks hold a Ref, not `this`, since the drop-down may be gone when one runs.
    Ref<UIDropdown> self(this);
    // A tap outside the list closes it.
    Object& blocker = Object::Create("Blocker", root);
    auto& br = blocker.AddComponent<UIRect>();
    br.SetAnchors({0, 0}, {1, 1});
    br.SetSizeDelta({0, 0});
    blocker.AddComponent<UIImage>().color = Color::clear();
    blocker.AddComponent<UIButton>().clicked.Add([self] {
        if (UIDropdown* d = self.tryGet()) d->Close();
    });
    auto corners = EnsureRect(object()).WorldCorners();
    float width = corners[2].x - corners[0].x;
    float top = corners[0].y;
    float f = canvas.scaleFactor();
    for (size_t i = 0; i < options_.size(); ++i) {
        Object& row = Object::Create("Item " + std::to_string(i), root);
        auto& r = row.AddComponent<UIRect>();
        r.SetSizeDelta({width / f, rowHeight});
        // Rows run downwards from the drop-down's lower edge. Sizes are in canvas units, hence
        // width / f, but positions are in world units, hence rowHeight * f. With the edge at 200,
        // rowHeight 30 and f 2, the rows sit at y 170, 110 and so on.
        row.SetPosition(
            {(corners[0].x + corners[2].x) * 0.5f, top - (static_cast<float>(i) + 0.5f) * rowHeight * f, 0});
        row.AddComponent<UIImage>();
        int index = static_cast<int>(i);
        row.AddComponent<UIButton>().clicked.Add([self, index] {
            if (UIDropdown* d = self.tryGet()) {
                d->SetValue(index);
                d->Close();
            }
        });
        Object& label = Object::Create("Label", row);
        auto& lr = label.AddComponent<UIRect>();
        lr.SetAnchors({0, 0}, {1, 1});
        lr.SetSizeDelta({0, 0});
        auto& t = label.AddComponent<UIText>();
        t.SetText(options_[i]);
        t.alignment = UITextAlign::MiddleLeft;
    }
}

}  // namespace qf
