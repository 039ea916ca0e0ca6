#pragma once
// Controls: buttons, toggles, sliders, progress bars, text fields and drop-downs.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/enum_info.h"
#include "engine/object/component.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/router.h"

namespace qf {

class UISoundDatabase;

// Base of every control: the interactive switch, a look per state and a click sound.
class UIControl : public Component, public IPointerDownReceiver, public IPointerUpReceiver {
public:
    bool interactive = true;
    // The graphic tinted per state (null: no tint) and the scale while pressed (1: none).
    Ref<UIGraphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 1;
    std::shared_ptr<const UISoundDatabase> clickSoundDatabase;
    std::string clickSound;

    // The switch, the enabled switch and every group above.
    bool IsInteractive() const;
    bool pressed() const { return pressed_; }
    void SetInteractive(bool on);

    void OnCreate() override;
    void OnEnabled() override { ApplyLook(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    template <class V>
    void DescribeControl(V& v) {
        v("interactive", interactive);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
        v("pressedScale", pressedScale);
        v("clickSoundDatabase", clickSoundDatabase);
        v("clickSound", clickSound);
    }

protected:
    void ApplyLook();
    void PlayClickSound() const;

private:
    bool pressed_ = false;
    Vector3 restScale_ = Vector3::one();
};

class UIButton : public UIControl, public IPointerClickReceiver {
public:
    static constexpr std::string_view kTypeName = "UIButton";
    UIEvent<> clicked;
    // Optional lookup names for UIButton::Find.
    std::string category, name;

    // Runs the listeners whatever `interactive` says (as a tap through the same handling would).
    void PerformClick();
    void OnPointerClick(PointerEventData& e) override;

    // The first button with that (category, name) in creation order, inactive ones included.
    static UIButton* Find(std::string_view category, std::string_view name);

    void OnCreate() override;
    void OnDestroyed() override;

    template <class V>
    void Describe(V& v) {
        DescribeControl(v);
        v("onClick", clicked.bindings);
        v("category", category);
        v("name", name);
    }
};

class UIToggleGroup;

class UIToggle : public UIControl, public IPointerClickReceiver {
public:
    static constexpr std::string_view kTypeName = "UIToggle";
    UIEvent<bool> changed;
    // Shown while on (null: none).
    Ref<UIGraphic> checkmark;
    Ref<UIToggleGroup> group;

    bool on() const { return on_; }
    // Notifies only on a real change.
    void SetOn(bool value);
    void SetOnWithoutNotify(bool value);
    void OnPointerClick(PointerEventData& e) override;
    void OnCreate() override;

    template <class V>
    void Describe(V& v) {
        DescribeControl(v);
        v("on", on_);
        v("onChanged", changed.bindings);
        v("checkmark", checkmark);
        v("group", group);
    }

private:
    friend class UIToggleGroup;
    void Set(bool value, bool notify, bool fromGroup = false);
    void ShowCheck();
    bool on_ = false;
};

// At most one of its toggles is on.
class UIToggleGroup : public Component {
public:
    static constexpr std::string_view kTypeName = "UIToggleGroup";
    bool allowSwitchOff = false;
    template <class V>
    void Describe(V& v) {
        v("allowSwitchOff", allowSwitchOff);
    }
    // Switches the group's other toggles off (with notification).
    void TurnedOn(UIToggle& toggle);
    bool AnyOn() const;
};

// Whole-number slider between min and max; press and drag on the track.
class UISlider : public UIControl, public IDragReceiver {
public:
    static constexpr std::string_view kTypeName = "UISlider";
    UIEvent<float> changed;
    float min = 0, max = 1;
    bool wholeNumbers = false;
    // The fill image (filled horizontally) and the handle, both optional.
    Ref<UIImage> fill;
    Ref<UIRect> handle;

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); notifies only on a change; NaN is ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnCreate() override;

    template <class V>
    void Describe(V& v) {
        DescribeControl(v);
        v("min", min);
        v("max", max);
        v("wholeNumbers", wholeNumbers);
        v("value", value_);
        v("onChanged", changed.bindings);
        v("fill", fill);
        v("handle", handle);
    }

private:
    void Set(float v, bool notify);
    void FromPointer(const PointerEventData& e);
    void ShowValue();
    float value_ = 0;
};

// A progress bar or gauge: `value` is the target, `currentValue` what is shown.
class UIProgressBar : public Component {
public:
    static constexpr std::string_view kTypeName = "UIProgressBar";
    // The image whose fill amount shows the fraction (optional).
    Ref<UIImage> fill;
    // Values per real second toward the target; 0 sets at once.
    float animationSpeed = 0;

