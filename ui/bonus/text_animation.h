#pragma once
// A number label that counts from one value to another over a duration, optionally with a scale jump.
#include <string>
#include <string_view>

#include "engine/object/component.h"
#include "engine/ui/graphic.h"

class TextAnimation : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "TextAnimation";
    enum class TextEffect { None = 0, ScaleJump = 1 };

    qf::Ref<qf::UIText> m_text;
    std::string _format;
    bool _numUp = false;
    float _oldNum = 0;
    float _targetNum = 0;

    // Counts from oldNum to newNum: each frame the label shows oldNum + (newNum - oldNum) * min(1, t / duration),
    // t being the time since this call, so the target shows once t reaches duration whatever the frame lengths. A
    // target at or below the start shows in the first counting frame. Then ShowTextEffect(effect, duration / 3).
    void NumberUpAnimation(float oldNum, float newNum, float duration, std::string format, TextEffect effect);
    // ScaleJump: the label's scale to 1.5 over d seconds and back; None does nothing.
    void ShowTextEffect(TextEffect effect, float duration);

    // "F<n>": n decimal places ("F" alone two); anything else the shortest form of the float.
    static std::string FormatNumber(float value, std::string_view format);

    template <class V>
    void Describe(V& v) {
        v("m_text", m_text);
    }
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Show(float value);
    float duration_ = 0;
    double startTime_ = 0;
};
