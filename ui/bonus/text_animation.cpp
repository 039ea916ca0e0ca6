/*
 * Drives a label from one number to another. NumberUpAnimation stores the range, format and start
 * time; OnUpdate then derives the shown value from the elapsed time instead of adding steps, and
 * clears _numUp once the target is written. While _numUp is false a frame costs a single test.
 */
#include "ui/bonus/text_animation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/base/text.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/tween/tween.h"

std::string TextAnimation::FormatNumber(float value, std::string_view format) {
    if (!format.empty() && (format[0] == 'F' || format[0] == 'f')) {
        int places = 2;
        if (format.size() > 1) {
            int n = 0;
            auto [p, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), n);
            // The digits must run to the end of the format and lie in 0 to 15: F3 gives three
            // places, while F3x, F-1 and F16 fall back to two.
            if (ec == std::errc() && p == format.data() + format.size() && n >= 0 && n <= 15) places = n;
        }
        return qf::FormatFixed(value, places);
    }
    return qf::FormatFloat(value);
}

void TextAnimation::OnCreate() {
    if (!m_text.alive())
        if (auto* t = object().Get<qf::UIText>()) m_text = qf::Ref<qf::UIText>(t);
}

void TextAnimation::Show(float value) {
    if (qf::UIText* t = m_text.tryGet()) t->SetText(FormatNumber(value, _format));
}

void TextAnimation::NumberUpAnimation(float oldNum, float newNum, float duration, std::string format,
                                      TextEffect effect) {
    _oldNum = oldNum;
    _targetNum = newNum;
    _format = std::move(format);
    duration_ = duration;
    startTime_ = qf::Time::timeDouble();
    _numUp = true;
    ShowTextEffect(effect, duration / 3);
}

void TextAnimation::ShowTextEffect(TextEffect effect, float duration) {
    if (effect != TextEffect::ScaleJump) return;
    qf::UIText* t = m_text.tryGet();
    qf::Object& target = t ? t->object() : object();
    // Two yoyo loops are one way up and one way back. A 0.6 second count passes 0.2 here, so the
    // jump ends at 0.4, before the count does.
    qf::Tweens::Scale(target, 1.5f, duration).Loops(2, qf::LoopMode::Yoyo);
}

void TextAnimation::OnUpdate() {
    if (!_numUp) return;
    double t = qf::Time::timeDouble() - startTime_;
    // The negated test also catches a NaN duration, so the division below has a positive divisor.
    if (_targetNum <= _oldNum || !(duration_ > 0) || t >= duration_) {
        Show(_targetNum);
        _numUp = false;
        return;
    }
    float f = static_cast<float>(t) / duration_;
    Show(_oldNum + (_targetNum - _oldNum) * std::min(1.0f, f));
}