    float min() const { return min_; }
    float max() const { return max_; }
    void SetMin(float v);
    void SetMax(float v);
    float value() const { return value_; }
    float currentValue() const { return current_; }
    // Moves toward v at the template's speed, or at once when `instant` or no speed is set. NaN is ignored.
    void SetValue(float v, bool instant = false);
    // currentValue between min and max, 0..1 (0 when max equals min).
    float fraction() const;
    // The fraction of the target value.
    float targetFraction() const;

    void OnUpdate() override;
    void OnCreate() override;

    template <class V>
    void Describe(V& v) {
        v("fill", fill);
        v("animationSpeed", animationSpeed);
        v("min", min_);
        v("max", max_);
        v("value", value_);
    }

private:
    void Show();
    float min_ = 0, max_ = 1, value_ = 0, current_ = 0;
    bool started_ = false;
};

}  // namespace qf

namespace qf {

enum class UITextContent { Standard = 0, IntegerNumber = 1 };

// A one-line text field. Typed text arrives as the kernel's text input while the field has focus; Backspace
// deletes the last character; Return or a focus loss ends the edit.
class UITextField : public UIControl, public IPointerClickReceiver {
public:
    static constexpr std::string_view kTypeName = "UITextField";
    Ref<UIText> textComponent;
    Ref<UIText> placeholder;
    UITextContent contentKind = UITextContent::Standard;
    int characterLimit = 0;  // 0: none
    UIEvent<std::string> changed;
    UIEvent<std::string> endEdit;

    const std::string& text() const { return text_; }
    // Sets the text without events.
    void SetText(std::string text);
    void Focus();
    // Ends the edit (endEdit with the text) when the field had focus.
    void Blur();
    bool focused() const;
    // Empties the text without events.
    void Clear() { SetText(""); }

    void OnPointerClick(PointerEventData& e) override;
    void OnUpdate() override;
    void OnDisabled() override;
    void OnCreate() override;

    template <class V>
    void Describe(V& v) {
        DescribeControl(v);
        v("textComponent", textComponent);
        v("placeholder", placeholder);
        v("contentKind", contentKind);
        v("characterLimit", characterLimit);
        v("text", text_);
        v("onChanged", changed.bindings);
        v("onEndEdit", endEdit.bindings);
    }

private:
    void Show();
    std::string text_;
};

// A drop-down: options, the chosen index, and a list opened above everything that a choice or a tap outside closes.
class UIDropdown : public UIControl, public IPointerClickReceiver {
public:
    static constexpr std::string_view kTypeName = "UIDropdown";
    Ref<UIText> caption;
    // Height of one row of the opened list.
    float rowHeight = 60;
    UIEvent<int> changed;

    const std::vector<std::string>& options() const { return options_; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    // Replaces the options (the value is kept when still in range, else 0).
    void SetOptions(std::vector<std::string> options);
    int value() const { return value_; }
    // Clamped into the options; notifies only on a change.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    bool isOpen() const { return list_.alive(); }
    void Open();
    void Close();

    void OnPointerClick(PointerEventData& e) override;
    void OnDisabled() override { Close(); }
    void OnCreate() override;

    template <class V>
    void Describe(V& v) {
        DescribeControl(v);
        v("caption", caption);
        v("rowHeight", rowHeight);
        v("options", options_);
        v("value", value_);
        v("onChanged", changed.bindings);
    }

private:
    void Set(int v, bool notify);
    void ShowCaption();
    std::vector<std::string> options_;
    int value_ = 0;
    Ref<Object> list_;
};

}  // namespace qf

// Template fields take these names as well as the numbers.
QF_ENUM_NAMES(qf::UITextContent, "UITextContent", {qf::UITextContent::Standard, "Standard"},
              {qf::UITextContent::IntegerNumber, "IntegerNumber"});
