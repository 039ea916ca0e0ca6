#include "ui/widgets/ui_wiggle.h"

#include "engine/object/object.h"

qf::Tween UIWiggle::Turn(float degrees, float seconds) {
    return qf::Tweens::LocalRotate(object(), {0, 0, degrees}, seconds);
}

void UIWiggle::OnEnabled() { routine_ = StartRoutine(Wiggle()); }

void UIWiggle::OnDisabled() {
    _tween.Kill(false);
    StopRoutine(routine_);
    Turn(0, kSwingTime);
}

qf::Routine UIWiggle::Wiggle() {
    // Each wait runs alongside its tween, so a swing starts the moment the previous one ends.
    _tween = Turn(-_rotation, _tripTime);
    co_await qf::WaitSeconds(_tripTime);
    for (float sign = 1;; sign = -sign) {
        _tween = Turn(sign * _rotation, kSwingTime);
        co_await qf::WaitSeconds(kSwingTime);
    }
}
